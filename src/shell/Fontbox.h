// SPDX-License-Identifier: GPL-3.0-or-later
// The font box of the side panel: TrueType or shape font, height, bold and
// italic, a preview, and the saved font sets of the chosen kind. The rules are
// TFontboxModel's; the widgets show its state and hand it what the user did.
#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QWidget>

#include "document/FontSets.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QListWidget;
class QToolButton;
class IniFile;

// Paints `set`'s font onto a box: "text" stretched over `box` (the preview),
// or, with `fitWidth`, at the box's height and its own width from the box's
// left (a list row). Pen widths scale with the height; `white` paints in white.
void PaintFontSample(QPainter& painter, const QRect& box, const TFontParams& set, const std::string& text,
                     bool fitWidth, bool white);

class TFontbox : public QWidget {
  Q_OBJECT
 public:
  static constexpr int BoxWidth = 192;
  static constexpr int ItemHeight = 30;

  // The saved sets are shared by every font box of the process.
  static TFontSets& Fontliste();

  explicit TFontbox(QWidget* parent = nullptr);
  ~TFontbox() override;

  TFontboxModel& Model() { return model_; }
  const TFontParams& AktFont() const { return model_.AktFont; }
  // Shows `font` without telling anyone (the selection changed).
  void SetAktFont(const TFontParams& font);

  // Every control from AktFont, without firing Zuweisen.
  void ShowFont();
  void FillSetList();
  // The list widget from the model's rows and selection.
  void RefreshRows();
  void UpdateListButtons();
  // The shape-font combo box from the program's font list.
  void FillShxList();
  void LoadFontSets();
  // False when the file could not be written (the sets stay).
  bool SaveFontSets();

  // The list commands, as the buttons run them.
  void AddSet();
  void DeleteSet();  // asks first
  void MoveSet(int by);
  void BeginRename(int row);

  // The pen and fill sets a new saved set takes (the pen and fill boxes' current ones).
  std::function<TStiftParams()> CurrentPen;
  std::function<TFuellparams()> CurrentFill;

  QComboBox* FontCombo = nullptr;
  QComboBox* SHXCombo = nullptr;
  QToolButton *TTFBtn = nullptr, *SHXBtn = nullptr, *ItalicBtn = nullptr, *BoldBtn = nullptr;
  QDoubleSpinBox* HoeheEdit = nullptr;
  QWidget* PB_Vorschau = nullptr;
  QLabel* SHXLabel = nullptr;
  QListWidget* FontListbox = nullptr;
  QLineEdit* FontEdit = nullptr;
  QToolButton *addBtn = nullptr, *DelBtn = nullptr, *DownBtn = nullptr, *UpBtn = nullptr, *HelpBtn = nullptr;

 signals:
  // The user changed AktFont; the Tag says what (0 everything, 1 TrueType name,
  // 2 height, 4 italic, 5 bold, 6 TrueType, 7 SHX, 8 SHX name).
  void Zuweisen(int tag);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Changed(int tag);
  void EndRename(bool keep);
  void PlaceFontEdit();

  TFontboxModel model_;
  bool showing_ = false;  // ShowFont is setting the controls
  bool listShx_ = false;  // the kind of sets the list widget shows
};

// The used-fonts report of a project: what each panel uses, and what of it
// is not installed.
class TVerwendeteFontsDlg : public QDialog {
 public:
  TVerwendeteFontsDlg(QWidget* parent, const std::vector<TPlatine*>& panels, const std::string& projectFile);
  QPlainTextEdit* FontMemo = nullptr;
  QPlainTextEdit* MissingMemo = nullptr;
};

class MainWindow;
class TCommandTable;
// Puts a font box into the main window's side panel and ties it to the window:
// its changes go to the current panel's selection, a new selection shows its
// font, and the commands "Install SHX font" and "Font information" are added
// to `commands` (actInstallShx, actFontInfo). The saved sets are loaded now.
TFontbox* AttachFontbox(MainWindow& window, TCommandTable& commands);
// After a project was read: the used-fonts report opens (without blocking the
// caller) when a panel uses a font that is not installed. Returns the dialog, if any.
TVerwendeteFontsDlg* ShowMissingFonts(MainWindow& window);
