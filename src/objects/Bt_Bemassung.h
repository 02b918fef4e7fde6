// SPDX-License-Identifier: GPL-3.0-or-later
// TBemassung: a linear dimension. A group whose five members (two arrows, the
// value, two extension lines) it builds and places itself from three points:
// the two measured points and a point on the dimension line. The layout is
// plain geometry over those points (TMassLayout), so it is tested without a
// font; the members are ordinary objects that paint, plot and store as such.
// The rules of the length dialog and of the defaults dialog live here too.
#pragma once

#include <array>
#include <string>

#include "objects/Bt_Gruppe.h"

class IniFile;
class TLinie;
class TTextLabel;

// ---- the geometry of a dimension ----

struct TMassPunkte {
  TWorldPoint Punkt1{0, 0}, Punkt2{0, 0}, Lagepunkt{0, 0};

  Extended Length() const { return Distance(Punkt1, Punkt2); }
  Extended Theta() const { return DirectionAngle(Punkt1, Punkt2); }
  // Signed distance of Lagepunkt from the line, positive to the left of Punkt1 -> Punkt2 on screen.
  Extended Offset() const;
  // Punkt1 + a along the line + b across it; PointAtEnd counts a from Punkt2 back.
  TWorldPoint PointAtStart(Extended a, Extended b) const;
  TWorldPoint PointAtEnd(Extended a, Extended b) const;
  // Whether a value of width w fits between the arrows (w < 0: there is no value).
  bool ValueFits(Extended w) const { return w < 0 || Length() > w + 200; }
};

struct TMassStrecke {
  TWorldPoint A, B;
};

struct TMassLayout {
  bool Fits = true;
  // Per end (0 at Punkt1, 1 at Punkt2): the piece of dimension line and the two arrowhead strokes.
  std::array<TMassStrecke, 2> Linie;
  std::array<std::array<TMassStrecke, 2>, 2> Pfeil;
  std::array<TMassStrecke, 2> Hilfslinie;
  // Top-left corner of the value and the angle it reads at.
  TWorldPoint TextEcke;
  Extended TextWinkel = 0;
};

// textWidth < 0: no value; fontHoehe: the value's height (world units).
TMassLayout LayoutDimension(const TMassPunkte& p, Extended textWidth, Extended fontHoehe, bool mirroredX);
// The value of a length (world units) in the unit: fixed point, 2 decimals, no unit.
std::string MassValueText(Extended length, TLaengenmass unit);

// ---- the dimension object ----

class TBemassung : public TGruppe {
 public:
  enum : std::size_t { idxPfeilLinks, idxPfeilRechts, idxMassText, idxHilfslinieLinks, idxHilfslinieRechts,
                       MemberTotal };

  TBemassung();
  ~TBemassung() override;
  const char* ClassName() const override { return "TBemassung"; }

  void MoveBy(TWorldPoint delta) override;
  void ScaleBy(TWorldPoint centre, Extended fx, Extended fy) override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  void Rotate(TWorldPoint centre, Extended angle) override;
  void Mirror(bool vertical, TWorldRect axis) override;
  void FitToRect(TWorldRect oldR, TWorldRect newR) override;
  std::string GetTypeName() override;
  std::string GetName() override;
  void SetStiftBreite(Extended v) override;
  void SetStiftFarbe(TColor v) override;
  void SetBrushStyle(TBrushStyle v) override;
  void SetStiftPattern(TStiftPattern v) override;
  void SetFontHoehe(std::int32_t v) override;
  void SetEinheit(TLaengenmass v) override;
  void ApplyFontParams(const TFontParams& p) override;
  // A dimension keeps its parts whatever the view filters say of their kind.
  void HideOthers(bool) override {}

  // Frees the members and builds the five anew (lines from (0, 0) to (2, 2) until the next update).
  void BuildChildren();
  // Value, arrows, extension lines and the value's place from the three points.
  void Update();
  // Width of the value in its own font; -1 without a value.
  Extended TextWidth();
  bool ValueFits() { return Punkte.ValueFits(TextWidth()); }
  Extended Offset() const { return Punkte.Offset(); }

  TGruppe* PfeilLinks() const;
  TGruppe* PfeilRechts() const;
  TTextLabel* MassText() const;
  TLinie* HilfslinieLinks() const;
  TLinie* HilfslinieRechts() const;
  // The members are the five of a dimension, in their order and of their classes.
  bool HasDimensionMembers() const;

  TMassPunkte Punkte;
  bool MirroredX = false;
  bool MirroredY = false;
};

// ---- defaults of new dimensions (settings section "Measure") ----

struct TMassVorgaben {
  std::string MassFontName = "Arial";
  Extended MassFontHoehe = 2.0;  // mm
  bool MassAutoFarbe = true;
  TColor MassFarbe = clBlack;
  Extended MassStiftBreite = 0;  // mm
  bool MassDialogZeigen = true;

  void Load(const IniFile& ini);
  void Save(IniFile& ini) const;
};

// The program's dimension defaults, read at start.
TMassVorgaben& AppMassVorgaben();

// A new dimension at a point, as the dimension tool makes it: colour from the
// defaults (automatic: `autoColour`, the panel's contrast colour), font, height, pen.
std::unique_ptr<TBemassung> NewDimension(TWorldPoint at, const TMassVorgaben& v, TColor autoColour);

// ---- the length dialog ----

// The length as the field shows it (general format, 4 significant digits) and its unit.
std::string MassLengthText(const TBemassung& b);
std::string MassUnitText(const TBemassung& b);
// OK: the typed length, limited to 0.01 ... 600 mm, moves Punkt2 along the line
// (coinciding points: that far right of Punkt1); the dimension is updated.
void ApplyMassLength(TBemassung& b, const std::string& text);
inline constexpr Extended MassMinLength = 0.01L, MassMaxLength = 600;  // mm

// ---- the defaults dialog ----

// The fields as the form holds them.
struct TMassOptionenFelder {
  std::string FontName;
  std::string Hoehe;   // mm, one decimal
  bool Auto = true;    // cb_Auto, else cb_User
  TColor Farbe = clBlack;
  std::string Breite;  // mm, one decimal
  bool DialogZeigen = true;
};
inline constexpr Extended MassMinHoehe = 1, MassMaxHoehe = 50, MassMaxBreite = 10;  // mm
TMassOptionenFelder MassOptionenFromVorgaben(const TMassVorgaben& v);
// OK: the defaults from the fields, heights and widths within the fields' ranges.
TMassVorgaben MassVorgabenFromOptionen(const TMassOptionenFelder& f);

constexpr int MassHelpContext = 2300;

// Captions of both dialogs in the current language.
struct TMassDlgTexts {
  std::string LaengeCaption, Wert, Ok, Abbrechen;
  std::string OptionenCaption, Font, Farbe, Stiftbreite, Automatisch, Benutzer, DialogZeigen;
};
TMassDlgTexts MassDlgTexts();
