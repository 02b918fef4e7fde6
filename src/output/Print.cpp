// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/Print.h"

#include <algorithm>
#include <cmath>

#include "document/Frontplatte.h"
#include "document/Projekt.h"
#include "foundation/Region.h"

namespace {
namespace tx {
constexpr Text3 Project{"Projekt", "Project", "Projet"};
constexpr Text3 Dimensions{"Abmessungen", "Dimensions", "Dimensions"};
constexpr Text3 Magnification{"Vergrösserung", "Magnification", "Agrandissement"};
constexpr Text3 Mirror{"Spiegelung", "Mirror", "Miroir"};
constexpr Text3 On{"Ein", "On", "On"};
constexpr Text3 Off{"Aus", "Off", "Off"};
constexpr Text3 Page{"Blatt", "Page", "Page"};
constexpr Text3 OneSheet{"1 Blatt ", "1 page ", "1 page "};
constexpr Text3 Sheets{" Blätter ", " pages", " pages"};
constexpr Text3 OneToPrint{"1 Blatt zu drucken", "1 page to print", "1 page à imprimer"};
constexpr Text3 ToPrint{" Blätter zu drucken", " pages to print", " pages à imprimer"};
constexpr Text3 CopyPage{". Exemplar / Blatt ", ". Copy / Page ", ". Copie / Page "};
constexpr Text3 KorrekturRange{"Die Korrekturfaktoren müssen\rzwischen 0.8...1.2 liegen.\r",
                               "Please enter values from 0.8 to 1.2",
                               "Entrez s\xC2\xB4il vous plait des valeurs comprises entre 0.8 et 1.2"};
}  // namespace tx

// The panel's offsets and the preview's drag stay within this many world units.
constexpr std::int32_t kOffsetLimit = 31000;
// The sheet mapping's extents: 10 m of panel onto 10 m of paper. The 10 mm of
// a printer's own mapping would round its dots per 10 mm to a whole number,
// a 0.1 % error at 600 dpi that a drilling template cannot take.
constexpr double kMapWorld = 500000, kMapMm = 10000;

int SheetCount(double extentMm, double faktor, double pageMm) {
  if (!(pageMm > 0) || !(faktor > 0)) return 0;
  const double n = extentMm * faktor / pageMm;
  if (!(n > -1)) return 0;  // also NaN
  if (n >= kMaxSheetsPerDirection) return kMaxSheetsPerDirection;
  return int(std::trunc(n)) + 1;
}

std::int32_t ClampOffset(Extended v) {
  if (!(v == v)) return 0;
  return Round(std::clamp<Extended>(v, -kOffsetLimit, kOffsetLimit));
}

double Faktor(const TPlatine& p) { return p.DruckFaktor > 0 && std::isfinite(double(p.DruckFaktor)) ? double(p.DruckFaktor) : 1.0; }

std::int32_t CenterOffset(int sheets, double sheetWorld, int tiles, Extended gap, Extended size) {
  const Extended all = Extended(tiles - 1) * (gap + size) + size;
  return std::int32_t(-Round64(sheets * sheetWorld / 2) + Round64(all) / 2);
}

std::string LengthText(const TPlatine& p, Extended world) {
  const bool inch = p.Einheit() == lmINCH;
  return FormatFixed(inch ? world / 50 / 25.4L : world / 50, inch ? 3 : 2);
}

// A mapping of whole device pixels onto the printable area, its origin at `o`.
TMapping DeviceMapping(TPoint o) {
  TMapping m;
  m.Mode = TMapMode::Text;
  m.ViewportOrg = o;
  return m;
}

void CropMarks(Canvas& c, const TPrintLayout& l, const TSheetDevice& d) {
  c.SetMapping(DeviceMapping(d.Origin));
  const int r = Round(l.PageWidthMm * d.DotsPerMmX) - 1, b = Round(l.PageHeightMm * d.DotsPerMmY) - 1;
  const int lx = Round(d.DotsPerMmX * 10), ly = Round(d.DotsPerMmY * 10);
  c.Pen = TPen{clBlack, 0, TPenStyle::Solid, TPenMode::Copy};
  for (const int x : {0, r})
    for (const int y : {0, b}) {
      const int sx = x == 0 ? 1 : -1, sy = y == 0 ? 1 : -1;
      c.MoveTo(x, y);
      c.LineTo(x + sx * lx, y);
      c.MoveTo(x, y);
      c.LineTo(x, y + sy * ly);
    }
}

void InformationStrip(Canvas& c, TPlatine& p, const TPrintLayout& l, const TSheetDevice& d, const TSheetInfo& info) {
  // Tenths of a millimetre, so the strip's figures keep their places on any device.
  const double h = l.PageHeightMm + l.DataStripMm;
  TMapping m;
  m.Mode = TMapMode::Anisotropic;
  m.WindowExt = {std::max(1, Round(l.PageWidthMm * 10)), std::max(1, Round(h * 10))};
  m.ViewportExt = {std::max(1, Round(l.PageWidthMm * d.DotsPerMmX)), std::max(1, Round(h * d.DotsPerMmY))};
  m.ViewportOrg = d.Origin;
  c.SetMapping(m);
  const int w = Round(l.PageWidthMm * 10), top = Round(l.PageHeightMm * 10);
  c.Pen = TPen{clBlack, 0, TPenStyle::Solid, TPenMode::Copy};
  c.Brush.Style = bsClear;
  c.Rectangle(0, top + 10, w, top + 180);
  c.Font = TFont{};
  c.Font.Name = "Arial";
  c.Font.Height = 40;
  c.Font.Color = clBlack;
  const TStripTexts t = StripTexts(p, l, info.ProjectFile, info.SheetNumber, info.Date, info.Time);
  c.TextOut(30, top + 30, t.Project);
  c.TextOut(30, top + 80, t.Dimensions);
  const std::string right[] = {t.Date, t.Time, t.Page};
  for (int i = 0; i < 3; ++i) c.TextOut(w - 30 - c.TextWidth(right[i]), top + 30 + 50 * i, right[i]);
}
}  // namespace

// ---- geometry --------------------------------------------------------------------------

TPrintLayout ComputeLayout(const TPlatine& p, const TPrinterGeometry& g) {
  TPrintLayout l;
  const double f = Faktor(p);
  l.DataStripMm = p.DruckDaten ? 19 : 0;
  l.PageWidthMm = g.PrintableWidthMm;
  l.PageHeightMm = g.PrintableHeightMm - l.DataStripMm;
  l.SheetWidthWorld = l.PageWidthMm * 50 / f;
  l.SheetHeightWorld = l.PageHeightMm * 50 / f;
  const double a = double(p.Breite) / 50, b = double(p.Hoehe) / 50;
  double w = p.DruckMittig ? a : a - p.DruckOffsetX / 50.0;
  if (p.KachelnX > 1) w += (p.KachelnX - 1) * a + (p.KachelnX - 1) * double(p.KachelAbstand.X) / 50;
  double h = p.DruckMittig ? b : b - p.DruckOffsetY / 50.0;
  if (p.DruckLineale) h += 10;
  if (p.KachelnY > 1) h += (p.KachelnY - 1) * b + (p.KachelnY - 1) * double(p.KachelAbstand.Y) / 50;
  l.SheetsAcross = SheetCount(w, f, l.PageWidthMm);
  l.SheetsDown = SheetCount(h, f, l.PageHeightMm);
  return l;
}

void CenterOnSheets(TPlatine& p, const TPrintLayout& l) {
  if (l.SheetsAcross <= 0 || l.SheetsDown <= 0) return;
  p.DruckOffsetX = CenterOffset(l.SheetsAcross, l.SheetWidthWorld, p.KachelnX, p.KachelAbstand.X, p.Breite);
  p.DruckOffsetY = CenterOffset(l.SheetsDown, l.SheetHeightWorld, p.KachelnY, p.KachelAbstand.Y, p.Hoehe);
}

TPrintLayout UpdateLayout(TPlatine& p, const TPrinterGeometry& g) {
  TPrintLayout l = ComputeLayout(p, g);
  if (p.DruckMittig) CenterOnSheets(p, l);
  return l;
}

double LeftMarginMm(const TPlatine& p, const TPrinterGeometry& g) {
  return g.OffsetXPx / g.DotsPerMmX - p.DruckOffsetX / 50.0 * Faktor(p);
}

double TopMarginMm(const TPlatine& p, const TPrinterGeometry& g) {
  return g.OffsetYPx / g.DotsPerMmY - p.DruckOffsetY / 50.0 * Faktor(p);
}

void SetLeftMargin(TPlatine& p, const TPrinterGeometry& g, double mm) {
  p.DruckOffsetX = -ClampOffset((mm - g.OffsetXPx / g.DotsPerMmX) / Faktor(p) * 50);
}

void SetTopMargin(TPlatine& p, const TPrinterGeometry& g, double mm) {
  p.DruckOffsetY = -ClampOffset((mm - g.OffsetYPx / g.DotsPerMmY) / Faktor(p) * 50);
}

void DragPrint(TPlatine& p, int dx, int dy, double pxPerMm) {
  if (p.DruckMittig || !(pxPerMm > 0)) return;
  const double f = Faktor(p);
  const std::int32_t mx = ClampOffset(dx * 50 / pxPerMm / f), my = ClampOffset(dy * 50 / pxPerMm / f);
  p.DruckOffsetX = ClampOffset(Extended(p.DruckOffsetX) + (p.DruckSpiegeln ? mx : -mx));
  p.DruckOffsetY = ClampOffset(Extended(p.DruckOffsetY) - my);
}

std::vector<TSheetPos> SheetsToPrint(const TPlatine& p, const TPrintLayout& l) {
  std::vector<TSheetPos> out;
  if (l.Sheets() <= 0) return out;
  if (p.DruckNurEinBlatt && SeveralSheets(l)) {
    const int n = std::clamp(p.BlattNummer, 1, l.Sheets());
    out.push_back({(n - 1) % l.SheetsAcross, (n - 1) / l.SheetsAcross, n});
    return out;
  }
  for (int k = 0; k < l.SheetsDown; ++k)
    for (int c = 0; c < l.SheetsAcross; ++c) out.push_back({c, k, k * l.SheetsAcross + c + 1});
  return out;
}

int SheetsPrinted(const TPlatine& p, const TPrintLayout& l) { return int(SheetsToPrint(p, l).size()); }

TPoint SheetOrigin(const TPlatine& p, const TPrintLayout& l, int column, int row) {
  const double f = Faktor(p);
  return {Round(column * l.PageWidthMm * 50 / f) + p.DruckOffsetX, Round(row * l.PageHeightMm * 50 / f) + p.DruckOffsetY};
}

TMapping SheetMapping(const TPlatine& p, const TPrintLayout& l, const TSheetDevice& d, TPoint origin, int u, int t) {
  const double f = Faktor(p);
  const int s = Round(kMapWorld / f);
  TMapping m;
  m.Mode = TMapMode::Anisotropic;
  m.ViewportExt = {Round(d.DotsPerMmX * kMapMm * d.KorrekturX), Round(d.DotsPerMmY * kMapMm * d.KorrekturY)};
  m.WindowExt = {p.DruckSpiegeln ? -s : s, s};
  m.ViewportOrg = d.Origin;
  const int x = p.DruckSpiegeln ? Round(l.PageWidthMm * 50 / f) + origin.X : origin.X;
  m.WindowOrg = {x - Round(u * (p.Breite + p.KachelAbstand.X)), origin.Y - Round(t * (p.Hoehe + p.KachelAbstand.Y))};
  return m;
}

TStripTexts StripTexts(const TPlatine& p, const TPrintLayout& l, const std::string& projectFile, int sheetNumber,
                       const std::string& date, const std::string& time) {
  TStripTexts t;
  const std::size_t slash = projectFile.find_last_of("/\\");
  const std::string file = slash == std::string::npos ? projectFile : projectFile.substr(slash + 1);
  t.Project = std::string(Tr(tx::Project)) + ": " + file + " [" + p.Plattenname + "]";
  t.Dimensions = std::string(Tr(tx::Dimensions)) + ": " + LengthText(p, p.Breite) + " x " + LengthText(p, p.Hoehe) +
                 " " + (p.Einheit() == lmINCH ? "inch" : "mm") + ", " + Tr(tx::Magnification) + ": " +
                 std::to_string(Round(Faktor(p) * 100)) + "%, " + Tr(tx::Mirror) + ": " +
                 Tr(p.DruckSpiegeln ? tx::On : tx::Off);
  t.Date = date;
  t.Time = time;
  t.Page = std::string(Tr(tx::Page)) + " " + std::to_string(sheetNumber) + " / " + std::to_string(l.Sheets());
  return t;
}

void PrintSheet(Canvas& c, TPlatine& p, const TPrintLayout& l, const TSheetDevice& d, TPoint origin,
                const TSheetInfo& info) {
  const TMapping saved = c.Mapping();
  const TRect dev{d.Origin.X, d.Origin.Y, d.Origin.X + Round(l.PageWidthMm * d.DotsPerMmX),
                  d.Origin.Y + Round(l.PageHeightMm * d.DotsPerMmY)};
  const Region clip = Region::FromRect(dev);
  for (int t = 0; t < std::max(1, p.KachelnY); ++t)
    for (int u = 0; u < std::max(1, p.KachelnX); ++u) {
      c.SetMapping(SheetMapping(p, l, d, origin, u, t));
      c.SelectClipRegion(&clip);
      if (info.Draft) {
        c.Pen = TPen{RGB(0, 0, 128), 0, TPenStyle::Solid, TPenMode::Copy};
        c.Brush.Style = bsClear;
        c.Rectangle(0, 0, Round(p.Breite), Round(p.Hoehe));
      } else {
        p.PaintForPrint(c);
      }
      c.SelectClipRegion(nullptr);
    }
  if (SeveralSheets(l) && p.DruckSchnittmarken) CropMarks(c, l, d);
  if (p.DruckDaten) InformationStrip(c, p, l, d, info);
  c.SetMapping(saved);
}

TPreviewLayout PreviewLayout(const TPlatine& p, const TPrintLayout& l, const TPrinterGeometry& g, int width,
                             int height) {
  TPreviewLayout v;
  std::vector<TSheetPos> shown = SheetsToPrint(p, l);
  if (shown.size() != 1) shown.clear();
  const int cols = shown.empty() ? l.SheetsAcross : 1, rows = shown.empty() ? l.SheetsDown : 1;
  if (cols <= 0 || rows <= 0) return v;
  const double offX = g.OffsetXPx / g.DotsPerMmX, offY = g.OffsetYPx / g.DotsPerMmY;
  const double pw = std::max(g.PaperWidthMm, offX + g.PrintableWidthMm);
  const double ph = std::max(g.PaperHeightMm, offY + g.PrintableHeightMm);
  const double aw = width - 50.0, ah = height - 50.0;
  if (!(aw > 0 && ah > 0 && pw > 0 && ph > 0)) return v;
  double s = ah / (rows * ph);
  if (cols * pw * s > aw) s = aw / (cols * pw);
  v.PxPerMm = s;
  const double left = (width - cols * pw * s) / 2, top = (height - rows * ph * s) / 2;
  for (int k = 0; k < rows; ++k)
    for (int c = 0; c < cols; ++c) {
      TPreviewSheet sh;
      sh.Pos = shown.empty() ? TSheetPos{c, k, k * cols + c + 1} : shown.front();
      const double x = left + c * pw * s, y = top + k * ph * s;
      sh.Paper = {Round(x), Round(y), Round(x + pw * s), Round(y + ph * s)};
      sh.Printable = {Round(x + offX * s), Round(y + offY * s), Round(x + (offX + g.PrintableWidthMm) * s),
                      Round(y + (offY + g.PrintableHeightMm) * s)};
      v.Sheets.push_back(sh);
    }
  return v;
}

TSheetDevice PreviewDevice(const TPreviewLayout& v, const TPreviewSheet& s) {
  return {v.PxPerMm, v.PxPerMm, {s.Printable.Left, s.Printable.Top}, 1, 1};
}

// ---- the dialogs' rules ---------------------------------------------------------------

TPrintFields PrintFieldsFromPanel(const TPlatine& p) {
  TPrintFields f;
  f.Querformat = p.DruckQuerformat;
  f.Spiegeln = p.DruckSpiegeln;
  f.Hintergrund = p.DruckHintergrund;
  f.Rahmen = p.DruckRahmen;
  f.Lineale = p.DruckLineale;
  f.Symbole = p.DruckSymbole;
  f.Bemassung = p.DruckBemassung;
  f.Bohren = p.DruckBohren;
  f.Daten = p.DruckDaten;
  f.Schnittmarken = p.DruckSchnittmarken;
  f.Original = p.DruckOriginal;
  f.Mittig = p.DruckMittig;
  f.NurEinBlatt = p.DruckNurEinBlatt;
  f.Zoom = std::clamp(Round(Faktor(p) * 100), 1, 300);
  f.BlattNr = std::max(1, p.BlattNummer);
  return f;
}

void ApplyPrintFields(TPlatine& p, const TPrintFields& f) {
  p.DruckQuerformat = f.Querformat;
  p.DruckSpiegeln = f.Spiegeln;
  p.DruckHintergrund = f.Hintergrund;
  p.DruckRahmen = f.Rahmen;
  p.DruckLineale = f.Lineale && p.KachelnX <= 1 && p.KachelnY <= 1;
  p.DruckSymbole = f.Symbole;
  p.DruckBemassung = f.Bemassung;
  p.DruckBohren = f.Bohren;
  p.DruckDaten = f.Daten;
  p.DruckSchnittmarken = f.Schnittmarken;
  p.DruckOriginal = f.Original;
  p.DruckFaktor = f.Original ? 1.0 : std::clamp(f.Zoom, 1, 300) / 100.0L;
  p.DruckMittig = f.Mittig;
  p.DruckNurEinBlatt = f.NurEinBlatt;
  p.BlattNummer = std::max(1, f.BlattNr);
}

void ClampSheetNumber(TPlatine& p, const TPrintLayout& l) { p.BlattNummer = std::clamp(p.BlattNummer, 1, std::max(1, l.Sheets())); }

void ResetPrintSettings(TPlatine& p) {
  p.DruckOffsetX = p.DruckOffsetY = -1000;
  p.KachelnX = p.KachelnY = 1;
  p.KachelAbstand = {0, 0};
  p.DruckQuerformat = false;
  p.DruckSpiegeln = false;
  p.DruckHintergrund = p.DruckRahmen = p.DruckDaten = p.DruckLineale = p.DruckSymbole = true;
  p.DruckBemassung = p.DruckBohren = p.DruckMittig = p.DruckOriginal = p.DruckSchnittmarken = true;
  p.DruckFaktor = 1.0;
  p.DruckNurEinBlatt = false;
}

TKachelFields KachelFieldsFromPanel(const TPlatine& p) {
  return {std::clamp(p.KachelnX, 1, 20), std::clamp(p.KachelnY, 1, 20), double(p.KachelAbstand.X) / 50,
          double(p.KachelAbstand.Y) / 50};
}

void ApplyKachelFields(TPlatine& p, const TKachelFields& f) {
  p.KachelnX = std::clamp(f.X, 1, 20);
  p.KachelnY = std::clamp(f.Y, 1, 20);
  auto gap = [](double mm) { return std::isfinite(mm) ? std::clamp<Extended>(mm * 50.0L, -30000, 30000) : 0; };
  p.KachelAbstand = {gap(f.AbstandXMm), gap(f.AbstandYMm)};
  if (p.KachelnX > 1 || p.KachelnY > 1) p.DruckLineale = false;
}

std::string CheckKorrektur(const std::string& x, const std::string& y, TKorrektur& out) {
  const double fx = double(ParseNumber(x)), fy = double(ParseNumber(y));
  auto inRange = [](double v) { return v >= kKorrekturMin && v <= kKorrekturMax; };
  if (!inRange(fx) || !inRange(fy)) return Tr(tx::KorrekturRange);
  out = {fx, fy};
  return {};
}

std::string SheetsText(int n) { return n == 1 ? std::string(Tr(tx::OneSheet)) : std::to_string(n) + Tr(tx::Sheets); }
std::string SheetsToPrintText(int n) {
  return n == 1 ? std::string(Tr(tx::OneToPrint)) : std::to_string(n) + Tr(tx::ToPrint);
}

// ---- the print loop -----------------------------------------------------------------------

std::string PrintJobTitle(const std::string& projectFile) { return "Tafelschmiede - [" + projectFile + "]"; }

std::string CopyPageText(int copy, int sheet) { return std::to_string(copy) + Tr(tx::CopyPage) + std::to_string(sheet); }

TPrintOutcome RunPrint(const TPrintRequest& r, TPrinterPort& printer, TPrintStatus& status) {
  if (r.Panels.empty()) return TPrintOutcome::Done;
  if (printer.Landscape() != r.Panels.front()->DruckQuerformat) printer.SetLandscape(r.Panels.front()->DruckQuerformat);
  const std::string title = PrintJobTitle(r.ProjectFile);
  if (!printer.BeginJob(title)) return TPrintOutcome::Failed;
  bool firstSheet = true;
  for (int copy = 1; copy <= std::max(1, r.Copies); ++copy)
    for (TPlatine* p : r.Panels) {
      if (r.OnPanel) r.OnPanel(*p);
      if (p->DruckQuerformat != printer.Landscape()) {
        if (!printer.EndJob()) return TPrintOutcome::Failed;
        printer.SetLandscape(p->DruckQuerformat);
        if (!printer.BeginJob(title)) return TPrintOutcome::Failed;
        firstSheet = true;
      }
      const TPrinterGeometry g = printer.Geometry();
      const TPrintLayout l = UpdateLayout(*p, g);
      status.ShowPanel(p->Plattenname);
      const TSheetDevice d{g.DotsPerMmX, g.DotsPerMmY, {0, 0}, r.Korrektur.X, r.Korrektur.Y};
      for (const TSheetPos& s : SheetsToPrint(*p, l)) {
        status.ShowSheet(CopyPageText(copy, s.Number));
        if (status.Cancelled()) {
          printer.AbortJob();
          return TPrintOutcome::Cancelled;
        }
        if (!firstSheet && !printer.NewPage()) {
          printer.AbortJob();
          return TPrintOutcome::Failed;
        }
        firstSheet = false;
        PrintSheet(printer.PageCanvas(), *p, l, d, SheetOrigin(*p, l, s.Column, s.Row),
                   {r.ProjectFile, s.Number, r.Date, r.Time});
      }
    }
  return printer.EndJob() ? TPrintOutcome::Done : TPrintOutcome::Failed;
}

// ---- the command -------------------------------------------------------------------------

bool PrinterUsable(const std::vector<std::string>& installed, const std::string& selected, bool toFile) {
  if (selected.empty() && !toFile) return false;
  return toFile || std::find(installed.begin(), installed.end(), selected) != installed.end();
}

void BeginPrintCommand(TProjekt& projekt) {
  projekt.SetModified(true);
  if (TPlatine* p = projekt.Current()) p->DeselectAll();
}
