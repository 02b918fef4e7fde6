// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures painted in bands on several threads: the same pixels as one paint.
#include "shell/canvas/BandPaint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "document/Frontplatte.h"
#include "objects/Bt_Bemassung.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Polygon.h"
#include "objects/Bt_Skale.h"
#include "objects/TextTestUtil.h"
#include "objects/bt_Bitmap.h"
#include "shell/canvas/QtCanvas.h"
#include "CanvasTestApp.h"

namespace {

// Checks that painting a panel in horizontal bands gives the same pixels as painting it in one go.
// VariedPanel builds a panel with many kinds of objects, and its Paint renders it with a chosen
// number of threads; the tests compare such images or paint a single band by itself. Images start
// out in kUntouched, which shows where nothing was painted. EnsureApp has to run before a
// VariedPanel is made, because fonts and pictures need the application.
constexpr Extended mm = WorldUnitsPerMm;
constexpr QRgb kUntouched = 0xFFFF00FF;  // a colour the panel below never paints

// Takes points in millimetres and converts them to world units while adding the nodes.
template <class T>
std::unique_ptr<T> Outline(std::initializer_list<TWorldPoint> pts) {
  auto o = std::make_unique<T>();
  for (const auto& p : pts) o->AddNode({p.X * mm, p.Y * mm});
  return o;
}

// The radius is given by a rim point straight to the right of the centre; both points have to be
// set before the nodes are built from them.
std::unique_ptr<TKreis> Circle(Extended x, Extended y, Extended r) {
  auto c = std::make_unique<TKreis>();
  c->Mittelpunkt = {x * mm, y * mm};
  c->RandPunkt = {(x + r) * mm, y * mm};
  c->BuildCircleNodes();
  return c;
}

// One of everything a panel paints, much of it across many rows: thick and
// thin, dashed, smoothed and filled outlines, hatches, gradients, circles,
// arcs, holes, TrueType and shape-font texts, a group, a picture, a
// dimension, a scale and the grid.
class VariedPanel {
 public:
  VariedPanel() {
    p.SetPanelSize(120 * mm, 80 * mm);
    p.SetFrontplattenFarbe(0xD0D8E0);
    p.PlattenVerlaufStil = fsVVerlauf;
    p.PlattenVerlaufFarbe = 0x90A0B0;
    p.RasterSichtbar = true;
    p.SetFangraster(2.5L * mm);

    auto diagonal = Outline<TLinie>({{2, 3}, {118, 77}});
    diagonal->StiftBreite = 1.3L * mm;  // a thick pen through every band edge
    diagonal->StiftFarbe = 0x2040C0;
    p.AddObject(std::move(diagonal));
    // Over 78 mm of height this line moves sideways by only 3.4 mm, one pixel in about 23 rows. A
    // band that starts between two such steps must still find the same column as the whole paint.
    auto steep = Outline<TLinie>({{40.3L, 1}, {43.7L, 79}, {47, 2}});
    steep->StiftFarbe = 0x000080;  // one-pixel, nearly vertical
    p.AddObject(std::move(steep));
    // The dashes run on along the whole line; a band that began the pattern anew at its own edge
    // would show them shifted.
    auto dashed = Outline<TLinie>({{5, 70}, {60, 12}, {110, 40}});
    dashed->StiftPattern = ptStrich;
    dashed->StiftBreite = 0.4L * mm;
    p.AddObject(std::move(dashed));
    auto smooth = Outline<TPolygon>({{10, 10}, {35, 5}, {30, 40}, {12, 35}});
    smooth->Geschlossen = true;
    smooth->SetGlaetten(true);
    smooth->SetGlaettenStil(glSpline);
    smooth->BrushStyle = bsDiagCross;
    smooth->BrushFarbe = 0x008000;
    smooth->StiftBreite = 0.7L * mm;
    p.AddObject(std::move(smooth));
    auto rounded = Outline<TPolygon>({{70, 45}, {115, 45}, {115, 75}, {70, 75}});
    rounded->Geschlossen = true;
    rounded->SetGlaetten(true);
    rounded->SetGlaettenStil(glRundung);
    rounded->SetGlaettenBetrag(4 * mm);
    rounded->BrushStyle = bsSolid;
    rounded->BrushFarbe = 0xC02020;
    // The gradient's colours must follow from the whole shape's extent, not from the part of it a
    // band shows.
    rounded->VerlaufStyle = fsDiagonal1;
    rounded->VerlaufFarbe = 0x20C0C0;
    p.AddObject(std::move(rounded));

    auto ring = Circle(90, 20, 14);
    ring->StiftBreite = 2 * mm;
    ring->StiftFarbe = 0x404040;
    p.AddObject(std::move(ring));
    auto disc = Circle(20, 60, 9);
    disc->BrushStyle = bsHorizontal;
    disc->BrushFarbe = 0x800080;
    p.AddObject(std::move(disc));
    auto arc = std::make_unique<TBogen>();  // clockwise from the left over the top to the right
    arc->Mittelpunkt = {60 * mm, 40 * mm};
    // The start lies 25 mm to the left of the centre and the end 25 mm to the right, so the arc is
    // a half circle.
    arc->RadiusPunkt = arc->StartPunkt = {35 * mm, 40 * mm};
    arc->EndPunkt = {85 * mm, 40 * mm};
    arc->BuildArcNodes();
    arc->StiftBreite = 0.8L * mm;
    p.AddObject(std::move(arc));
    for (Extended x : {8.0L, 112.0L})
      for (Extended y : {6.0L, 74.0L}) {
        auto h = std::make_unique<TBohrung>();
        h->Mittelpunkt = {x * mm, y * mm};
        h->Durchmesser = 3.2L * mm;
        p.AddObject(std::move(h));
      }

    auto tt = MakeText("Frequenz 50 Hz", {14 * mm, 44 * mm}, 6 * mm);
    tt->BrushStyle = bsSolid;
    tt->BrushFarbe = 0x0000FF;
    p.AddObject(std::move(tt));
    auto shaded = MakeText("Verlauf", {50 * mm, 52 * mm}, 9 * mm);
    shaded->BrushStyle = bsSolid;
    shaded->BrushFarbe = 0x00A000;
    shaded->VerlaufStyle = fsHVerlauf;
    shaded->VerlaufFarbe = 0xFFFF00;
    p.AddObject(std::move(shaded));
    auto shx = MakeText("SHX 0-9 Ω", {64 * mm, 4 * mm}, 7 * mm, true);
    shx->StiftBreite = 0.3L * mm;
    p.AddObject(std::move(shx));

    auto g = std::make_unique<TGruppe>();
    g->AddMember(Outline<TLinie>({{75, 30}, {105, 38}}))->StiftBreite = 0.5L * mm;
    g->AddMember(Circle(100, 32, 3));
    p.AddObject(std::move(g));

    auto pic = std::make_unique<TBtmap>();
    TBitmap bmp;
    bmp.Width = 7;
    bmp.Height = 5;
    // 7 by 5 pixels, each in its own colour. The largest product, 34 * 0x071F3B = 0xF225D6, still
    // fits in 24 bits, so the alpha byte stays 0xFF.
    for (int i = 0; i < 35; ++i) bmp.Pixels.push_back(0xFF000000u | std::uint32_t(i * 0x071F3B));
    pic->SetPicture(bmp);
    pic->ClearNodes();
    // The frame is 20 by 16 mm for a picture only five pixels high, so each source pixel is
    // stretched over many rows and band edges can cut through it.
    for (TWorldPoint q : {TWorldPoint{38, 60}, TWorldPoint{58, 60}, TWorldPoint{58, 76}, TWorldPoint{38, 76}})
      pic->AddNode({q.X * mm, q.Y * mm});
    p.AddObject(std::move(pic));

    auto dim = std::make_unique<TBemassung>();
    dim->Punkte = {{5 * mm, 78 * mm}, {65 * mm, 78 * mm}, {35 * mm, 72 * mm}};
    dim->SetFontName("Liberation Sans");
    dim->SetFontHoehe(Round(3 * mm));
    dim->Update();
    p.AddObject(std::move(dim));

    auto scale = std::make_unique<TScale>();
    scale->SetStil(2);
    scale->Mittelpunkt = {30 * mm, 22 * mm};
    if (scale->Update()) p.AddObject(std::move(scale));
  }

  QImage Paint(int threads, double dpi = 150) const {
    const TPlatine::TPictureFrame f = p.PictureFrame(true, false, dpi);
    QImage img(f.Width, f.Height, QImage::Format_RGB32);
    img.fill(kUntouched);
    // As the picture export paints: each band walks only its share of the objects.
    const auto map = [&f](Canvas& c) { TPlatine::MapPicture(c, f); };
    // The options are worked out once, on a canvas that carries the same mapping as the bands get,
    // and then shared by all of them.
    const std::unique_ptr<Canvas> mapped = TPlatine::MakeNullCanvas();
    map(*mapped);
    PaintPanelInBands(img, threads, p, TPlatine::PictureOptions(*mapped, false, true), map);
    return img;
  }

  // Members are built in the order declared and destroyed in reverse, so the font fixture is there
  // before the panel and outlives it.
  ShxFontsFixture shx;
  TPlatine p;
};

// Rows where two pictures differ, for the failure message.
std::string DifferingRows(const QImage& a, const QImage& b) {
  std::string rows;
  // Stops after about 80 characters to keep the message short; the break below lists each row
  // once, however many of its pixels differ.
  for (int y = 0; y < a.height() && rows.size() < 80; ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        rows += std::to_string(y) + " ";
        break;
      }
  return rows;
}

TEST(BandSplit, BandsCoverEveryRowOnceInOrder) {
  struct Case {
    int height, bands;
    // Left-over rows go to the first bands: 10 rows in 3 bands give 4, 3, 3. Two rows for 8 bands
    // give two bands rather than empty ones, a request for 0 bands counts as one, and no rows give
    // no bands.
    std::vector<int> heights;
  } cases[] = {{10, 3, {4, 3, 3}}, {9, 3, {3, 3, 3}}, {2, 8, {1, 1}}, {7, 1, {7}}, {5, 0, {5}}, {0, 4, {}}};
  for (const Case& c : cases) {
    const std::vector<QRect> bands = SplitIntoBands(13, c.height, c.bands);
    std::vector<int> heights;
    int top = 0;
    for (const QRect& b : bands) {
      // Each band has to start where the one before ended, so heights 4, 3, 3 mean tops 0, 4, 7,
      // with no gap or overlap.
      EXPECT_EQ(b.top(), top) << c.height << "/" << c.bands;
      EXPECT_EQ(b.left(), 0);
      EXPECT_EQ(b.width(), 13);
      heights.push_back(b.height());
      top += b.height();
    }
    EXPECT_EQ(heights, c.heights) << c.height << "/" << c.bands;
  }
}

TEST(BandPaint, ThreadsPaintTheSamePixelsAsOnePaint) {
  EnsureApp();
  VariedPanel v;
  // Eighteen objects are added in any case, the four holes counted singly and the group as one.
  // The scale is the nineteenth and is left out when its Update fails, which would quietly weaken
  // the comparison.
  ASSERT_EQ(v.p.Bauteile.size(), 19u) << "the scale was made";
  // A second resolution rounds the coordinates differently and moves the band edges to other
  // places on the objects.
  for (double dpi : {150.0, 97.0}) {
    const QImage one = v.Paint(1, dpi);
    ASSERT_FALSE(one.isNull());
    for (int threads : {2, 3, 5, 8}) {
      const QImage banded = v.Paint(threads, dpi);
      EXPECT_TRUE(banded == one) << threads << " threads at " << dpi << " dpi, rows " << DifferingRows(banded, one);
    }
  }
}

// Each band on its own paints its rows as the whole picture has them, and
// nothing outside them: bands painted at once never write into each other.
TEST(BandPaint, EveryBandPaintsItsOwnRowsOnly) {
  EnsureApp();
  VariedPanel v;
  const QImage whole = v.Paint(1);
  const TPlatine::TPictureFrame f = v.p.PictureFrame(true, false, 150);
  for (const QRect& band : SplitIntoBands(f.Width, f.Height, 5)) {
    QImage img(f.Width, f.Height, QImage::Format_RGB32);
    img.fill(kUntouched);
    {
      // The canvas lives only in this block, so it is gone before the image's pixels are read.
      QtCanvas c(img);
      c.LimitToBand(band);
      v.p.PaintPicture(c, f, false, true);
    }
    int outside = 0, wrong = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        // Each comparison adds 0 or 1. Inside the band a pixel must match the whole picture;
        // outside it must still have the fill colour, which works only as long as the panel never
        // paints that colour.
        if (band.contains(x, y)) wrong += img.pixel(x, y) != whole.pixel(x, y);
        else outside += img.pixel(x, y) != kUntouched;
      }
    EXPECT_EQ(wrong, 0) << "band at row " << band.top();
    EXPECT_EQ(outside, 0) << "band at row " << band.top();
  }
}

TEST(BandPaint, AFailingBandIsReportedAfterAllThreadsStopped) {
  EnsureApp();
  QImage img(40, 64, QImage::Format_RGB32);
  img.fill(Qt::white);
  std::atomic<int> painted{0};
  EXPECT_THROW(PaintInBands(img, 4,
                            [&](QtCanvas& c) {
                              // Counted before the throw, so the failing band counts too and the
                              // total is at least 1. How many others get to run depends on the
                              // threads' timing, so no exact number is expected; the counter is
                              // atomic because the bands share it.
                              ++painted;
                              // Only the topmost band starts at row 0, so exactly one band fails.
                              if (c.ClipRect().Top == 0) throw std::runtime_error("band");
                            }),
               std::runtime_error);
  EXPECT_GE(painted.load(), 1);
}

}  // namespace
