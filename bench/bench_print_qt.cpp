// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a panel of 10,000 objects (filled rectangles, circles, drill holes,
// polylines) to a PDF in memory through the print loop and QPdfWriter, as
// `tafelschmiede-cli print` does. Goal: < 0.5 s. The counters give the PDF's
// size and its page count; the second case spreads the panel at 300 % over
// several sheets, each of which paints every object clipped to the sheet.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

#include "document/Projekt.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Rechteck.h"
#include "shell/canvas/QtPrint.h"

namespace {
void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench_print_qt";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
}

// 100 x 100 objects on 180 x 250 mm: one A4 sheet at true scale.
std::unique_ptr<TPlatine> Panel() {
  auto p = NewPanel();
  p->SetPanelSize(9000, 12500);
  for (int i = 0; i < 10000; ++i) {
    const Extended x = (i % 100) * 90 + 10, y = (i / 100) * 125 + 10;
    switch (i % 4) {
      case 0: {
        auto r = std::make_unique<TRechteck>();
        for (TWorldPoint q : {TWorldPoint{x, y}, {x + 60, y}, {x + 60, y + 80}, {x, y + 80}}) r->AddNode(q);
        r->BrushStyle = bsSolid;
        r->BrushFarbe = 0x3060C0;
        p->AddObject(std::move(r));
        break;
      }
      case 1: {
        auto c = std::make_unique<TKreis>();
        c->Mittelpunkt = {x + 35, y + 40};
        c->RandPunkt = {x + 70, y + 40};
        c->BuildCircleNodes();
        p->AddObject(std::move(c));
        break;
      }
      case 2: {
        auto h = std::make_unique<TBohrung>();
        h->Mittelpunkt = {x + 35, y + 40};
        h->Durchmesser = 50;
        p->AddObject(std::move(h));
        break;
      }
      default: {
        auto l = std::make_unique<TLinie>();
        for (TWorldPoint q : {TWorldPoint{x, y}, {x + 40, y + 90}, {x + 70, y}}) l->AddNode(q);
        p->AddObject(std::move(l));
      }
    }
  }
  return p;
}

void BM_PrintToPdf(benchmark::State& state) {
  EnsureApp();
  auto p = Panel();
  if (state.range(0) != 100) {
    p->DruckOriginal = false;
    p->DruckFaktor = state.range(0) / 100.0L;
  }
  TPrintRequest r;
  r.Panels = {p.get()};
  r.ProjectFile = "bench.fpl";
  qint64 bytes = 0;
  for (auto _ : state) {
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    if (PrintToPdf(r, out) != TPrintOutcome::Done) state.SkipWithError("print failed");
    bytes = pdf.size();
  }
  state.counters["pdf_kB"] = double(bytes) / 1024;
  const TPdfPrintOptions o;
  const QPageLayout page(o.Page, QPageLayout::Portrait, o.MarginsMm, QPageLayout::Millimeter);
  state.counters["sheets"] = double(SheetsPrinted(*p, ComputeLayout(*p, GeometryOf(page, o.Dpi, o.Dpi))));
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->ArgName("percent")->Arg(100)->Arg(300);
}  // namespace
