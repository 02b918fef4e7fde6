// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TextModel.h"

#include "document/Frontplatte.h"
#include "foundation/Texts.h"
#include "objects/Bt_Text.h"

namespace {
constexpr Text3 txCaption{"Eigenschaften Text", "Properties text", "Propriétés texte"};
constexpr Text3 txLabel{"Text:", "Text:", "Texte:"};
constexpr Text3 txCancel{"&Abbrechen", "&Cancel", "&Annuler"};

TTextDialogFn& Dialog() {
  static TTextDialogFn fn;
  return fn;
}
}  // namespace

std::string TextDlgCaption() { return txCaption.Get(); }
std::string TextDlgLabelCaption() { return txLabel.Get(); }
std::string TextDlgCancelCaption() { return txCancel.Get(); }

std::string TextDialogEntry(TTextLabel& t) { return CutUtf8(t.BeginEdit(), TextEditLength); }

bool ApplyTextDialog(TPlatine& p, TTextLabel& t, const std::string& entry) {
  const std::string text = CutUtf8(entry, TextEditLength);
  if (text == t.Text) return false;
  TChangeScope scope(p);
  p.InvalidateObject(&t);
  t.ApplyEditedText(text);
  p.InvalidateObject(&t);
  p.UpdateSizer();
  return true;
}

void SetTextDialog(TTextDialogFn fn) { Dialog() = std::move(fn); }

bool AskText(std::string& text) {
  const TTextDialogFn& fn = Dialog();
  return fn && fn(text);
}

bool EditTextProperties(TPlatine& p, TTextLabel& t) {
  std::string text = TextDialogEntry(t);
  if (!AskText(text)) return false;
  ApplyTextDialog(p, t, text);
  return true;
}

std::unique_ptr<TTextLabel> NewTextAt(TPlatine& p, TWorldPoint at, bool outline) {
  auto t = std::make_unique<TTextLabel>();
  t->ApplyFontParams(p.FontParams);
  t->SetUmrissFlag(outline);
  t->Corners[0] = at;
  t->FitFrameToText();
  return t;
}

TTextLabel* AddNewText(TPlatine& p, std::unique_ptr<TTextLabel> t, const std::string& entry) {
  TChangeScope scope(p);
  t->FitFrameToText();
  t->BeginEdit();
  t->ApplyEditedText(CutUtf8(entry, TextEditLength));
  auto* added = static_cast<TTextLabel*>(p.AddObject(std::move(t)));
  p.DeselectAll();
  p.SetSelected(added, true);
  p.InvalidateObject(added);
  p.OnNeuesBauteil(p);
  p.UpdateSizer();
  return added;
}

TTextLabel* PlaceText(TPlatine& p, TWorldPoint at, bool outline) {
  auto t = NewTextAt(p, at, outline);
  std::string text = TextDialogEntry(*t);
  if (!AskText(text)) return nullptr;
  return AddNewText(p, std::move(t), text);
}
