// SPDX-License-Identifier: GPL-3.0-or-later
// TSchalttafel: an instrument cut-out, a group of ordinary objects built from
// a few parameters: the milled opening (on the tool-centre path), an optional
// outline of the instrument's front frame, and pairs of mounting holes. Its
// class name marks it as a cut-out in project files; it adds nothing else.
// The cut-out dialog's rules live here too; the Qt dialog only maps fields.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "objects/Bt_Gruppe.h"
#include "objects/Limits.h"

class TSchalttafel : public TGruppe {
 public:
  const char* ClassName() const override { return "TSchalttafel"; }
};

// DIN 43700 front frame sizes (mm) as the lists show them.
inline constexpr std::array<const char*, 8> DinGroessen = {"24", "36", "48", "72",
                                                           "96", "144", "192", "288"};
// Cut-out size in mm for a DIN frame size in mm; 0 for any other size.
Extended DinAusschnitt(int frameMm);

// The dialog's fields, as texts where the form holds texts, so a parameter
// file keeps exactly what was typed.
struct TSchalttafelParams {
  std::string Name;
  int RahmenStyle = 1;  // cb_RahmenStyle: 0 none, 1 rectangle, 2 circle
  bool DIN = true;      // cb_DIN (else cb_User)
  std::string DINBreite = DinGroessen[0], DINHoehe = DinGroessen[0];
  std::string UserBreite, UserHoehe;
  int AusschnittStyle = 0;  // 0 rectangle, 1 circle
  std::string AusschnittBreite, AusschnittHoehe;
  std::string Fraeser = "3";  // tool diameter, mm
  bool ObenUnten = false;     // holes above and below the centre
  std::string AbstandSenkrecht = "50", DMSenkrecht = "3";
  bool LinksRechts = true;    // holes left and right of the centre
  std::string AbstandWaagerecht = "50", DMWaagerecht = "3";
};

// The form's defaults, with the name in the current language.
TSchalttafelParams SchalttafelDefaults();

// Enabled and visible states of the controls, recomputed after every change.
struct TSchalttafelStates {
  bool DINListen = false;          // cb_DINBreite, cb_DINHoehe
  bool DINKnopf = false;           // cb_DIN
  bool UserKnopf = false;          // cb_User
  bool UserBreite = false, UserHoehe = false;
  bool UserHoeheSichtbar = true;   // ed_UserHoehe and its "x" label
  bool AusschnittHoeheSichtbar = true;
  bool AusschnittFelder = false;   // cut size fields, cut shape, both hole boxes
  bool SenkrechtFelder = false, WaagerechtFelder = false;  // hole distance and diameter
};
TSchalttafelStates SchalttafelStates(const TSchalttafelParams& p);

// Checking cb_DIN: rectangular cut-out, no mounting holes, DIN sizes shown.
void SchalttafelSetDIN(TSchalttafelParams& p, bool on);
// A frame shape other than rectangle leaves the DIN sizes.
void SchalttafelSetRahmenStyle(TSchalttafelParams& p, int style);
// With DIN: the cut fields show the DIN cut-out sizes (2 decimals) and the
// typed frame fields the chosen DIN texts. Nothing without DIN.
void SchalttafelShowDin(TSchalttafelParams& p);

// Limits of the builder, world units.
constexpr Extended CutoutMaxSize = Limits::MaxObjectSize;  // 600 mm: sizes, hole distances and diameters
constexpr Extended CutoutMinHoleDm = 20;       // 0.4 mm
constexpr Extended CutoutMaxTool = 500;        // 10 mm, the tool field's range

struct TCutoutResult {
  std::unique_ptr<TSchalttafel> Gruppe;  // null when refused
  std::string Fehler;                    // why, in the current language
};
// Builds the cut-out with the frame's top-left corner at (0, 0); with DIN the
// opening is the table's size. A field it needs that holds no number, or a
// tool as wide as the opening or wider (it cannot cut it), and it refuses.
// Sizes, hole distances and diameters stop at CutoutMaxSize.
TCutoutResult BuildCutout(const TSchalttafelParams& p);

// Centres a cut-out on the dialog's 30000 x 30000 preview panel.
void CentreInPreview(TBauteil& cutout);
constexpr Extended PreviewSize = 30000;

// ---- parameter files (*.CUT) ----
inline constexpr const char* CutFileExtension = "CUT";
inline constexpr const char* DefaultCutFile = "Settings/Default.cut";
inline constexpr const char* CutDirSection = "Tafelschmiede";
inline constexpr const char* CutDirKey = "CutDir";
constexpr int SchalttafelHelpContext = 2210;
// Reads the parameters; a missing file or key gives the file defaults.
void LoadCutFile(const std::string& path, TSchalttafelParams& p);
// Writes the parameters; false when the file could not be written.
bool SaveCutFile(const std::string& path, const TSchalttafelParams& p);

// ---- dialog texts ----
struct TSchalttafelTexts {
  std::string Caption, RahmenGruppe, AusschnittGruppe, NameGruppe, LochGruppe;
  std::string Abstand, Durchmesser, User, Senkrecht, Waagerecht, Fraeser;
  std::array<std::string, 3> RahmenItems;
  std::array<std::string, 2> AusschnittItems;
  std::string SaveTitle, LoadTitle, FileFilter, Ok, Cancel, Open, Save, Din;
};
TSchalttafelTexts SchalttafelTexts();
