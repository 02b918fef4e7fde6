// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/Print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/Frontplatte.h"
#include "document/Projekt.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Rechteck.h"

namespace {

// A printer of 600 dpi with a printable area of 200 x 280 mm.
TPrinterGeometry Printer(double w = 200, double h = 280) {
  TPrinterGeometry g;
  g.PrintableWidthMm = w;
  g.PrintableHeightMm = h;
  g.PaperWidthMm = w + 10;
  g.PaperHeightMm = h + 17;
  g.OffsetXPx = 5 * g.DotsPerMmX;
  g.OffsetYPx = 8.5 * g.DotsPerMmY;
  return g;
}

std::unique_ptr<TPlatine> Panel(double wMm, double hMm) {
  auto p = NewPanel();
  p->SetPanelSize(wMm * 50, hMm * 50);
  return p;
}

struct LanguageScope {
  int saved = Sprache;
  explicit LanguageScope(int s) { Sprache = s; }
  ~LanguageScope() { Sprache = saved; }
};

TEST(PrintLayout, SheetCountsAndCentring) {
  struct Case {
    const char* what;
    double w, h;           // panel, mm
    int zoom;              // %; 0 = true scale
    bool lineale, daten;
    int tilesX, tilesY;
    double gapMm;
    int across, down;
    int offX, offY;        // after centring
  };
  const Case cases[] = {
      // 261 mm usable height with the strip: -Round(261 * 50 / 2) + 5000 div 2.
      {"100 mm centred", 100, 100, 0, false, true, 1, 1, 0, 1, 1, -2500, -4025},
      // Rulers add 10 mm: Int(330 / 261) + 1 = 2 down; Int(300 / 200) + 1 = 2 across.
      // A sheet covers 200 x 50 / 3 = 3333.3 and 261 x 50 / 3 = 4350 world units.
      {"300 %", 100, 100, 300, true, true, 1, 1, 0, 2, 2, -3333 + 2500, -4350 + 2500},
      // Without the strip the whole 280 mm are usable.
      {"no strip", 100, 100, 0, false, false, 1, 1, 0, 1, 1, -2500, -7000 + 2500},
      // Three tiles 10 mm apart: 100 + 2 x 100 + 2 x 10 = 320 mm across.
      {"tiles", 100, 50, 0, false, true, 3, 2, 10, 2, 1, -10000 + (16000 / 2), -6525 + (5500 / 2)},
      {"exactly one sheet wide", 200, 100, 0, false, true, 1, 1, 0, 2, 1, -10000 + 5000, -6525 + 2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = Panel(c.w, c.h);
    TPrintFields f = PrintFieldsFromPanel(*p);
    f.Original = c.zoom == 0;
    f.Zoom = c.zoom == 0 ? 100 : c.zoom;
    f.Lineale = c.lineale;
    f.Daten = c.daten;
    ApplyPrintFields(*p, f);
    ApplyKachelFields(*p, {c.tilesX, c.tilesY, c.gapMm, c.gapMm});
    const TPrintLayout l = UpdateLayout(*p, Printer());
    EXPECT_EQ(l.SheetsAcross, c.across);
    EXPECT_EQ(l.SheetsDown, c.down);
    EXPECT_EQ(p->DruckOffsetX, c.offX);
    EXPECT_EQ(p->DruckOffsetY, c.offY);
  }
}

TEST(PrintLayout, OffsetsCountWhenNotCentred) {
  auto p = Panel(150, 100);
  p->DruckMittig = false;
  p->DruckLineale = false;
  // The panel starts 60 mm into the sheet: 150 + 60 = 210 mm > 200 mm.
  p->DruckOffsetX = -3000;
  EXPECT_EQ(ComputeLayout(*p, Printer()).SheetsAcross, 2);
  p->DruckOffsetX = -2000;
  EXPECT_EQ(ComputeLayout(*p, Printer()).SheetsAcross, 1);
  // Centring is the dialog's choice; the stored offset stays.
  UpdateLayout(*p, Printer());
  EXPECT_EQ(p->DruckOffsetX, -2000);
  // Absurd magnifications and offsets still give a bounded count.
  p->DruckOffsetX = -31000;
  p->DruckFaktor = 1e30;
  EXPECT_EQ(ComputeLayout(*p, Printer()).SheetsAcross, kMaxSheetsPerDirection);
  p->DruckFaktor = 1;
  p->DruckOffsetX = 31000;  // far right of the panel: nothing left to print
  EXPECT_EQ(ComputeLayout(*p, Printer()).SheetsAcross, 0);
}

TEST(PrintLayout, MarginsAndOffsetsAreInverse) {
  auto p = Panel(100, 100);
  const TPrinterGeometry g = Printer();
  // The printable area starts 5 mm in: an offset of -1000 (20 mm) shows a 25 mm margin.
  p->DruckOffsetX = -1000;
  EXPECT_NEAR(LeftMarginMm(*p, g), 25.0, 1e-9);
  for (double zoom : {1.0, 2.5, 0.4})
    for (double m : {8.5, 25.0, 60.3}) {
      p->DruckFaktor = zoom;
      SetLeftMargin(*p, g, m);
      SetTopMargin(*p, g, m);
      // Offsets are whole world units: the margin comes back within half a unit.
      EXPECT_NEAR(LeftMarginMm(*p, g), m, 0.5 / 50 * zoom + 1e-9);
      EXPECT_NEAR(TopMarginMm(*p, g), m, 0.5 / 50 * zoom + 1e-9);
    }
  p->DruckFaktor = 1;
  SetLeftMargin(*p, g, 1e9);
  EXPECT_EQ(p->DruckOffsetX, -31000);
}

TEST(PrintLayout, DraggingMovesAgainstTheMouseUnlessMirroredOrCentred) {
  auto p = Panel(100, 100);
  p->DruckMittig = false;
  p->DruckOffsetX = p->DruckOffsetY = 0;
  // 10 px at 2 px per mm are 5 mm = 250 world units.
  DragPrint(*p, 10, -10, 2.0);
  EXPECT_EQ(p->DruckOffsetX, -250);
  EXPECT_EQ(p->DruckOffsetY, 250);
  p->DruckSpiegeln = true;
  DragPrint(*p, 10, 0, 2.0);
  EXPECT_EQ(p->DruckOffsetX, 0);
  DragPrint(*p, -100000, 100000, 0.5);
  DragPrint(*p, -100000, 100000, 0.5);
  EXPECT_EQ(p->DruckOffsetX, -31000);
  EXPECT_EQ(p->DruckOffsetY, -31000);
  p->DruckMittig = true;
  DragPrint(*p, 10, 10, 2.0);
  EXPECT_EQ(p->DruckOffsetX, -31000);
}

TEST(PrintLayout, OneSheetPrintingPicksColumnAndRow) {
  // 450 x 300 mm with rulers: Int(450 / 200) + 1 = 3 across, Int(310 / 261) + 1 = 2 down.
  auto p = Panel(450, 300);
  const TPrintLayout l = UpdateLayout(*p, Printer());
  ASSERT_EQ(l.SheetsAcross, 3);
  ASSERT_EQ(l.SheetsDown, 2);
  const std::vector<TSheetPos> all = SheetsToPrint(*p, l);
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[4].Column, 1);  // rows first, then columns
  EXPECT_EQ(all[4].Row, 1);
  EXPECT_EQ(all[4].Number, 5);

  p->DruckNurEinBlatt = true;
  p->BlattNummer = 4;
  const std::vector<TSheetPos> one = SheetsToPrint(*p, l);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].Column, 0);
  EXPECT_EQ(one[0].Row, 1);
  EXPECT_EQ(one[0].Number, 4);
  LanguageScope en(1);
  EXPECT_EQ(StripTexts(*p, l, "/home/u/Gehäuse.fpl", one[0].Number, "d", "t").Page, "Page 4 / 6");
  // Sheet (0, 1) starts one usable sheet height further down.
  EXPECT_EQ(SheetOrigin(*p, l, 0, 1).Y, 261 * 50 + p->DruckOffsetY);
  EXPECT_EQ(SheetOrigin(*p, l, 2, 0).X, 2 * 200 * 50 + p->DruckOffsetX);

  // A sheet number beyond the total is held to the last sheet.
  p->BlattNummer = 9;
  ClampSheetNumber(*p, l);
  EXPECT_EQ(p->BlattNummer, 6);
  // With a single sheet, one-sheet printing is not on offer and changes nothing.
  auto small = Panel(50, 50);
  small->DruckNurEinBlatt = true;
  small->BlattNummer = 3;
  EXPECT_EQ(SheetsToPrint(*small, UpdateLayout(*small, Printer())).size(), 1u);
}

TEST(PrintLayout, RulersAreStoredOffWithTiles) {
  auto p = Panel(100, 100);
  TPrintFields f = PrintFieldsFromPanel(*p);
  ASSERT_TRUE(f.Lineale);
  ApplyKachelFields(*p, {2, 1, 5, 0});
  EXPECT_FALSE(p->DruckLineale);
  ApplyPrintFields(*p, f);  // the box still checked
  EXPECT_FALSE(p->DruckLineale);
  ApplyKachelFields(*p, {1, 1, 5, 0});
  ApplyPrintFields(*p, f);
  EXPECT_TRUE(p->DruckLineale);
  // Tiles dialog: counts held to 1 ... 20, gaps stored in world units.
  ApplyKachelFields(*p, {0, 99, 2.5, -1});
  EXPECT_EQ(p->KachelnX, 1);
  EXPECT_EQ(p->KachelnY, 20);
  EXPECT_EQ(p->KachelAbstand.X, 125);
  const TKachelFields back = KachelFieldsFromPanel(*p);
  EXPECT_DOUBLE_EQ(back.AbstandXMm, 2.5);
  EXPECT_DOUBLE_EQ(back.AbstandYMm, -1);
}

TEST(PrintLayout, FieldsScaleAndReset) {
  auto p = Panel(100, 100);
  TPrintFields f = PrintFieldsFromPanel(*p);
  f.Original = false;
  f.Zoom = 250;
  ApplyPrintFields(*p, f);
  EXPECT_DOUBLE_EQ(double(p->DruckFaktor), 2.5);
  EXPECT_EQ(PrintFieldsFromPanel(*p).Zoom, 250);
  f.Zoom = 999;
  ApplyPrintFields(*p, f);
  EXPECT_DOUBLE_EQ(double(p->DruckFaktor), 3.0);
  f.Original = true;
  ApplyPrintFields(*p, f);
  EXPECT_DOUBLE_EQ(double(p->DruckFaktor), 1.0);

  p->DruckSpiegeln = p->DruckQuerformat = p->DruckNurEinBlatt = true;
  p->DruckRahmen = p->DruckDaten = p->DruckMittig = p->DruckOriginal = false;
  p->DruckOffsetX = 77;
  p->KachelnX = 4;
  p->KachelAbstand = {50, 50};
  p->DruckFaktor = 2;
  ResetPrintSettings(*p);
  auto fresh = Panel(100, 100);
  EXPECT_EQ(p->DruckOffsetX, -1000);
  EXPECT_EQ(p->DruckOffsetY, -1000);
  EXPECT_EQ(p->KachelnX, 1);
  EXPECT_EQ(p->KachelAbstand.X, 0);
  EXPECT_DOUBLE_EQ(double(p->DruckFaktor), 1.0);
  const TPrintFields a = PrintFieldsFromPanel(*p), b = PrintFieldsFromPanel(*fresh);
  EXPECT_EQ(a.Querformat, b.Querformat);
  EXPECT_EQ(a.Spiegeln, b.Spiegeln);
  EXPECT_EQ(a.Rahmen, b.Rahmen);
  EXPECT_EQ(a.Daten, b.Daten);
  EXPECT_EQ(a.Mittig, b.Mittig);
  EXPECT_EQ(a.Original, b.Original);
  EXPECT_EQ(a.NurEinBlatt, b.NurEinBlatt);
}

TEST(PrintLayout, CalibrationRange) {
  struct Case {
    const char *x, *y;
    bool ok;
  } const cases[] = {{"1", "1", true},         {"0,8", "1.2", true},  {"1.01", "0,99999", true},
                     {"0.79999", "1", false},  {"1", "1.2001", false}, {"abc", "1", false},
                     {"1.1x", "0.9", true}};
  LanguageScope en(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " " + c.y);
    TKorrektur k{0.95, 1.05};
    const std::string msg = CheckKorrektur(c.x, c.y, k);
    EXPECT_EQ(msg.empty(), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(k.X, double(ParseNumber(c.x)));
    } else {
      EXPECT_EQ(msg, "Please enter values from 0.8 to 1.2");
      EXPECT_DOUBLE_EQ(k.X, 0.95);  // the old factors stay
    }
  }
}

// ---- one sheet on a device ----------------------------------------------------------------

TEST(PrintSheet, MappingIsTrueToScaleMirroredTiledAndCalibrated) {
  auto p = Panel(100, 100);
  TPrintLayout l = UpdateLayout(*p, Printer());
  const double dpmm = 600 / 25.4;
  const TPoint o = SheetOrigin(*p, l, 0, 0);
  auto device = [&](TSheetDevice d, int u, TPoint world) {
    RecordingCanvas c;
    c.SetMapping(SheetMapping(*p, l, d, o, u, 0));
    return c.LPtoDP(world);
  };
  const TSheetDevice plain{dpmm, dpmm, {0, 0}, 1, 1};
  // The panel's left edge sits 50 mm in, its right edge 100 mm further: within a pixel.
  EXPECT_NEAR(device(plain, 0, {0, 0}).X, 50 * dpmm, 1);
  EXPECT_NEAR(device(plain, 0, {5000, 5000}).X - device(plain, 0, {0, 0}).X, 100 * dpmm, 1);
  EXPECT_NEAR(device(plain, 0, {0, 5000}).Y - device(plain, 0, {0, 0}).Y, 100 * dpmm, 1);
  // Calibration stretches each direction by its own factor.
  const TSheetDevice cal{dpmm, dpmm, {0, 0}, 1.01, 0.9};
  EXPECT_NEAR(device(cal, 0, {5000, 0}).X - device(cal, 0, {0, 0}).X, 101 * dpmm, 1);
  EXPECT_NEAR(device(cal, 0, {0, 5000}).Y - device(cal, 0, {0, 0}).Y, 90 * dpmm, 1);
  // The second tile column lies one panel width and gap further right.
  p->KachelAbstand = {250, 0};
  EXPECT_NEAR(device(plain, 1, {0, 0}).X - device(plain, 0, {0, 0}).X, 105 * dpmm, 1);
  // Mirrored: the panel's left edge is on the right, at the same distance from the sheet's right edge.
  p->KachelAbstand = {0, 0};
  p->DruckSpiegeln = true;
  EXPECT_NEAR(device(plain, 0, {0, 0}).X, 150 * dpmm, 1);
  EXPECT_NEAR(device(plain, 0, {5000, 0}).X, 50 * dpmm, 1);
  EXPECT_NEAR(device(plain, 1, {0, 0}).X, 50 * dpmm, 1);
  // A preview sheet is the same mapping moved to its printable corner.
  const TSheetDevice moved{dpmm, dpmm, {300, 40}, 1, 1};
  EXPECT_EQ(device(moved, 0, {0, 0}).X, device(plain, 0, {0, 0}).X + 300);
}

TEST(PrintSheet, ClipsEveryTileAndAddsMarksAndStrip) {
  auto p = Panel(450, 300);  // 3 x 2 sheets
  p->AddObject(std::make_unique<TRechteck>());
  ApplyKachelFields(*p, {2, 1, 0, 0});
  TPrintLayout l = UpdateLayout(*p, Printer());
  ASSERT_GT(l.Sheets(), 1);
  const double dpmm = 600 / 25.4;
  const TSheetDevice d{dpmm, dpmm, {10, 20}, 1, 1};
  auto draw = [&](bool marks) {
    p->DruckSchnittmarken = marks;
    RecordingCanvas c;
    PrintSheet(c, *p, l, d, SheetOrigin(*p, l, 0, 0), {"x.fpl", 1, "21.12.2026", "03:00:00"});
    return c;
  };
  RecordingCanvas c = draw(true);
  // Every tile is clipped to the usable sheet above the strip, in device pixels.
  const TRect sheet{10, 20, 10 + Round(200 * dpmm), 20 + Round(261 * dpmm)};
  int whole = 0;
  for (const DrawCall& k : c.Calls)
    if (k.Kind == DrawKind::ClipRegion && !k.ClipRemoved && !k.Clip.Empty()) {
      const TRect box = k.Clip.Bounds();
      EXPECT_GE(box.Left, sheet.Left);
      EXPECT_GE(box.Top, sheet.Top);
      EXPECT_LE(box.Right, sheet.Right);
      EXPECT_LE(box.Bottom, sheet.Bottom);
      whole += box == sheet;
    }
  EXPECT_GE(whole, 2);
  auto deviceLines = [](const RecordingCanvas& rc) {
    std::vector<std::pair<TPoint, TPoint>> out;
    for (const DrawCall& k : rc.Calls)
      if (k.Kind == DrawKind::Line && k.Mapping.Mode == TMapMode::Text)
        out.push_back({k.DevicePoints[0], k.DevicePoints[1]});
    return out;
  };
  // Eight 10 mm marks, two at each corner of the usable sheet.
  const auto marks = deviceLines(c);
  ASSERT_EQ(marks.size(), 8u);
  EXPECT_EQ(marks[0].first, (TPoint{10, 20}));
  EXPECT_EQ(marks[0].second, (TPoint{10 + Round(10 * dpmm), 20}));
  EXPECT_EQ(marks.back().first, (TPoint{10 + Round(200 * dpmm) - 1, 20 + Round(261 * dpmm) - 1}));
  EXPECT_TRUE(deviceLines(draw(false)).empty());
  // The strip: a frame below the usable sheet and five lines of text.
  int texts = 0;
  for (const DrawCall& k : c.Calls) texts += k.Kind == DrawKind::Text;
  EXPECT_EQ(texts, 5);
  const std::string pageText = StripTexts(*p, l, "x.fpl", 1, "", "").Page;
  const DrawCall* page = nullptr;
  for (const DrawCall& k : c.Calls)
    if (k.Kind == DrawKind::Text && k.Text == pageText) page = &k;
  ASSERT_NE(page, nullptr);
  EXPECT_NEAR(page->DevicePoints[0].Y, 20 + (261 + 13) * dpmm, 1);
  // No strip: nothing is drawn below the usable sheet.
  p->DruckDaten = false;
  RecordingCanvas none;
  PrintSheet(none, *p, ComputeLayout(*p, Printer()), d, {0, 0}, {});
  for (const DrawCall& k : none.Calls) EXPECT_NE(k.Kind, DrawKind::Text);
}

TEST(PrintSheet, EachSheetPaintsOnlyWhatLiesOnIt) {
  auto p = Panel(450, 300);  // 3 x 2 sheets
  auto r = std::make_unique<TRechteck>();
  for (TWorldPoint q : {TWorldPoint{20000, 12500}, {22000, 12500}, {22000, 14500}, {20000, 14500}}) r->AddNode(q);
  p->AddObject(std::move(r));
  const TPrintLayout l = UpdateLayout(*p, Printer());
  const double dpmm = 600 / 25.4;
  auto figures = [&](int column, int row) {
    RecordingCanvas c;
    PrintSheet(c, *p, l, {dpmm, dpmm, {0, 0}, 1, 1}, SheetOrigin(*p, l, column, row), {});
    int n = 0;
    for (const DrawCall& k : c.Calls)
      n += k.Kind == DrawKind::Polygon || k.Kind == DrawKind::PolyPolygon || k.Kind == DrawKind::Polyline ||
           k.Kind == DrawKind::PolyPolyline;
    return n;
  };
  EXPECT_EQ(figures(0, 0), 0);
  EXPECT_GT(figures(2, 1), 0);  // the last sheet holds the rectangle at 400 ... 440 mm, 250 ... 290 mm
}

TEST(PrintSheet, StripTextsInEveryLanguage) {
  auto p = Panel(100, 50);
  p->Plattenname = "Front";
  p->DruckFaktor = 1.5;
  p->DruckSpiegeln = true;
  const TPrintLayout l = ComputeLayout(*p, Printer());
  {
    LanguageScope en(1);
    const TStripTexts t = StripTexts(*p, l, "/a/b/Geh.fpl", 1, "12/21/26", "3:00:00 AM");
    EXPECT_EQ(t.Project, "Project: Geh.fpl [Front]");
    EXPECT_EQ(t.Dimensions, "Dimensions: 100.00 x 50.00 mm, Magnification: 150%, Mirror: On");
    EXPECT_EQ(t.Date, "12/21/26");
  }
  {
    LanguageScope de(0);
    p->DruckSpiegeln = false;
    p->SetEinheit(lmINCH);
    const TStripTexts t = StripTexts(*p, l, "Geh.fpl", 2, "", "");
    EXPECT_EQ(t.Dimensions, "Abmessungen: 3.937 x 1.969 inch, Vergrösserung: 150%, Spiegelung: Aus");
    EXPECT_EQ(t.Page, "Blatt 2 / " + std::to_string(l.Sheets()));
  }
}

TEST(PrintPreview, SheetsFitTheAreaAndDraggingMatchesThePaper) {
  auto p = Panel(450, 300);
  const TPrinterGeometry g = Printer();
  const TPrintLayout l = UpdateLayout(*p, g);
  const TPreviewLayout v = PreviewLayout(*p, l, g, 800, 600);
  ASSERT_EQ(v.Sheets.size(), 6u);
  // Three papers of 210 mm and two of 297 mm in 750 x 550 pixels: height decides.
  EXPECT_NEAR(v.PxPerMm, 550.0 / (2 * 297), 1e-9);
  const TRect& first = v.Sheets.front().Paper;
  const TRect& last = v.Sheets.back().Paper;
  EXPECT_NEAR((first.Left + last.Right) / 2.0, 400, 1);
  EXPECT_NEAR((first.Top + last.Bottom) / 2.0, 300, 1);
  EXPECT_EQ(v.Sheets[4].Pos.Column, 1);
  EXPECT_EQ(v.Sheets[4].Pos.Row, 1);
  // The printable area sits at the printer's physical offset on each paper.
  EXPECT_NEAR(v.Sheets[1].Printable.Left - v.Sheets[1].Paper.Left, 5 * v.PxPerMm, 1);
  // A wide area: width decides.
  EXPECT_NEAR(PreviewLayout(*p, l, g, 700, 5000).PxPerMm, 650.0 / (3 * 210), 1e-9);
  // One-sheet printing shows just that sheet.
  p->DruckNurEinBlatt = true;
  p->BlattNummer = 5;
  const TPreviewLayout one = PreviewLayout(*p, l, g, 800, 600);
  ASSERT_EQ(one.Sheets.size(), 1u);
  EXPECT_EQ(one.Sheets[0].Pos.Number, 5);
  EXPECT_TRUE(PreviewLayout(*p, l, g, 40, 40).Sheets.empty());
}

// ---- the print loop -----------------------------------------------------------------------

class FakePrinter : public TPrinterPort {
 public:
  std::vector<std::string> Log;
  bool landscape = false;
  RecordingCanvas canvas;
  std::string Name() const override { return "lp"; }
  bool Landscape() const override { return landscape; }
  void SetLandscape(bool on) override {
    landscape = on;
    Log.push_back(on ? "landscape" : "portrait");
  }
  TPrinterGeometry Geometry() const override { return landscape ? Printer(280, 200) : Printer(); }
  bool BeginJob(const std::string& title) override {
    Log.push_back("begin " + title);
    return true;
  }
  bool NewPage() override {
    Log.push_back("page");
    return true;
  }
  Canvas& PageCanvas() override { return canvas; }
  bool EndJob() override {
    Log.push_back("end");
    return true;
  }
  void AbortJob() override { Log.push_back("abort"); }
};

class FakeStatus : public TPrintStatus {
 public:
  std::vector<std::string> Sheets;
  int cancelAfter = -1;
  void ShowSheet(const std::string& t) override { Sheets.push_back(t); }
  bool Cancelled() override { return cancelAfter >= 0 && int(Sheets.size()) > cancelAfter; }
};

TEST(PrintLoop, CopiesPanelsSheetsAndOrientation) {
  LanguageScope en(1);
  auto a = Panel(100, 100), b = Panel(250, 100);  // b: 2 sheets across in portrait, 1 in landscape
  b->DruckQuerformat = true;
  FakePrinter printer;
  FakeStatus status;
  TPrintRequest r;
  r.Panels = {a.get(), b.get()};
  r.Copies = 2;
  r.ProjectFile = "Box.fpl";
  std::vector<TPlatine*> shown;
  r.OnPanel = [&](TPlatine& p) { shown.push_back(&p); };
  EXPECT_EQ(RunPrint(r, printer, status), TPrintOutcome::Done);
  const std::vector<std::string> expected = {"begin Tafelschmiede - [Box.fpl]",
                                             "end", "landscape", "begin Tafelschmiede - [Box.fpl]",
                                             "end", "portrait", "begin Tafelschmiede - [Box.fpl]",
                                             "end", "landscape", "begin Tafelschmiede - [Box.fpl]",
                                             "end"};
  EXPECT_EQ(printer.Log, expected);
  EXPECT_EQ(status.Sheets, (std::vector<std::string>{"1. Copy / Page 1", "1. Copy / Page 1", "2. Copy / Page 1",
                                                     "2. Copy / Page 1"}));
  EXPECT_EQ(shown, (std::vector<TPlatine*>{a.get(), b.get(), a.get(), b.get()}));

  // One orientation: one job, a new page before every sheet but the first.
  b->DruckQuerformat = false;
  printer.Log.clear();
  status.Sheets.clear();
  r.Copies = 1;
  EXPECT_EQ(RunPrint(r, printer, status), TPrintOutcome::Done);
  EXPECT_EQ(printer.Log, (std::vector<std::string>{"portrait", "begin Tafelschmiede - [Box.fpl]", "page", "page",
                                                   "end"}));
  EXPECT_EQ(status.Sheets.back(), "1. Copy / Page 2");
}

TEST(PrintLoop, CancelAbortsAtTheNextSheet) {
  auto a = Panel(450, 300);  // 6 sheets
  FakePrinter printer;
  FakeStatus status;
  status.cancelAfter = 2;
  TPrintRequest r;
  r.Panels = {a.get()};
  EXPECT_EQ(RunPrint(r, printer, status), TPrintOutcome::Cancelled);
  EXPECT_EQ(printer.Log, (std::vector<std::string>{"begin Tafelschmiede - []", "page", "abort"}));
  // One-sheet printing prints that sheet alone, with its number in the strip.
  a->DruckNurEinBlatt = true;
  a->BlattNummer = 4;
  FakePrinter one;
  FakeStatus quiet;
  EXPECT_EQ(RunPrint(r, one, quiet), TPrintOutcome::Done);
  EXPECT_EQ(quiet.Sheets, (std::vector<std::string>{CopyPageText(1, 4)}));
  const DrawCall* page = nullptr;
  for (const DrawCall& k : one.canvas.Calls)
    if (k.Kind == DrawKind::Text && k.Text.rfind(" 4 / 6") != std::string::npos) page = &k;
  EXPECT_NE(page, nullptr);
}

TEST(PrintCommand, UsablePrinterAndModifiedProject) {
  // Short queue names are ordinary printers.
  EXPECT_TRUE(PrinterUsable({"lp", "PDF"}, "lp", false));
  EXPECT_TRUE(PrinterUsable({"lp", "PDF"}, "PDF", false));
  EXPECT_FALSE(PrinterUsable({}, "", false));
  EXPECT_FALSE(PrinterUsable({"lp"}, "gone", false));
  EXPECT_TRUE(PrinterUsable({}, "", true));

  TProjekt pr;
  pr.Reset();
  TPlatine* p = pr.Current();
  ASSERT_NE(p, nullptr);
  p->AddObject(std::make_unique<TRechteck>());
  p->SelectAll();
  pr.SetModified(false);
  BeginPrintCommand(pr);
  EXPECT_TRUE(pr.Modified());
  EXPECT_FALSE(p->HasSelection());
}

TEST(PrintStatus, SheetTexts) {
  struct Case {
    int lang, n;
    const char *sheets, *toPrint;
  } const cases[] = {{1, 1, "1 page ", "1 page to print"},
                     {1, 6, "6 pages", "6 pages to print"},
                     {0, 6, "6 Blätter ", "6 Blätter zu drucken"},
                     {2, 1, "1 page ", "1 page à imprimer"},
                     {2, 3, "3 pages", "3 pages à imprimer"}};
  for (const Case& c : cases) {
    LanguageScope l(c.lang);
    EXPECT_EQ(SheetsText(c.n), c.sheets);
    EXPECT_EQ(SheetsToPrintText(c.n), c.toPrint);
  }
}

}  // namespace
