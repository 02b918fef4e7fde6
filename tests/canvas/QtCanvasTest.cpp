// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cmath>
#include <functional>
#include <memory>

#include "shell/canvas/QtCanvas.h"

namespace {

// Checks the Qt canvas by painting into small images and reading the pixels back, for pen modes,
// widths, joins, fills, gradients, clipping, text and pictures. The application object set up here
// exists before the tests run, as Qt's font and painting code needs it. Tests that draw mostly put
// the canvas in an inner block, so that painting has ended before the image is examined. Expected
// positions follow from the mapping: identity by default, or 5000 logical units onto a chosen
// number of pixels.
class QtApp : public ::testing::Environment {
 public:
  void SetUp() override {
    // The offscreen platform lets the tests run without a display; a platform already set in the
    // environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // If an application already exists, app_ stays null and TearDown destroys nothing.
    if (!QGuiApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  // Gone before static destruction starts: Qt's own statics must outlive it.
  void TearDown() override { app_.reset(); }
 private:
  // QGuiApplication keeps references to argc and argv for its whole life, so they are members,
  // declared ahead of app_ so that they are destroyed after it.
  int argc_ = 1;
  char name_[16] = "test_canvas";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};
// Registration happens during static initialisation, before the tests start, and GoogleTest takes
// ownership of the pointer. The variable exists so that the call runs.
const auto* kApp = ::testing::AddGlobalTestEnvironment(new QtApp);

// The panel's view mapping: 5000 x 5000 logical units onto `pixels` pixels.
void ZoomMapping(Canvas& c, int pixels) {
  // This mode lets the extents set the scale: with 1000 pixels, five logical units make one pixel.
  c.SetMapMode(TMapMode::Anisotropic);
  c.SetWindowExt(5000, 5000);
  c.SetViewportExt(pixels, pixels);
}

// A background where every pixel differs from its neighbours, so a figure
// that restores only roughly is caught.
QImage Noise(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  unsigned s = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The upper bits are used because the low bits of such a generator repeat quickly. The seed
      // is fixed, so every call with the same size gives the same picture.
      s = s * 1103515245u + 12345u;
      img.setPixel(x, y, 0xFF000000u | (s >> 8));
    }
  return img;
}

QImage White(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// Counting along a column gives the thickness of a horizontal line that crosses it; CountRow does
// the same for vertical lines.
int CountColumn(const QImage& img, int x, QRgb c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y) n += img.pixel(x, y) == c;
  return n;
}

int CountRow(const QImage& img, int y, QRgb c) {
  int n = 0;
  for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == c;
  return n;
}

// Bounding box of the pixels that differ from white.
QRect InkBox(const QImage& img) {
  // The box starts null and grows by one-pixel rectangles, so a blank image yields an empty box.
  // QRect's right and bottom are the last inked pixels, not one past them.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
  return box;
}

// An RGB32 image reports its pixels as opaque, so black carries a full alpha byte.
const QRgb kBlack = 0xFF000000u;

}  // namespace

// Applying the same XOR twice gives the old value back: 0x12 ^ 0xC0 is 0xD2, and 0xD2 ^ 0xC0 is
// 0x12 again; the inverted form cancels likewise. This holds only if both passes touch the same
// pixels and blend nothing, so smoothing or unsteady rounding would fail here.
TEST(QtCanvas, XorAndNotXorDrawnTwiceRestoreEveryPixel) {
  using Draw = std::function<void(Canvas&)>;
  const TPoint poly[] = {{200, 300}, {4000, 600}, {2500, 4500}, {700, 3000}, {3900, 2000}};
  const TPoint polys[] = {{100, 100}, {2000, 100}, {2000, 2000}, {600, 600}, {1400, 600}, {1400, 1400}};
  // Splits the six points above into two triangles, the second lying within the first.
  const int counts[] = {3, 3};
  struct Figure { const char* name; Draw draw; } figures[] = {
      {"lines", [](Canvas& c) { c.MoveTo(100, 100); c.LineTo(4500, 900); c.LineTo(4400, 4600); c.LineTo(100, 100); }},
      {"polyline", [&](Canvas& c) { c.Polyline(poly, 5); }},
      {"polygon", [&](Canvas& c) { c.Brush.Style = bsSolid; c.Polygon(poly, 5); }},
      {"polypolygon hatched", [&](Canvas& c) { c.Brush.Style = bsDiagCross; c.PolyPolygon(polys, counts, 2); }},
      {"ellipse", [](Canvas& c) { c.Brush.Style = bsClear; c.Ellipse(300, 400, 4700, 3900); }},
      {"filled ellipse", [](Canvas& c) { c.Brush.Style = bsSolid; c.Ellipse(300, 400, 4700, 3900); }},
      {"rectangle", [](Canvas& c) { c.Brush.Style = bsSolid; c.Rectangle(250, 350, 4100, 2950); }},
      {"pie", [](Canvas& c) { c.Brush.Style = bsHorizontal; c.Pie(500, 500, 4500, 4500, 4500, 2500, 2500, 500); }},
      {"arc", [](Canvas& c) { c.Arc(500, 500, 4500, 4000, 500, 2500, 4500, 2500); }},
  };
  const QImage original = Noise(220, 220);
  for (TPenMode mode : {TPenMode::Xor, TPenMode::NotXor})
    for (int width : {0, 50, 250})
      for (const Figure& f : figures) {
        QImage img = original;
        // Each pass builds a fresh canvas, so the second starts from default state and painting
        // has ended before the comparison.
        auto pass = [&] {
          QtCanvas c(img);
          ZoomMapping(c, 220);  // widths 1, 2 and 11 px
          c.Pen.Mode = mode;
          c.Pen.Width = width;
          c.Pen.Color = 0x3FC0C0;
          c.Brush.Color = RGB(200, 30, 90);
          f.draw(c);
        };
        pass();
        // Without this check, a figure that draws nothing would pass the restore test below.
        EXPECT_NE(img, original) << f.name << " drew nothing";
        pass();
        EXPECT_EQ(img, original) << f.name << " width " << width << " mode " << int(mode);
      }
}

TEST(QtCanvas, XorLineChainsLightEveryOutlinePixelOnce) {
  // A rubber-band frame drawn with LineTo in both directions of travel.
  const TPoint corners[] = {{10, 10}, {40, 10}, {40, 41}, {10, 41}, {10, 10}};
  for (bool reverse : {false, true}) {
    QImage img = White(60, 60);
    {
      QtCanvas c(img);
      c.Pen.Mode = TPenMode::Xor;
      c.Pen.Color = clWhite;
      // Backwards, the walk starts at index 4 and steps down to 0; the first and last corners are
      // equal, so both directions close the frame.
      int first = reverse ? 4 : 0, step = reverse ? -1 : 1;
      c.MoveTo(corners[first].X, corners[first].Y);
      for (int i = 1; i < 5; ++i) c.LineTo(corners[first + i * step].X, corners[first + i * step].Y);
      c.MoveTo(5, 50);
      c.LineTo(55, 57);  // a slanted line: 50 pixels, its end left out
    }
    int black = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) black += img.pixel(x, y) == kBlack;
    // Each segment leaves out its end pixel, which the next one lights as its start. The frame
    // thus has sides of 30, 31, 30 and 31 pixels, 122 in all, plus 50 for the slanted line. A
    // corner drawn twice would turn white again and lower the count.
    EXPECT_EQ(black, 2 * 30 + 2 * 31 + 50) << reverse;
    for (TPoint p : corners) EXPECT_EQ(img.pixel(p.X, p.Y), kBlack) << p.X << "," << p.Y;
    EXPECT_EQ(img.pixel(5, 50), kBlack);
    EXPECT_NE(img.pixel(55, 57), kBlack);
  }
}

TEST(QtCanvas, PenWidthScalesWithZoom) {
  struct Case { int pixels, width, expected; } cases[] = {
      {100, 0, 1}, {500, 0, 1}, {1000, 0, 1}, {5000, 0, 1},  // width 0: one pixel at every zoom
      {100, 50, 1}, {1000, 50, 10}, {250, 200, 10},
  };
  for (auto k : cases) {
    QImage img = White(200, 200);
    {
      QtCanvas c(img);
      ZoomMapping(c, k.pixels);
      c.Pen.Width = k.width;
      // Turns pixel positions into logical ones, so the cross sits at the same place at every
      // zoom: at 1000 pixels, pixel 100 is logical 500. The divisions are exact for the zooms
      // listed.
      int at = 100 * 5000 / k.pixels, from = 20 * 5000 / k.pixels, to = 180 * 5000 / k.pixels;
      c.MoveTo(from, at);
      c.LineTo(to, at);  // horizontal through row 100
      c.MoveTo(at, from);
      c.LineTo(at, to);  // vertical through column 100
    }
    // Column 50 and row 150 cross one line each, well away from the crossing at 100 and from the
    // line ends. A width of 50 at 1000 pixels gives 50 * 1000 / 5000 = 10.
    EXPECT_EQ(CountColumn(img, 50, kBlack), k.expected) << k.pixels << " px, width " << k.width;
    EXPECT_EQ(CountRow(img, 150, kBlack), k.expected) << k.pixels << " px, width " << k.width;
  }
}

// Dense curves stroke with cheaper joins; a real corner of a wide pen must
// still come out round, with the outer corner of the miter square left blank.
TEST(QtCanvas, WidePenCornersStayRound) {
  QImage img = White(200, 200);
  {
    QtCanvas c(img);
    c.Pen.Width = 30;  // identity mapping: 30 px
    const TPoint pts[] = {{40, 100}, {100, 100}, {100, 40}};
    c.Polyline(pts, 3);
  }
  // The pen reaches 15 pixels around the corner at (100, 100). (108, 108) is about 11.3 away and
  // just past the bevel line x + y = 215, while (113, 113) is about 18.4 away and would be inked
  // only by a miter.
  EXPECT_EQ(img.pixel(112, 100), kBlack);   // inside the pen beyond the corner
  EXPECT_EQ(img.pixel(100, 112), kBlack);
  EXPECT_EQ(img.pixel(113, 113), qRgb(255, 255, 255));  // miter tip, outside the round join
  EXPECT_EQ(img.pixel(108, 108), kBlack);   // inside the round join, outside a bevel
}

TEST(QtCanvas, RectangleCoversLeftToRightMinusOne) {
  for (TPenStyle pen : {TPenStyle::Solid, TPenStyle::Clear})
    for (TBrushStyle brush : {bsSolid, bsClear}) {
      // With neither outline nor fill there is no ink to measure.
      if (pen == TPenStyle::Clear && brush == bsClear) continue;
      QImage img = White(60, 60);
      {
        QtCanvas c(img);
        c.Pen.Style = pen;
        c.Brush.Style = brush;
        c.Brush.Color = clRed;
        c.Rectangle(10, 20, 30, 45);
      }
      // Right and bottom are exclusive: 10 to 30 inks columns 10 to 29. The box must be the same
      // with or without an outline, so a clear pen must not shrink the fill.
      EXPECT_EQ(InkBox(img), QRect(QPoint(10, 20), QPoint(29, 44))) << int(pen) << " " << int(brush);
      if (pen == TPenStyle::Solid && brush == bsSolid) {
        EXPECT_EQ(img.pixel(10, 30), kBlack);
        EXPECT_EQ(img.pixel(29, 30), kBlack);
        EXPECT_EQ(img.pixel(11, 30), 0xFFFF0000u);
      }
    }
  QImage img = White(60, 60);
  {
    QtCanvas c(img);
    c.Brush.Color = clBlue;
    c.FillRect({5, 6, 15, 9});
  }
  EXPECT_EQ(InkBox(img), QRect(QPoint(5, 6), QPoint(14, 8)));
}

TEST(QtCanvas, HatchBrushesLeaveBackgroundBetweenLines) {
  TBrushStyle hatches[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
  std::vector<QImage> seen;
  for (TBrushStyle h : hatches) {
    QImage img = White(64, 64);
    {
      QtCanvas c(img);
      c.Pen.Style = TPenStyle::Clear;
      c.Brush.Style = h;
      c.Brush.Color = clBlue;
      c.FillRect({0, 0, 64, 64});
    }
    int blue = 0, white = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        blue += img.pixel(x, y) == 0xFF0000FFu;
        white += img.pixel(x, y) == 0xFFFFFFFFu;
      }
    EXPECT_GT(blue, 64) << int(h);
    EXPECT_GT(white, 64 * 64 / 2) << int(h);
    // Every pixel is either pure blue or pure white, so the hatch lines are not smoothed and the
    // background is not painted over.
    EXPECT_EQ(blue + white, 64 * 64) << int(h);
    // Each hatch is compared with all earlier ones, so two styles that fall back to the same
    // pattern are noticed.
    for (const QImage& other : seen) EXPECT_NE(img, other) << int(h);
    seen.push_back(img);
  }
}

TEST(QtCanvas, GradientFillRectPutsTheColoursAtTheRightCorners) {
  const TColor a = RGB(250, 10, 0), b = RGB(0, 40, 240);
  // QRgb and TColor order their bytes differently, so channels are compared one by one. The
  // tolerance of 3 allows for a corner pixel lying slightly inside the gradient.
  auto near = [](QRgb p, TColor want) {
    return std::abs(qRed(p) - GetRValue(want)) <= 3 && std::abs(qGreen(p) - GetGValue(want)) <= 3 &&
           std::abs(qBlue(p) - GetBValue(want)) <= 3;
  };
  // Along a diagonal gradient the two corners off its axis lie halfway, hence the mixed colour
  // there.
  struct Case { TFarbStil stil; TColor topLeft, topRight, bottomLeft, bottomRight; } cases[] = {
      {fsHVerlauf, a, b, a, b},
      {fsVVerlauf, a, a, b, b},
      {fsDiagonal1, a, MixColor(a, b), MixColor(a, b), b},
      {fsDiagonal2, MixColor(a, b), a, b, MixColor(a, b)},
  };
  for (auto k : cases) {
    QImage img = White(240, 200);
    bool ok;
    {
      QtCanvas c(img);
      ZoomMapping(c, 1000);
      ok = GradientFillRect(c, {100, 150, 1100, 850}, a, k.stil, b);  // pixels (20,30)-(220,170)
    }
    ASSERT_TRUE(ok);
    EXPECT_TRUE(near(img.pixel(20, 30), k.topLeft)) << int(k.stil);
    EXPECT_TRUE(near(img.pixel(219, 30), k.topRight)) << int(k.stil);
    EXPECT_TRUE(near(img.pixel(20, 169), k.bottomLeft)) << int(k.stil);
    EXPECT_TRUE(near(img.pixel(219, 169), k.bottomRight)) << int(k.stil);
    EXPECT_EQ(InkBox(img), QRect(QPoint(20, 30), QPoint(219, 169))) << int(k.stil);
  }
}

TEST(QtCanvas, ClipRegionRestrictsDrawing) {
  QImage img = White(100, 100);
  {
    QtCanvas c(img);
    ZoomMapping(c, 500);  // 10 logical units per pixel
    EXPECT_EQ(c.ClipRect(), (TRect{0, 0, 1000, 1000}));
    // The region is given in device pixels, while ClipRect answers in logical units. The union's
    // bounds of 10 to 90 by 10 to 80 pixels therefore read back as 100 to 900 by 100 to 800.
    Region clip = Region::FromRect({10, 10, 30, 30});
    clip.CombineOr(Region::FromEllipse({50, 50, 90, 80}));
    c.SelectClipRegion(&clip);
    EXPECT_EQ(c.ClipRect(), (TRect{100, 100, 900, 800}));
    c.Brush.Color = clBlack;
    c.Pen.Style = TPenStyle::Clear;
    c.Rectangle(0, 0, 1000, 1000);
    // The region's own hit test serves as the reference for every pixel, including the rim of the
    // ellipse and the gap between the two parts.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        ASSERT_EQ(img.pixel(x, y) == kBlack, clip.Contains(x, y)) << x << "," << y;
    Region wide = Region::FromRect({-500, 20, 5000, 60});  // reaches far beyond the image
    c.SelectClipRegion(&wide);
    EXPECT_EQ(c.ClipRect(), (TRect{0, 200, 1000, 600}));
    c.SelectClipRegion(nullptr);
    c.Rectangle(0, 0, 50, 50);  // pixels 0..4, outside the old clip
  }
  EXPECT_EQ(img.pixel(2, 2), kBlack);
}

// A black polygon without outline on a white image.
static QImage FilledPolygon(const TPoint* pts, int n, bool winding, int size) {
  QImage img = White(size, size);
  {
    QtCanvas c(img);
    // With no outline, the lit pixels are those of the fill rule alone and can be compared with a
    // region.
    c.Pen.Style = TPenStyle::Clear;
    c.Brush.Color = clBlack;
    c.PolyFillWinding = winding;
    c.Polygon(pts, n);
  }
  return img;
}

TEST(QtCanvas, PolygonFillAgreesWithRegionHitTests) {
  const TPoint odd[] = {{30, 43}, {81, 52}, {55, 59}, {79, 90}, {47, 75}, {61, 63}, {31, 80}};
  for (bool winding : {false, true}) {
    QImage img = FilledPolygon(odd, 7, winding, 120);
    Region r = Region::FromPolygon(odd, 7, winding ? Region::Fill::Winding : Region::Fill::Alternate);
    int mismatches = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) mismatches += (img.pixel(x, y) == kBlack) != r.Contains(x, y);
    EXPECT_EQ(mismatches, 0) << (winding ? "winding" : "alternate");
  }
  // The pentagram's centre is filled only with winding fill.
  const TPoint star[] = {{50, 10}, {74, 82}, {12, 37}, {88, 37}, {26, 82}};
  for (bool winding : {false, true}) {
    QImage img = FilledPolygon(star, 5, winding, 100);
    EXPECT_EQ(img.pixel(50, 50) == kBlack, winding);
    EXPECT_EQ(img.pixel(50, 20), kBlack);
  }
}

TEST(QtCanvas, PieRunsCounterClockwiseFromStartToEnd) {
  QImage img = White(100, 100);
  {
    QtCanvas c(img);
    c.Brush.Color = clBlack;
    c.Pie(10, 10, 90, 90, 90, 50, 50, 10);  // from the right ray to the up ray
  }
  EXPECT_EQ(img.pixel(70, 30), kBlack);          // upper right quadrant
  EXPECT_NE(img.pixel(30, 30), kBlack);          // upper left
  EXPECT_NE(img.pixel(70, 70), kBlack);          // lower right
  EXPECT_NE(img.pixel(30, 70), kBlack);          // lower left

  QImage chord = White(100, 100);
  {
    QtCanvas c(chord);
    c.Brush.Color = clBlack;
    c.Chord(10, 10, 90, 90, 50, 10, 90, 50);  // from up round the left and bottom to right
  }
  // The chord joins (90, 50) and (50, 10), the line x - y = 40. (75, 25) is inside the circle but
  // beyond that line, so it stays blank.
  EXPECT_NE(chord.pixel(75, 25), kBlack);
  EXPECT_EQ(chord.pixel(30, 70), kBlack);
}

TEST(QtCanvas, TextUsesCellHeightStylesAndEscapement) {
  QImage img = White(300, 300);
  {
    QtCanvas c(img);
    ZoomMapping(c, 1000);  // 5 logical units per pixel
    c.Font.Name = "ARIAL";
    c.Font.Height = 200;   // 40 px cell
    EXPECT_NEAR(c.TextHeight("Hg"), 200, 10);
    // The plain width is the yardstick for two checks: W must be far wider than r, which shows a
    // proportional face, and bold must be wider than plain.
    int normal = c.TextWidth("rrrr");
    EXPECT_GT(c.TextWidth("WWWW"), normal * 2);
    c.Font.Style = fsBold;
    EXPECT_GT(c.TextWidth("rrrr"), normal);
    c.Font.Style = 0;
    // Escapement counts tenths of a degree anticlockwise, so 900 is a quarter turn.
    c.Font.Escapement = 900;  // reads upward
    c.TextOut(500, 1400, "HHHHH");
  }
  QRect ink = InkBox(img);
  ASSERT_FALSE(ink.isEmpty());
  // The reference point (500, 1400) is pixel (100, 280). Five letters in a row make the ink much
  // longer than it is high, so after the turn its height dominates.
  EXPECT_GT(ink.height(), 2 * ink.width());
  EXPECT_LE(ink.bottom(), 280);  // rises from the reference point at y 280
  EXPECT_GE(ink.left(), 100);    // the cell top is on the left when turned upward
}

TEST(QtCanvas, PicturesAreStretchedAndTransferredToParallelograms) {
  TBitmap bmp;
  bmp.Width = 2;
  bmp.Height = 2;
  bmp.Pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};  // red green / blue yellow
  QImage img = White(100, 100);
  {
    QtCanvas c(img);
    c.StretchDraw({10, 10, 50, 50}, bmp);
    // The three points take the picture's top-left, top-right and bottom-left corners. The fourth
    // follows as (60, 60) + (90, 90) - (60, 90) = (90, 60).
    const TPoint quarterTurn[] = {{60, 90}, {60, 60}, {90, 90}};  // the top edge runs upward
    c.PlgBlt(quarterTurn, bmp);
  }
  EXPECT_EQ(img.pixel(15, 15), 0xFFFF0000u);
  EXPECT_EQ(img.pixel(45, 15), 0xFF00FF00u);
  EXPECT_EQ(img.pixel(15, 45), 0xFF0000FFu);
  EXPECT_EQ(img.pixel(45, 45), 0xFFFFFF00u);
  EXPECT_EQ(img.pixel(50, 30), 0xFFFFFFFFu);
  EXPECT_EQ(img.pixel(65, 85), 0xFFFF0000u);  // top-left corner of the picture at (60, 90)
  EXPECT_EQ(img.pixel(65, 65), 0xFF00FF00u);
  EXPECT_EQ(img.pixel(85, 85), 0xFF0000FFu);

  EXPECT_EQ(FromQImage(ToQImage(bmp)).Pixels, bmp.Pixels);
  // Sixteen pixels are declared but three are given; the conversion must answer with a null image.
  TBitmap broken{4, 4, {1, 2, 3}};
  EXPECT_TRUE(ToQImage(broken).isNull());
  EXPECT_EQ(FromQColor(ToQColor(RGB(1, 2, 3))), RGB(1, 2, 3));
  // TColor reads as blue, green, red from the high byte down, so 0x3FC0C0 has blue 0x3F.
  EXPECT_EQ(ToQColor(0x3FC0C0), QColor(0xC0, 0xC0, 0x3F));
}

TEST(QtCanvas, DeviceCapsAndNonRasterDevices) {
  QImage img = White(300, 200);
  img.setDotsPerMeterX(11811);  // 300 dpi
  img.setDotsPerMeterY(11811);
  {
    QtCanvas c(img);
    TDeviceCaps caps = c.DeviceCaps();
    EXPECT_EQ(caps.HorzRes, 300);
    EXPECT_EQ(caps.VertRes, 200);
    // 11811 dots a metre times 0.0254 is 299.999, rounded to 300 dpi; 300 pixels at that density
    // are 25.4 mm, reported as 25.
    EXPECT_EQ(caps.LogPixelsX, 300);
    EXPECT_EQ(caps.HorzSizeMm, 25);
    EXPECT_TRUE(c.SupportsRasterOps());
  }
  // A PDF (as a printer would be) has no raster ops: XOR pens draw as copy.
  QBuffer buf;
  // The buffer is opened before the PDF writer uses it, and is declared first so that it outlives
  // the writer.
  buf.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buf);
  {
    QtCanvas c(pdf);
    EXPECT_FALSE(c.SupportsRasterOps());
    EXPECT_GT(c.DeviceCaps().HorzRes, 0);
    c.Pen.Mode = TPenMode::Xor;
    c.Rectangle(10, 10, 200, 200);
    TTriVertex v[3] = {{0, 0, 0xFF00, 0, 0, 0}, {100, 0, 0, 0xFF00, 0, 0}, {0, 100, 0, 0, 0xFF00, 0}};
    const int tri[1][3] = {{0, 1, 2}};
    EXPECT_TRUE(c.GradientFillTriangles(v, 3, tri, 1));
    // Index 7 points past the three vertices; the call must refuse it and return false.
    const int bad[1][3] = {{0, 1, 7}};
    EXPECT_FALSE(c.GradientFillTriangles(v, 3, bad, 1));
  }
  EXPECT_GT(buf.size(), 0);
}
