// SPDX-License-Identifier: GPL-3.0-or-later
// Printing at true scale: the print geometry of a panel (sheet counts,
// centring, margins and offsets, dragging), the mapping of one sheet onto a
// device (anisotropic, mirrored, tiled, clipped) with its crop marks and
// information strip, the rules of the print dialogs (fields, reset, tiles,
// calibration, status line) and the print loop over copies x panels x sheets
// against an abstract printer. The shell's printer and preview, and the CLI's
// PDF, are thin ports of what is here.
//
// Lengths on paper are millimetres in double precision (a printer's printable
// area is rarely a whole number of millimetres); the panel's offsets are world
// units (1/50 mm) as stored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Canvas.h"
#include "foundation/Geometry.h"
#include "foundation/Texts.h"

class TPlatine;
class TProjekt;

// What the printer tells of its page in one orientation.
struct TPrinterGeometry {
  double DotsPerMmX = 600 / 25.4, DotsPerMmY = 600 / 25.4;
  double PrintableWidthMm = 200, PrintableHeightMm = 280;  // the printable area
  double PaperWidthMm = 210, PaperHeightMm = 297;          // the whole sheet
  // Where the printable area starts on the paper, in device pixels.
  double OffsetXPx = 0, OffsetYPx = 0;
};

// Sheets are counted this far per direction at most, so an absurd magnification
// or offset cannot make a job of millions of pages.
inline constexpr int kMaxSheetsPerDirection = 1000;

struct TPrintLayout {
  double PageWidthMm = 0, PageHeightMm = 0;  // usable sheet; the height without the strip
  double DataStripMm = 0;                    // 19 with the information strip
  double SheetWidthWorld = 0, SheetHeightWorld = 0;
  int SheetsAcross = 0, SheetsDown = 0;
  int Sheets() const { return SheetsAcross * SheetsDown; }
};

// The layout for the panel's current settings (offsets as stored).
TPrintLayout ComputeLayout(const TPlatine& p, const TPrinterGeometry& g);
// DruckOffsetX/Y so the middle of all tiles lies in the middle of the sheet
// grid; nothing while a sheet count is not positive.
void CenterOnSheets(TPlatine& p, const TPrintLayout& l);
// ComputeLayout, then CenterOnSheets when DruckMittig (the counts do not
// depend on the offsets then).
TPrintLayout UpdateLayout(TPlatine& p, const TPrinterGeometry& g);

// The margins the dialog shows (mm from the paper's edge) and what typing one sets.
double LeftMarginMm(const TPlatine& p, const TPrinterGeometry& g);
double TopMarginMm(const TPlatine& p, const TPrinterGeometry& g);
void SetLeftMargin(TPlatine& p, const TPrinterGeometry& g, double mm);
void SetTopMargin(TPlatine& p, const TPrinterGeometry& g, double mm);

// Dragging the preview by (dx, dy) pixels at `pxPerMm` preview pixels per
// millimetre of paper; offsets held within -31000 ... 31000.
void DragPrint(TPlatine& p, int dx, int dy, double pxPerMm);

// Column and row of the sheets to print, in print order (rows, then columns).
struct TSheetPos {
  int Column = 0, Row = 0;
  int Number = 1;  // 1-based, as the strip shows it
};
std::vector<TSheetPos> SheetsToPrint(const TPlatine& p, const TPrintLayout& l);
// The world point on the top-left corner of the printable area of a sheet.
TPoint SheetOrigin(const TPlatine& p, const TPrintLayout& l, int column, int row);
// One-sheet printing is possible (and crop marks too) only with more than one sheet.
inline bool SeveralSheets(const TPrintLayout& l) { return l.Sheets() > 1; }

// The device a sheet is painted on: the printer page, or one sheet of the preview.
struct TSheetDevice {
  double DotsPerMmX = 0, DotsPerMmY = 0;
  TPoint Origin{0, 0};  // device pixel of the printable area's top-left corner
  double KorrekturX = 1, KorrekturY = 1;
};

// The canvas mapping that puts world (X0, Y0) on the device origin at the
// print scale, mirrored when DruckSpiegeln, for tile column u and row t.
TMapping SheetMapping(const TPlatine& p, const TPrintLayout& l, const TSheetDevice& d, TPoint origin, int u,
                      int t);

// The texts of the information strip.
struct TStripTexts {
  std::string Project, Dimensions, Date, Time, Page;
};
TStripTexts StripTexts(const TPlatine& p, const TPrintLayout& l, const std::string& projectFile, int sheetNumber,
                       const std::string& date, const std::string& time);

struct TSheetInfo {
  std::string ProjectFile;  // the project's file name (its folder is left out)
  int SheetNumber = 1;      // shown in the strip
  std::string Date, Time;   // as the caller's locale writes them
  bool Draft = false;       // only a navy frame per tile (while the preview is dragged)
};

// Paints one sheet: every tile of the panel clipped to the usable sheet, the
// crop marks (when several sheets and DruckSchnittmarken) and the strip (DruckDaten).
void PrintSheet(Canvas& c, TPlatine& p, const TPrintLayout& l, const TSheetDevice& d, TPoint origin,
                const TSheetInfo& info);

// The preview: every sheet as its paper with the printable area, fitted into
// an area of `width` x `height` pixels less 50 each way and centred.
struct TPreviewSheet {
  TRect Paper, Printable;  // preview pixels
  TSheetPos Pos;
};
struct TPreviewLayout {
  double PxPerMm = 0;
  std::vector<TPreviewSheet> Sheets;
};
// All sheets, or the one sheet to print with one-sheet printing.
TPreviewLayout PreviewLayout(const TPlatine& p, const TPrintLayout& l, const TPrinterGeometry& g, int width,
                             int height);
// The device of one preview sheet.
TSheetDevice PreviewDevice(const TPreviewLayout& v, const TPreviewSheet& s);

// ---- the dialog's rules ----------------------------------------------------------------

// The controls of the print dialog for one panel.
struct TPrintFields {
  bool Querformat = false, Spiegeln = false;
  bool Hintergrund = true, Rahmen = true, Lineale = true, Symbole = true, Bemassung = true, Bohren = true;
  bool Daten = true, Schnittmarken = true, Original = true, Mittig = true, NurEinBlatt = false;
  int Zoom = 100;      // slider, 1 ... 300 %
  int BlattNr = 1;     // 1-based
};
TPrintFields PrintFieldsFromPanel(const TPlatine& p);
// Stores the controls: DruckFaktor 1 with true scale, else slider / 100;
// the rulers stay on only while the tiles are 1 x 1.
void ApplyPrintFields(TPlatine& p, const TPrintFields& f);
// Holds the sheet number within 1 ... sheets.
void ClampSheetNumber(TPlatine& p, const TPrintLayout& l);
// "&Reset": the panel's print settings as a new panel has them (copies and
// range are the dialog's).
void ResetPrintSettings(TPlatine& p);

// The tiles dialog: counts 1 ... 20, gaps in mm.
struct TKachelFields {
  int X = 1, Y = 1;
  double AbstandXMm = 0, AbstandYMm = 0;
};
TKachelFields KachelFieldsFromPanel(const TPlatine& p);
void ApplyKachelFields(TPlatine& p, const TKachelFields& f);

// The calibration dialog: both factors 0.8 ... 1.2 (comma or point).
struct TKorrektur {
  double X = 1, Y = 1;
};
// Empty when both entries are in range (then `out` holds them); the message otherwise.
std::string CheckKorrektur(const std::string& x, const std::string& y, TKorrektur& out);
inline constexpr double kKorrekturMin = 0.8, kKorrekturMax = 1.2;

enum class TPrintRange { Selected, All };

// The status line: sheets of this panel, sheets to print (copies x panels).
std::string SheetsText(int sheets);
std::string SheetsToPrintText(int sheets);
// Sheets one panel prints (1 with one-sheet printing).
int SheetsPrinted(const TPlatine& p, const TPrintLayout& l);

// ---- the print loop ----------------------------------------------------------------------

// A printer as the loop needs it. A job is a document of pages; the first page
// of a job is there once BeginJob succeeded, NewPage starts every further one.
class TPrinterPort {
 public:
  virtual ~TPrinterPort() = default;
  virtual std::string Name() const = 0;
  virtual bool Landscape() const = 0;
  virtual void SetLandscape(bool on) = 0;  // only between jobs
  virtual TPrinterGeometry Geometry() const = 0;  // in the current orientation
  virtual bool BeginJob(const std::string& title) = 0;
  virtual bool NewPage() = 0;
  virtual Canvas& PageCanvas() = 0;  // valid while a job runs
  virtual bool EndJob() = 0;
  virtual void AbortJob() = 0;
};

// The print status window.
class TPrintStatus {
 public:
  virtual ~TPrintStatus() = default;
  virtual void ShowPanel(const std::string& name) {}
  virtual void ShowSheet(const std::string& text) {}
  // Asked before every sheet: the user closed the window or pressed Cancel.
  virtual bool Cancelled() { return false; }
};

struct TPrintRequest {
  std::vector<TPlatine*> Panels;  // the range, in tab order
  int Copies = 1;
  TKorrektur Korrektur;
  std::string ProjectFile;
  std::string Date, Time;
  // Called before each panel is printed (the dialog selects its tab).
  std::function<void(TPlatine&)> OnPanel;
};

enum class TPrintOutcome { Done, Cancelled, Failed };

// "Tafelschmiede - [" + file + "]"
std::string PrintJobTitle(const std::string& projectFile);
// copy + ". Copy / Page " + sheet
std::string CopyPageText(int copy, int sheet);

// Prints copies x panels x sheets. A panel whose orientation differs from the
// printer's ends the job, turns the printer and starts a new job.
TPrintOutcome RunPrint(const TPrintRequest& r, TPrinterPort& printer, TPrintStatus& status);

// ---- the print command --------------------------------------------------------------------

// A printer is usable when one is selected and it is installed (a queue of the
// print system) or prints to a file.
bool PrinterUsable(const std::vector<std::string>& installed, const std::string& selected, bool toFile);
// What the command does before the dialog opens: the print settings are part
// of the project, so it counts as modified; the current panel's selection is cleared.
void BeginPrintCommand(TProjekt& projekt);
