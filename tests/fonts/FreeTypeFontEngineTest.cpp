// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "fonts/FreeTypeFontEngine.h"

namespace {

TFont Arial(std::int32_t height, TFontStyles style = 0) {
  TFont f;
  f.Name = "ARIAL";
  f.Height = height;
  f.Style = style;
  return f;
}

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

TEST(FreeTypeFontEngine, ArialResolvesToLiberationSans) {
  FreeTypeFontEngine e;
  EXPECT_EQ(FileName(e.ResolveFontFile("ARIAL")), "LiberationSans-Regular.ttf");
  EXPECT_EQ(FileName(e.ResolveFontFile("arial", fsBold)), "LiberationSans-Bold.ttf");
  EXPECT_EQ(FileName(e.ResolveFontFile("Arial", fsBold | fsItalic)), "LiberationSans-BoldItalic.ttf");
}

TEST(FreeTypeFontEngine, UnknownFamilyFallsBackToASansFont) {
  FreeTypeFontEngine e;
  const std::string file = e.ResolveFontFile("No Such Font 4711");
  ASSERT_FALSE(file.empty());
  TFont f = Arial(200);
  f.Name = "No Such Font 4711";
  EXPECT_GT(e.CharWidth(f, U'W'), 0);
  EXPECT_EQ(e.GlyphOutline(f, U'O').Contours.size(), 2u);
}

TEST(FreeTypeFontEngine, CellHeightIsAscentPlusDescent) {
  FreeTypeFontEngine e;
  for (std::int32_t h : {50, 200, 1000, 3333}) {
    const TFontMetrics m = e.Metrics(Arial(h));
    EXPECT_EQ(m.Height, h);
    EXPECT_EQ(m.Ascent + m.Descent, h);
    // Liberation Sans: ascent 1854, descent 434 of 2048 units.
    EXPECT_NEAR(m.Ascent, h * 1854.0 / 2288, 0.5) << h;
    EXPECT_GT(m.InternalLeading, 0);
    EXPECT_GT(m.AveCharWidth, 0);
  }
  // A negative height is the em size.
  EXPECT_EQ(e.Metrics(Arial(-2048)).Height, 2288);
  EXPECT_EQ(e.Metrics(Arial(0)).Height, 0);
}

TEST(FreeTypeFontEngine, WidthsGrowWithHeightAndStyle) {
  FreeTypeFontEngine e;
  std::int32_t last = 0;
  for (std::int32_t h : {20, 50, 200, 800}) {
    const std::int32_t w = e.TextWidth(Arial(h), "Frontplatte");
    EXPECT_GT(w, last) << h;
    last = w;
  }
  // Whole units per character, no kerning: the text is the sum of its characters.
  const TFont f = Arial(137);
  EXPECT_EQ(e.TextWidth(f, "AVAV"), 2 * (e.CharWidth(f, U'A') + e.CharWidth(f, U'V')));
  EXPECT_GT(e.TextWidth(Arial(200, fsBold), "Frontplatte"), e.TextWidth(Arial(200), "Frontplatte"));
  EXPECT_EQ(e.TextWidth(f, "\xC3\xA4"), e.CharWidth(f, U'\u00E4'));  // UTF-8 in, one character
}

TEST(FreeTypeFontEngine, OutlinesInTheNativeRecordForm) {
  FreeTypeFontEngine e;
  const TFont f = Arial(2288);  // scale 1: font units
  const TGlyphOutline o = e.GlyphOutline(f, U'O');
  ASSERT_EQ(o.Contours.size(), 2u);
  for (const TGlyphContour& c : o.Contours) {
    ASSERT_FALSE(c.Curves.empty());
    bool quadratic = false;
    for (const TGlyphCurve& curve : c.Curves) {
      ASSERT_FALSE(curve.Points.empty());
      quadratic = quadratic || curve.Kind == TGlyphCurveKind::QSpline;
    }
    EXPECT_TRUE(quadratic);
  }
  EXPECT_NEAR(o.Advance, e.CharWidth(f, U'O'), 0.5);
  // "I" is one rectangle: one line record of three points (the fourth side is implied).
  const TGlyphOutline i = e.GlyphOutline(f, U'I');
  ASSERT_EQ(i.Contours.size(), 1u);
  ASSERT_EQ(i.Contours[0].Curves.size(), 1u);
  EXPECT_EQ(i.Contours[0].Curves[0].Kind, TGlyphCurveKind::Line);
  EXPECT_EQ(i.Contours[0].Curves[0].Points.size(), 3u);
  // y is upward from the baseline: the bar stands between 0 and the cap height.
  double top = 0, bottom = 1e9;
  for (const auto& p : i.Contours[0].Curves[0].Points) {
    top = std::max(top, p.Y);
    bottom = std::min(bottom, p.Y);
  }
  top = std::max(top, i.Contours[0].Start.Y);
  bottom = std::min(bottom, i.Contours[0].Start.Y);
  EXPECT_EQ(bottom, 0);
  EXPECT_GT(top, 1000);
  EXPECT_TRUE(e.GlyphOutline(f, U' ').Contours.empty());
}

TEST(FreeTypeFontEngine, TextOutlineIsLaidOutYDown) {
  FreeTypeFontEngine e;
  const TFont f = Arial(200);
  const TPolyPolygon o = e.TextOutline(f, "OI", {1000, 500});
  ASSERT_EQ(o.size(), 3u);
  const std::int32_t wO = e.CharWidth(f, U'O');
  for (const auto& poly : o) {
    ASSERT_GE(poly.size(), 3u);
    EXPECT_FALSE(poly.front() == poly.back());
    for (const TPoint& p : poly) {
      EXPECT_LE(p.Y, 500 + 5);          // above the baseline (y down)
      EXPECT_GE(p.Y, 500 - 200);
      EXPECT_GE(p.X, 1000);
      EXPECT_LE(p.X, 1000 + wO + e.CharWidth(f, U'I'));
    }
  }
  // The "I" comes after the advance of the "O".
  EXPECT_GE(std::min_element(o[2].begin(), o[2].end(), [](TPoint a, TPoint b) { return a.X < b.X; })->X,
            1000 + wO);
  // A finer step gives more points on curves; a nonsensical step does not hang.
  EXPECT_GT(e.TextOutline(f, "O", {}, 0.05)[0].size(), e.TextOutline(f, "O", {}, 0.3)[0].size());
  EXPECT_EQ(e.TextOutline(f, "O", {}, 0).size(), 2u);
}

TEST(FreeTypeFontEngine, MissingStylesAreMadeUp) {
  FreeTypeFontEngine e;
  const std::string family = "DejaVu Math TeX Gyre";  // installed in one upright regular face only
  const std::string regularFile = e.ResolveFontFile(family);
  if (e.ResolveFontFile(family, fsItalic) != regularFile || regularFile.find("Math") == std::string::npos)
    GTEST_SKIP() << "the single-face family is not installed";
  TFont upright = Arial(2288), slanted = Arial(2288, fsItalic), bold = Arial(2288, fsBold);
  upright.Name = slanted.Name = bold.Name = family;
  const auto a = e.GlyphOutline(upright, U'I'), b = e.GlyphOutline(slanted, U'I');
  ASSERT_FALSE(a.Contours.empty());
  ASSERT_EQ(a.Contours.size(), b.Contours.size());
  // The top of the slanted "I" leans right of the upright one.
  auto topRight = [](const TGlyphOutline& o) {
    double y = -1e9, x = 0;
    for (const auto& c : o.Contours)
      for (const auto& cv : c.Curves)
        for (const auto& p : cv.Points)
          if (p.Y > y || (p.Y == y && p.X > x)) { y = p.Y; x = p.X; }
    return x;
  };
  EXPECT_GT(topRight(b), topRight(a) + 20);
  EXPECT_GT(e.CharWidth(bold, U'I'), e.CharWidth(upright, U'I'));
}

TEST(FreeTypeFontEngine, AppEngineCanBeReplacedForTests) {
  FontEngine& real = AppFontEngine();
  FreeTypeFontEngine other;
  SetAppFontEngineForTests(&other);
  EXPECT_EQ(&AppFontEngine(), &other);
  SetAppFontEngineForTests(nullptr);
  EXPECT_EQ(&AppFontEngine(), &real);
}

}  // namespace
