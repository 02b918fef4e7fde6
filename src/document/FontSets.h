// SPDX-License-Identifier: GPL-3.0-or-later
// Font sets: the saved list of named font attribute sets ("Settings/Fonts.ini"),
// the rules of the font box that shows and edits them, whether a set's font is
// installed, and the used-fonts report of a project. The font box widget only
// maps its controls to TFontboxModel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "objects/Bauteil.h"

class IniFile;
class TFontCatalogue;
class TSHXFonts;
class TPlatine;
struct TCurrentSets;

// Heights of font sets in world units: 1 mm at least (height 0 would make the
// pen scaling of the list and the preview divide by zero), 60 cm at most.
inline constexpr std::int32_t kMinFontHoehe = 50;
inline constexpr std::int32_t kMaxFontHoehe = 30000;

// "Settings/Fonts.ini" of the user folder.
std::string FontSetsFilePath();

// Fontliste: the saved sets, in list order.
struct TFontSets {
  std::vector<TFontParams> Sets;

  // Section "Fonts" key "Anzahl", then sections "Font0", "Font1", ...; a height
  // below 1 mm is raised to 1 mm.
  void Load(const IniFile& ini);
  // Writes "Anzahl" and every set, in one write of the file; `progress` hears
  // round(i / (count + 1) * 100) before set i. False when the file could not be written.
  bool Save(IniFile& ini, const std::function<void(int)>& progress = {}) const;
};

TFontParams ReadFontSet(const IniFile& ini, const std::string& section);
void WriteFontSet(IniFile& ini, const std::string& section, const TFontParams& set);

// round(boxHeight / FontHoehe * pen width) for drawing a set's text into a box,
// with the height held to at least 1 mm.
std::int32_t ScaledPenWidth(std::int32_t boxHeight, const TFontParams& set);

// SHX sets: the shape font of that base name exists (the default font standing
// in does not count). TrueType sets: the catalogue's rule.
bool IsFontInstalled(const TFontParams& set, const TFontCatalogue& catalogue, const TSHXFonts& shx);

// What a Tag of the font box changed, as TAttribut bits for the selection:
// 0 everything, 1 TrueType name, 2 height, 3 font colour, 4 and 5 style,
// 6 and 7 font kind, 8 SHX name; 0 for any other Tag.
std::uint32_t FontTagAttributes(int tag);
// The main window's answer to a change in the font box: the window's current
// font, pen and fill sets become `font`'s (and so the panel's, which new objects
// take), and the panel's selection takes what `tag` changed (one undo step,
// nothing without a selection).
void ApplyFontboxChange(TCurrentSets& sets, TPlatine& panel, const TFontParams& font, int tag);

class TFontboxModel {
 public:
  explicit TFontboxModel(TFontSets& sets);

  TFontSets& Fontliste;
  TFontParams AktFont;  // the set shown and edited

  // ---- the controls' state (ShowFont) ----
  // FontHoehe / 50 in its shortest decimal form, "." as separator.
  std::string HeightText() const;
  bool StyleButtonsVisible() const { return !AktFont.FontSHX; }
  bool ItalicDown() const { return !AktFont.FontSHX && (AktFont.FontStyle & fsItalic); }
  bool BoldDown() const { return !AktFont.FontSHX && (AktFont.FontStyle & fsBold); }
  // The SHX font's description in upper case, or the name followed by "???"
  // when no installed font has that base name.
  std::string ShxLabel(const TSHXFonts& shx) const;
  // Refills the rows when they show the other kind than AktFont's (ShowFont step 5).
  void SyncListKind();

  // ---- changes by the user: each returns the Tag for OnZuweisen ----
  int SetFontName(const std::string& name);       // 1
  int SetHeightText(const std::string& text);     // 2: round(number * 50), held to 1 mm ... 60 cm
  int SetItalic(bool on);                         // 4
  int SetBold(bool on);                           // 5
  int SetSHX(bool on);                            // 7 for SHX, 6 for TrueType; refills the rows
  int SetSHXFontname(const std::string& baseName);  // 8
  int SelectRow(int row);                         // 0: AktFont becomes a copy of the row's set

  // ---- the list of saved sets of AktFont's kind ----
  // Fontliste indices of the rows, in list order; no row is selected after a refill.
  void FillSetList();
  const std::vector<int>& Rows() const { return rows_; }
  bool RowsShowSHX() const { return rowsShx_; }
  const TFontParams& RowSet(int row) const { return Fontliste.Sets[std::size_t(rows_[std::size_t(row)])]; }
  int Selected() const { return selected_; }
  void ClearSelection() { selected_ = -1; }

  enum class TAddResult { InvalidHeight, Corrected, Added };
  // Add: the height typed (x 50, rounded); outside 0 ... 60 cm it is corrected
  // (Corrected: the caller warns, the set is added all the same), below 1 mm it
  // is raised. AktFont takes it with `trueTypeName` and the pen and fill sets;
  // a copy named after its font goes first into Fontliste and its row opens for renaming.
  TAddResult Add(const std::string& heightText, const std::string& trueTypeName, const TStiftParams& pen,
                 const TFuellparams& fill);
  // Delete the selected set; the selection stays on its row or goes to the row
  // before when the last one went; AktFont becomes a copy of the newly selected set.
  bool DeleteSelected();
  bool MoveUp();
  bool MoveDown();

  // ---- renaming a row in place ----
  void BeginRename(int row);
  bool Renaming() const { return renameRow_ >= 0; }
  int RenameRow() const { return renameRow_; }
  const std::string& RenameOldName() const { return renameOld_; }
  // Enter, line feed or leaving the field: the text becomes the set's Beschreibung.
  void CommitRename(const std::string& text);
  // Escape: the old name is stored.
  void CancelRename() { CommitRename(renameOld_); }

  // ---- UpdateListButtons ----
  bool CanAdd() const { return !Renaming(); }
  bool CanDelete() const { return !Renaming() && selected_ >= 0; }
  bool CanMoveUp() const { return !Renaming() && selected_ > 0; }
  bool CanMoveDown() const { return !Renaming() && selected_ >= 0 && selected_ + 1 < int(rows_.size()); }

 private:
  bool Swap(int row, int other);
  std::vector<int> rows_;
  bool rowsShx_ = false;
  int selected_ = -1;
  int renameRow_ = -1;
  std::string renameOld_;
};

// The used-fonts report: per panel with fonts, an empty line (not before the
// first), the panel's name and ":", then "  - NAME [SHX]" or "  - NAME [TTF]"
// per font in collection order. Missing: the same with the fonts `installed` refuses.
struct TFontReport {
  std::string Used, Missing;
};
TFontReport UsedFontsReport(const std::vector<TPlatine*>& panels,
                            const std::function<bool(const TFontParams&)>& installed);
// "Fonts [" + the project file's name without its folder + "]".
std::string UsedFontsCaption(const std::string& projectFile);
