// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FontSets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/CurrentSets.h"
#include "document/Frontplatte.h"
#include "fonts/FontCatalogue.h"
#include "fonts/SHXFont.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "objects/AttributeChange.h"

namespace {
std::string SetSection(int i) { return "Font" + std::to_string(i); }

std::int32_t AtLeastMin(std::int32_t h) { return std::max(h, kMinFontHoehe); }

// round(text * 50), or false when the text is no number or out of the integer range.
bool HeightOfText(const std::string& text, std::int32_t& h) {
  if (!IsNumber(text)) return false;
  const Extended v = ParseNumber(text) * 50;
  // The bound lies below the 32-bit limit, so the rounded value fits h. "50000000" gives 2.5e9 and
  // is refused here, while "700" gives 35000 and goes on to the limits in Add.
  if (!std::isfinite(double(v)) || std::fabs(double(v)) > 2e9) return false;
  h = Round(v);
  return true;
}
}  // namespace

std::string FontSetsFilePath() { return UserFilePath("Settings/Fonts.ini"); }

TFontParams ReadFontSet(const IniFile& ini, const std::string& s) {
  // A missing key takes its default, so even an empty section yields a complete set: Arial at
  // height 200, which is 4 mm.
  TFontParams f;
  f.FontName = ini.ReadString(s, "Name", "Arial");
  f.FontHoehe = AtLeastMin(ini.ReadInteger(s, "Hoehe", 200));
  f.FontStyle = 0;
  if (ini.ReadBool(s, "Italic", false)) f.FontStyle |= fsItalic;
  if (ini.ReadBool(s, "Bold", false)) f.FontStyle |= fsBold;
  f.Beschreibung = ini.ReadString(s, "Beschreibung", "Font");
  f.FontSHX = ini.ReadBool(s, "SHX", false);
  f.SHXFontname = ini.ReadString(s, "SHXName", "");
  f.Stift.Breite = ini.ReadInteger(s, "PenWidth", 0);
  f.Stift.Farbe = TColor(ini.ReadInteger(s, "PenColour", 0));
  // Clamped before the cast to a byte: a stored 256 would otherwise wrap to 0, and a number past
  // the last enumerator would reach the drawing code.
  f.Stift.Pattern = std::uint8_t(std::clamp(ini.ReadInteger(s, "PenPattern", 0), 0, int(ptClear)));
  f.Stift.Tool = std::uint8_t(std::clamp(ini.ReadInteger(s, "PenTool", 0), 0, int(stGravierer)));
  f.Fuellung.Farbe = TColor(ini.ReadInteger(s, "BrushColour", 0));
  f.Fuellung.Style = std::uint8_t(std::clamp(ini.ReadInteger(s, "BrushStyle", 0), 0, int(bsDiagCross)));
  f.Fuellung.VerlaufStyle =
      std::uint8_t(std::clamp(ini.ReadInteger(s, "BrushVerlaufStyle", 0), 0, int(fsDiagonal2)));
  f.Fuellung.VerlaufFarbe = TColor(ini.ReadInteger(s, "BrushVerlaufFarbe", 0));
  return f;
}

// A key renamed here but not in ReadFontSet is no error there; the set silently comes back with
// that field's default.
void WriteFontSet(IniFile& ini, const std::string& s, const TFontParams& f) {
  ini.WriteString(s, "Name", f.FontName);
  ini.WriteInteger(s, "Hoehe", f.FontHoehe);
  ini.WriteBool(s, "Italic", (f.FontStyle & fsItalic) != 0);
  ini.WriteBool(s, "Bold", (f.FontStyle & fsBold) != 0);
  ini.WriteString(s, "Beschreibung", f.Beschreibung);
  ini.WriteBool(s, "SHX", f.FontSHX);
  ini.WriteString(s, "SHXName", f.SHXFontname);
  ini.WriteInteger(s, "PenWidth", f.Stift.Breite);
  ini.WriteInteger(s, "PenColour", int(f.Stift.Farbe));
  ini.WriteInteger(s, "PenPattern", f.Stift.Pattern);
  ini.WriteInteger(s, "PenTool", f.Stift.Tool);
  ini.WriteInteger(s, "BrushColour", int(f.Fuellung.Farbe));
  ini.WriteInteger(s, "BrushStyle", f.Fuellung.Style);
  ini.WriteInteger(s, "BrushVerlaufStyle", f.Fuellung.VerlaufStyle);
  ini.WriteInteger(s, "BrushVerlaufFarbe", int(f.Fuellung.VerlaufFarbe));
}

// Replaces the whole list. A TFontboxModel working on it must refill its rows afterwards, because
// they still index the old contents.
void TFontSets::Load(const IniFile& ini) {
  Sets.clear();
  // Every set costs a section of the file, so a count beyond the file's sections is a lie.
  const int n = std::clamp(ini.ReadInteger("Fonts", "Anzahl", 0), 0, int(ini.ReadSections().size()));
  for (int i = 0; i < n; ++i) Sets.push_back(ReadFontSet(ini, SetSection(i)));
}

// No section is removed: those left over from a longer list stay in the file, and Load passes over
// them because it stops at "Anzahl".
bool TFontSets::Save(IniFile& ini, const std::function<void(int)>& progress) const {
  ini.BeginUpdate();
  const int n = int(Sets.size());
  ini.WriteInteger("Fonts", "Anzahl", n);
  for (int i = 0; i < n; ++i) {
    // Dividing by n + 1 keeps the figure below 100 while sets are still being written: three sets
    // report 0, 25 and 50.
    if (progress) progress(Round(Extended(i) / (n + 1) * 100));
    WriteFontSet(ini, SetSection(i), Sets[std::size_t(i)]);
  }
  return ini.EndUpdate();
}

std::int32_t ScaledPenWidth(std::int32_t boxHeight, const TFontParams& set) {
  // Extended carries the fraction up to the final rounding: box 500, set height 200 and pen 10
  // give 2.5 * 10 = 25, where integer division would give 20.
  return Round(Extended(boxHeight) / AtLeastMin(set.FontHoehe) * set.Stift.Breite);
}

bool IsFontInstalled(const TFontParams& set, const TFontCatalogue& catalogue, const TSHXFonts& shx) {
  return set.FontSHX ? TFontCatalogue::IsShxInstalled(shx, set.SHXFontname)
                     : catalogue.IsTrueTypeInstalled(set.FontName);
}

std::uint32_t FontTagAttributes(int tag) {
  switch (tag) {
    case 0: return atFontParams;
    case 1: return atFontName;
    case 2: return atFontHoehe;
    case 3: return atFontFarbe;
    // Italic and bold are bits of one FontStyle field, so either tag passes on the same attribute.
    case 4:
    case 5: return atFontStyle;
    case 6:
    case 7: return atFontSHX;
    case 8: return atSHXFontname;
    default: return 0;
  }
}

void ApplyFontboxChange(TCurrentSets& sets, TPlatine& panel, const TFontParams& font, int tag) {
  sets.Font = font;
  sets.Stift = font.Stift;
  sets.Fuellung = font.Fuellung;
  // The panel must hold the new sets before the last line, because AttributeChangeOf builds the
  // change from the panel's own pen, fill and font parameters.
  sets.CopyTo(panel);
  sets.OnChanged();
  if (const std::uint32_t which = FontTagAttributes(tag)) panel.ApplyAttributes(panel.AttributeChangeOf(which));
}

// ---------------------------------------------------------------------------

TFontboxModel::TFontboxModel(TFontSets& sets) : Fontliste(sets) {
  AktFont.FontName = "Arial";
  AktFont.SHXFontname = "DIN1451";
  AktFont.FontHoehe = 200;
  FillSetList();
}

std::string TFontboxModel::HeightText() const {
  char buf[32];
  // 50 units make a millimetre, so 200 shows as 4 and 175 as 3.5; %g drops the trailing zeros.
  std::snprintf(buf, sizeof buf, "%.15g", double(AktFont.FontHoehe) / 50);
  return buf;
}

std::string TFontboxModel::ShxLabel(const TSHXFonts& shx) const {
  // Tested first because the result of FindByFileName is dereferenced on the next line.
  if (!TFontCatalogue::IsShxInstalled(shx, AktFont.SHXFontname)) return AktFont.SHXFontname + "???";
  std::string d = shx.FindByFileName(AktFont.SHXFontname)->Description;
  // Upper case of the letters Windows-1252 has, so "1-zügig" reads "1-ZÜGIG".
  std::string out;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(d[i]);
    if (c >= 'a' && c <= 'z') out += char(c - 32);
    else if (c == 0xC3 && i + 1 < d.size()) {
      // In UTF-8 the letters à to þ are C3 A0 to C3 BE, with their capitals 0x20 lower: ü (C3 BC)
      // becomes Ü (C3 9C). B7 is the division sign and BF is ÿ, whose capital lies outside this
      // block; both stay as they are.
      const unsigned char n = static_cast<unsigned char>(d[i + 1]);
      out += char(c);
      out += char(n >= 0xA0 && n <= 0xBE && n != 0xB7 ? n - 0x20 : n);
      ++i;
    } else out += char(c);
  }
  return out;
}

void TFontboxModel::SyncListKind() {
  if (rowsShx_ != AktFont.FontSHX) FillSetList();
}

int TFontboxModel::SetFontName(const std::string& name) {
  AktFont.FontName = name;
  return 1;
}

int TFontboxModel::SetHeightText(const std::string& text) {
  AktFont.FontHoehe = std::clamp(Round(ParseNumber(text) * 50), kMinFontHoehe, kMaxFontHoehe);
  return 2;
}

int TFontboxModel::SetItalic(bool on) {
  AktFont.FontStyle = on ? (AktFont.FontStyle | fsItalic) : (AktFont.FontStyle & ~fsItalic);
  return 4;
}

int TFontboxModel::SetBold(bool on) {
  AktFont.FontStyle = on ? (AktFont.FontStyle | fsBold) : (AktFont.FontStyle & ~fsBold);
  return 5;
}

int TFontboxModel::SetSHX(bool on) {
  AktFont.FontSHX = on;
  FillSetList();
  return on ? 7 : 6;
}

int TFontboxModel::SetSHXFontname(const std::string& baseName) {
  AktFont.SHXFontname = baseName;
  return 8;
}

int TFontboxModel::SelectRow(int row) {
  // The -1 is no tag; FontTagAttributes maps it to 0, so no attribute follows from a bad row.
  if (row < 0 || row >= int(rows_.size())) return -1;
  selected_ = row;
  AktFont = RowSet(row);
  return 0;
}

void TFontboxModel::FillSetList() {
  rows_.clear();
  // Remembers the kind the rows were built for, which lets SyncListKind notice when AktFont has
  // moved to the other one.
  rowsShx_ = AktFont.FontSHX;
  for (std::size_t i = 0; i < Fontliste.Sets.size(); ++i)
    if (Fontliste.Sets[i].FontSHX == rowsShx_) rows_.push_back(int(i));
  selected_ = -1;
}

TFontboxModel::TAddResult TFontboxModel::Add(const std::string& heightText, const std::string& trueTypeName,
                                             const TStiftParams& pen, const TFuellparams& fill) {
  std::int32_t h = 0;
  if (!HeightOfText(heightText, h)) return TAddResult::InvalidHeight;
  // "-1" gives -50 and ends as 50, Corrected; "700" gives 35000 and ends as 30000, Corrected;
  // "0.5" gives 25, which is raised to 50 but still counts as Added.
  const bool corrected = h < 0 || h > kMaxFontHoehe;
  AktFont.FontHoehe = AtLeastMin(std::clamp(h, 0, kMaxFontHoehe));
  AktFont.FontName = trueTypeName;
  AktFont.Stift = pen;
  AktFont.Fuellung = fill;
  TFontParams set = AktFont;
  set.Beschreibung = set.FontSHX ? set.SHXFontname : set.FontName;
  // The copy goes in front and has AktFont's kind, so after the refill it is row 0, the row
  // BeginRename opens.
  Fontliste.Sets.insert(Fontliste.Sets.begin(), set);
  FillSetList();
  BeginRename(0);
  return corrected ? TAddResult::Corrected : TAddResult::Added;
}

bool TFontboxModel::DeleteSelected() {
  if (!CanDelete()) return false;
  Fontliste.Sets.erase(Fontliste.Sets.begin() + rows_[std::size_t(selected_)]);
  // Kept because FillSetList resets selected_ to -1. With three rows and the last one deleted,
  // min(2, 1) selects row 1; when no row is left, AktFont keeps its values.
  const int row = selected_;
  FillSetList();
  if (rows_.empty()) return true;
  SelectRow(std::min(row, int(rows_.size()) - 1));
  return true;
}

bool TFontboxModel::Swap(int row, int other) {
  // Sets of the other kind may lie between the two rows and keep their places. rows_ stays valid,
  // since both exchanged sets are of the same kind. The rows must be in range, which CanMoveUp and
  // CanMoveDown check beforehand.
  std::swap(Fontliste.Sets[std::size_t(rows_[std::size_t(row)])], Fontliste.Sets[std::size_t(rows_[std::size_t(other)])]);
  selected_ = other;
  return true;
}

bool TFontboxModel::MoveUp() { return CanMoveUp() && Swap(selected_, selected_ - 1); }
bool TFontboxModel::MoveDown() { return CanMoveDown() && Swap(selected_, selected_ + 1); }

void TFontboxModel::BeginRename(int row) {
  if (row < 0 || row >= int(rows_.size())) return;
  renameRow_ = row;
  renameOld_ = RowSet(row).Beschreibung;
}

void TFontboxModel::CommitRename(const std::string& text) {
  if (!Renaming()) return;
  // CancelRename passes renameOld_ itself as text, so the name has to be stored before renameOld_
  // is cleared.
  Fontliste.Sets[std::size_t(rows_[std::size_t(renameRow_)])].Beschreibung = text;
  renameRow_ = -1;
  renameOld_.clear();
}

// ---------------------------------------------------------------------------

namespace {
void AppendPanel(std::string& out, const std::string& name, const std::vector<TFontParams>& fonts) {
  if (fonts.empty()) return;
  if (!out.empty()) out += "\n";
  out += name + ":\n";
  for (const TFontParams& f : fonts)
    out += "  - " + (f.FontSHX ? f.SHXFontname + " [SHX]" : f.FontName + " [TTF]") + "\n";
}
}  // namespace

TFontReport UsedFontsReport(const std::vector<TPlatine*>& panels,
                            const std::function<bool(const TFontParams&)>& installed) {
  TFontReport r;
  for (TPlatine* p : panels) {
    AppendPanel(r.Used, p->Plattenname, p->UsedFonts());
    AppendPanel(r.Missing, p->Plattenname, p->MissingFonts(installed));
  }
  return r;
}

std::string UsedFontsCaption(const std::string& projectFile) {
  // Both separators count, so a/b.x and a\b.x alike give b.x.
  const std::size_t slash = projectFile.find_last_of("/\\");
  return std::string(Tr(Text3{"Schriftarten [", "Fonts [", "Fontes ["})) +
         (slash == std::string::npos ? projectFile : projectFile.substr(slash + 1)) + "]";
}
