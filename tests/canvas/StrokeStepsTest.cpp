// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <random>
#include <utility>
#include <vector>

#include "foundation/Region.h"
#include "shell/canvas/QtCanvas.h"
#include "shell/canvas/StrokeSteps.h"

namespace {

std::vector<TPoint> Merged(std::vector<TPoint> d, std::vector<int>& counts) {
  MergeEqualSteps(d, counts);
  return d;
}

TEST(StrokeSteps, KeepsEndsTurnsAndUnequalStepsPerPolyline) {
  struct Case {
    std::vector<TPoint> in;
    std::vector<int> counts;
    std::vector<TPoint> out;
    std::vector<int> outCounts;
  };
  const Case cases[] = {
      // A straight run of unit steps: its two ends.
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {5}, {{0, 0}, {4, 0}}, {2}},
      // Runs of diagonal and of two-pixel steps, a turn between them.
      {{{0, 0}, {1, 1}, {2, 2}, {4, 3}, {6, 4}, {8, 5}}, {6}, {{0, 0}, {2, 2}, {8, 5}}, {3}},
      // Steps of the same direction but other lengths are not one run.
      {{{0, 0}, {1, 0}, {3, 0}, {4, 0}}, {4}, {{0, 0}, {1, 0}, {3, 0}, {4, 0}}, {4}},
      // Going back is a turn, not a run.
      {{{0, 0}, {1, 0}, {0, 0}, {-1, 0}}, {4}, {{0, 0}, {1, 0}, {-1, 0}}, {3}},
      // Runs never cross from one polyline into the next; dots and pairs stay.
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 7}},
       {3, 3, 1},
       {{0, 0}, {2, 0}, {3, 0}, {5, 0}, {7, 7}},
       {2, 2, 1}},
      // Steps near the int limits do not overflow into false runs.
      {{{-2147483647, 0}, {0, 0}, {2147483647, 0}}, {3}, {{-2147483647, 0}, {2147483647, 0}}, {2}},
      {{{-2147483647, 0}, {2147483647, 0}, {-2147483647, 0}}, {3},
       {{-2147483647, 0}, {2147483647, 0}, {-2147483647, 0}}, {3}},
  };
  for (const Case& c : cases) {
    std::vector<int> counts = c.counts;
    EXPECT_EQ(Merged(c.in, counts), c.out);
    EXPECT_EQ(counts, c.outCounts);
  }
}

TEST(StrokeSteps, KeepsTheRunsThatMeetTheWindow) {
  const TRect window{0, 0, 100, 100};
  struct Case {
    const char* what;
    std::vector<TPoint> in;
    std::vector<int> counts;
    std::vector<TPoint> out;
    std::vector<int> outCounts;
  };
  const Case cases[] = {
      {"inside: unchanged, dots too", {{10, 10}, {50, 50}, {90, 10}, {5, 5}}, {3, 1},
       {{10, 10}, {50, 50}, {90, 10}, {5, 5}}, {3, 1}},
      {"a segment crossing the window stays, though its ends lie outside", {{-50, 50}, {150, 50}}, {2},
       {{-50, 50}, {150, 50}}, {2}},
      {"out and back in: two runs, each ending with the segment that leaves",
       {{50, 50}, {50, 120}, {50, 200}, {60, 200}, {60, 120}, {60, 50}}, {6},
       {{50, 50}, {50, 120}, {60, 120}, {60, 50}}, {2, 2}},
      {"wholly outside: nothing", {{200, 200}, {300, 300}}, {1 + 1}, {}, {}},
      {"a closed loop closing inside stays whole", {{50, 50}, {50, 200}, {150, 200}, {150, 50}, {50, 50}}, {5},
       {{50, 50}, {50, 200}, {150, 200}, {150, 50}, {50, 50}}, {5}},
      {"a closed loop closing outside is cut", {{50, 200}, {150, 200}, {150, 50}, {50, 50}, {50, 200}}, {5},
       {{150, 50}, {50, 50}, {50, 200}}, {3}},
  };
  for (const Case& c : cases) {
    std::vector<TPoint> d = c.in;
    std::vector<int> counts = c.counts;
    KeepRunsNear(d, counts, window);
    EXPECT_EQ(d, c.out) << c.what;
    EXPECT_EQ(counts, c.outCounts) << c.what;
  }
}

// The Qt application for the painting below is the environment QtCanvasTest
// registers for this whole program.

// A device curve as the canvas gets it: runs of small steps that turn now and
// then, with a long jump here and there.
std::vector<TPoint> RandomCurve(std::mt19937& rng, int n, int lo = 5, int hi = 195) {
  std::uniform_int_distribution<int> step(-2, 2), run(1, 12), jump(0, 15), far(-60, 60);
  std::vector<TPoint> d{{100 + far(rng), 100 + far(rng)}};
  while (int(d.size()) < n) {
    int sx = step(rng), sy = step(rng);
    if (jump(rng) == 0) sx = far(rng) / 3, sy = far(rng) / 3;
    if (sx == 0 && sy == 0) continue;
    for (int k = run(rng); k > 0 && int(d.size()) < n; --k) {
      const TPoint b = d.back();
      if (b.X + sx < lo || b.X + sx > hi || b.Y + sy < lo || b.Y + sy > hi) break;
      d.push_back({b.X + sx, b.Y + sy});
    }
  }
  return d;
}

QImage Stroke(const std::vector<TPoint>& d, const QPen& pen, bool closed) {
  QImage img(200, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPolygonF q;
  for (const TPoint& t : d) q << QPointF(t.X + 0.5, t.Y + 0.5);
  if (closed) p.drawPolygon(q);
  else p.drawPolyline(q);
  return img;
}

// A pixel whose 4-neighbourhood holds both colours: the rim of the stroke.
bool OnRim(const QImage& img, int x, int y) {
  const QRgb c = img.pixel(x, y);
  for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
    if (img.valid(x + dx, y + dy) && img.pixel(x + dx, y + dy) != c) return true;
  return false;
}

// What the merge relies on: Qt's stroker lights the same pixels for a run of
// equal steps as for the one line from its start to its end, for the wide pens
// the canvas merges (round caps, bevel or miter joins), open and closed. The
// stroker's own rounding may move a pixel of the rim now and then, never more.
TEST(StrokeSteps, WidePenStrokesOfMergedCurvesLightTheSamePixels) {
  std::mt19937 rng(20261221);
  long merged = 0, lit = 0, moved = 0;
  for (int i = 0; i < 2000; ++i) {
    std::vector<TPoint> d = RandomCurve(rng, 20 + i % 200);
    std::vector<int> counts{int(d.size())};
    const std::vector<TPoint> m = Merged(d, counts);
    merged += long(d.size() - m.size());
    QPen pen(Qt::black);
    pen.setWidth(2 + i % 11);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(i % 2 == 0 ? Qt::BevelJoin : Qt::MiterJoin);
    const bool closed = i % 4 == 3;
    const QImage a = Stroke(d, pen, closed), b = Stroke(m, pen, closed);
    int here = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        lit += a.pixel(x, y) != qRgb(255, 255, 255);
        if (a.pixel(x, y) == b.pixel(x, y)) continue;
        ++here;
        EXPECT_TRUE(OnRim(a, x, y)) << "curve " << i << " at " << x << "," << y;
      }
    EXPECT_LE(here, 6) << "curve " << i << " pen " << pen.width();
    moved += here;
  }
  EXPECT_GT(merged, 50000);  // the curves had runs to merge
  EXPECT_LT(double(moved) / double(lit), 1e-5) << moved << " of " << lit;
}

// A picture painted in bands: each band's canvas clips to its rows, and the
// canvas strokes only the runs of a wide polyline that reach them. Inside the
// band that lights what one paint of the whole picture lights, for open,
// closed and self-crossing curves, some leaving the picture.
TEST(StrokeSteps, CanvasBandsLightWhatTheWholePaintLightsInThem) {
  std::mt19937 rng(7);
  auto paint = [](QImage& img, const std::vector<TPoint>& d, const std::vector<int>& counts, int width,
                  const TRect* band) {
    QtCanvas c(img);
    if (band) {
      const Region clip = Region::FromRect(*band);
      c.SelectClipRegion(&clip);
    }
    c.Pen = TPen{clBlack, width, TPenStyle::Solid, TPenMode::Copy};
    c.Brush.Style = bsClear;
    c.PolyPolyline(d.data(), counts.data(), int(counts.size()));
  };
  for (int i = 0; i < 300; ++i) {
    std::vector<TPoint> d;
    std::vector<int> counts;
    for (int k = 0; k < 1 + i % 3; ++k) {
      std::vector<TPoint> curve = RandomCurve(rng, 30 + (i * 7) % 300, -40, 240);
      if (k == 1) curve.push_back(curve.front());  // closed
      d.insert(d.end(), curve.begin(), curve.end());
      counts.push_back(int(curve.size()));
    }
    const int width = 2 + i % 11;
    QImage whole(200, 200, QImage::Format_RGB32);
    whole.fill(Qt::white);
    paint(whole, d, counts, width, nullptr);
    for (int top = 0; top < 200; top += 50) {
      const TRect band{0, top, 200, top + 50};
      QImage part(200, 200, QImage::Format_RGB32);
      part.fill(Qt::white);
      paint(part, d, counts, width, &band);
      for (int y = top; y < top + 50; ++y)
        for (int x = 0; x < 200; ++x)
          ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << "curve " << i << " pen " << width << " at " << x << "," << y;
    }
  }
}

}  // namespace
