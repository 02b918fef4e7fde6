// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/Region.h"

namespace {

// Independent definition of the fill rule: the pixel centre's winding number,
// counting crossings at or left of the centre.
int BruteWinding(const std::vector<TPoint>& p, double cx, double cy) {
  // Sum of signed crossings to the left of the centre: an edge running down the screen adds 1, one
  // running up takes 1 away.
  int w = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // The modulo joins the last vertex back to the first, so callers list each vertex once and
    // don't repeat the starting point.
    TPoint a = p[i], b = p[(i + 1) % p.size()];
    // A horizontal edge has no single crossing with a row of centres, and its zero height would be
    // the divisor in the formula for x below.
    if (a.Y == b.Y) continue;
    int dir = a.Y < b.Y ? 1 : -1;
    // From here a is the upper end, while dir still remembers which way the edge ran.
    if (dir < 0) std::swap(a, b);
    // The range is half-open: the upper end counts and the lower end doesn't, so a vertex shared
    // by two edges going the same way is not counted twice.
    if (cy < a.Y || cy >= b.Y) continue;
    // Linear interpolation along the edge. From (0,0) to (20,10) at cy 2.5 this is 20 * 5 / 20,
    // which puts the crossing at x 5.
    double x = a.X + double(b.X - a.X) * (2 * (cy - a.Y)) / (2.0 * (b.Y - a.Y));
    // The <= settles ties: a crossing exactly on the centre counts as left of it, so a pixel there
    // is inside at a left edge and outside at a right edge.
    if (x <= cx) w += dir;
  }
  return w;
}

// Builds the region once and compares it with BruteWinding at every pixel of the polygon's
// bounding box. The cost is the box area times the number of edges, so the figures passed in
// should stay small.
void ExpectMatchesBruteForce(const std::vector<TPoint>& p, Region::Fill fill) {
  Region r = Region::FromPolygon(p.data(), int(p.size()), fill);
  int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
  for (TPoint q : p) {
    minX = std::min(minX, q.X); maxX = std::max(maxX, q.X);
    minY = std::min(minY, q.Y); maxY = std::max(maxY, q.Y);
  }
  int mismatches = 0;
  // The scan goes two pixels beyond the box on each side, so pixels wrongly filled just outside
  // the figure are noticed too.
  for (int y = minY - 2; y <= maxY + 2; ++y)
    for (int x = minX - 2; x <= maxX + 2; ++x) {
      int w = BruteWinding(p, x + 0.5, y + 0.5);
      // Testing the lowest bit also works for negative winding numbers: -1 & 1 is 1, so a polygon
      // running the other way round gives the same parity.
      bool want = fill == Region::Fill::Winding ? w != 0 : (w & 1) != 0;
      // The first four wrong pixels are named; later ones are only counted, so a badly wrong fill
      // doesn't flood the log.
      if (r.Contains(x, y) != want && ++mismatches < 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  EXPECT_EQ(mismatches, 0);
}

// Steps 144 degrees from tip to tip, starting straight up because Y grows downwards: with centre
// (100,100) and radius 80 the first vertex is (100,20). The edges cross one another and go twice
// round the middle, which is what separates the two fill modes. Tips are rounded to whole
// coordinates.
std::vector<TPoint> Pentagram(int cx, int cy, int radius) {
  std::vector<TPoint> p;
  for (int k = 0; k < 5; ++k) {
    double a = -M_PI / 2 + k * 4 * M_PI / 5;  // every second tip of a pentagon
    p.push_back({cx + int(std::lround(radius * std::cos(a))), cy + int(std::lround(radius * std::sin(a)))});
  }
  return p;
}

}  // namespace

TEST(Region, RectMembershipIsRightBottomExclusive) {
  // Covers columns 2 to 5 and rows 3 to 7; the cases probe the corners just inside and just
  // outside these limits.
  Region r = Region::FromRect({2, 3, 6, 8});
  struct Case { int x, y; bool in; } cases[] = {
      {2, 3, true}, {5, 7, true}, {6, 3, false}, {2, 8, false}, {1, 3, false}, {2, 2, false}, {5, 8, false},
  };
  for (auto c : cases) EXPECT_EQ(r.Contains(c.x, c.y), c.in) << c.x << "," << c.y;
  EXPECT_EQ(r.Bounds(), (TRect{2, 3, 6, 8}));
  EXPECT_EQ(Region::FromRect({6, 8, 2, 3}), r);  // unordered corners are normalised
}

TEST(Region, SquarePolygonCoversTheSamePixelsAsItsRect) {
  TPoint sq[] = {{2, 3}, {6, 3}, {6, 8}, {2, 8}};
  // With whole-number edges no pixel centre lies on the outline: the right edge at 6 passes
  // between the centres 5.5 and 6.5, so column 5 is the last one filled, as for the rectangle.
  EXPECT_EQ(Region::FromPolygon(sq, 4), Region::FromRect({2, 3, 6, 8}));
  TPoint reversed[] = {{2, 8}, {6, 8}, {6, 3}, {2, 3}};
  // Reversing the vertices only turns the winding number from 1 into -1, which is still odd.
  EXPECT_EQ(Region::FromPolygon(reversed, 4, Region::Fill::Alternate), Region::FromRect({2, 3, 6, 8}));
}

TEST(Region, SelfOverlappingPolygonsDifferBetweenWindingAndAlternate) {
  std::vector<TPoint> star = Pentagram(100, 100, 80);
  Region winding = Region::FromPolygon(star.data(), 5, Region::Fill::Winding);
  Region alternate = Region::FromPolygon(star.data(), 5, Region::Fill::Alternate);
  // The centre has winding number 2: not zero, so Winding fills it, but even, so Alternate leaves
  // it out.
  EXPECT_TRUE(winding.Contains(100, 100));
  EXPECT_FALSE(alternate.Contains(100, 100));
  EXPECT_TRUE(winding.Contains(100, 30));  // in the top tip: covered once
  EXPECT_TRUE(alternate.Contains(100, 30));

  // Twice around the same square: winding number 2 everywhere inside.
  TPoint twice[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(Region::FromPolygon(twice, 8, Region::Fill::Winding), Region::FromRect({0, 0, 10, 10}));
  EXPECT_TRUE(Region::FromPolygon(twice, 8, Region::Fill::Alternate).Empty());
}

TEST(Region, PolygonFillMatchesPixelCentreRule) {
  ExpectMatchesBruteForce(Pentagram(40, 35, 30), Region::Fill::Winding);
  ExpectMatchesBruteForce(Pentagram(40, 35, 30), Region::Fill::Alternate);
  // Slanted and concave edges, negative coordinates, crossings exactly at centres.
  std::vector<TPoint> odd = {{-20, -7}, {31, 2}, {5, 9}, {29, 40}, {-3, 25}, {11, 13}, {-19, 30}};
  ExpectMatchesBruteForce(odd, Region::Fill::Winding);
  ExpectMatchesBruteForce(odd, Region::Fill::Alternate);
  std::vector<TPoint> diamond = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
  // Here the tie rule decides. At row 0 the edges cross at 9.5 and 10.5, exactly the centres of
  // pixels 9 and 10: pixel 9 has passed only the left edge and is filled, pixel 10 has passed both
  // and is not.
  ExpectMatchesBruteForce(diamond, Region::Fill::Winding);
}

TEST(Region, PolyPolygonHolesFollowTheFillMode) {
  // Outer square and an inner square in the same direction.
  TPoint pts[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
  // The first four points form one polygon and the next four another, each closed on itself; no
  // edge joins point 4 to point 5.
  int counts[] = {4, 4};
  Region alternate = Region::FromPolyPolygon(pts, counts, 2, Region::Fill::Alternate);
  Region winding = Region::FromPolyPolygon(pts, counts, 2, Region::Fill::Winding);
  // Both squares run the same way, so (15,15) has winding number 2, while (5,15) lies only in the
  // outer one and has 1.
  EXPECT_FALSE(alternate.Contains(15, 15));
  EXPECT_TRUE(winding.Contains(15, 15));
  EXPECT_TRUE(alternate.Contains(5, 15));
  // Two separate polygons with a vertical gap between them.
  TPoint apart[] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 100}, {5, 100}, {5, 105}, {0, 105}};
  Region both = Region::FromPolyPolygon(apart, counts, 2);
  EXPECT_TRUE(both.Contains(2, 2));
  EXPECT_TRUE(both.Contains(2, 102));
  // The rows from 5 to 99 lie between the two polygons and must stay empty, although both use the
  // same columns.
  EXPECT_FALSE(both.Contains(2, 50));
}

// Hit tests ask one pixel without building the region; both must agree on
// every pixel, holes, self-crossings and shared columns included.
TEST(Region, SinglePixelTestAgreesWithTheBuiltRegion) {
  std::vector<TPoint> pts = Pentagram(40, 35, 30);
  // The counts must grow in step with pts, since they alone tell where one polygon ends and the
  // next begins.
  std::vector<int> counts = {int(pts.size())};
  const std::vector<TPoint> odd = {{-20, -7}, {31, 2}, {5, 9}, {29, 40}, {-3, 25}, {11, 13}, {-19, 30}};
  pts.insert(pts.end(), odd.begin(), odd.end());
  counts.push_back(int(odd.size()));
  // This square runs the same way round as the star, so under Winding it adds to the count, and
  // only under Alternate can it cut pixels out.
  const std::vector<TPoint> hole = {{30, 30}, {50, 30}, {50, 50}, {30, 50}};
  pts.insert(pts.end(), hole.begin(), hole.end());
  counts.push_back(int(hole.size()));
  for (auto fill : {Region::Fill::Winding, Region::Fill::Alternate}) {
    const Region r = Region::FromPolyPolygon(pts.data(), counts.data(), int(counts.size()), fill);
    for (int y = -12; y < 75; ++y)
      for (int x = -25; x < 80; ++x)
        ASSERT_EQ(Region::PolyPolygonContains(pts.data(), counts.data(), int(counts.size()), fill, x, y),
                  r.Contains(x, y))
            << x << "," << y;
  }
}

TEST(Region, EllipseIsTheInscribedPixelCentres) {
  // An odd width whose centre falls on a pixel centre, a box one row high, a single pixel, and a
  // narrow upright box.
  const TRect boxes[] = {{0, 0, 37, 20}, {-5, 3, 6, 4}, {0, 0, 1, 1}, {10, 10, 12, 31}};
  for (TRect b : boxes) {
    Region e = Region::FromEllipse(b);
    double cx = (b.Left + b.Right) / 2.0, cy = (b.Top + b.Bottom) / 2.0;
    double a = (b.Right - b.Left) / 2.0, c = (b.Bottom - b.Top) / 2.0;
    // Right and Bottom are exclusive, so running up to and including them checks one pixel beyond
    // the box on every side.
    for (int y = b.Top - 1; y <= b.Bottom; ++y)
      for (int x = b.Left - 1; x <= b.Right; ++x) {
        // Scales the centre's offset by the half axes, so the ellipse becomes the unit circle. The
        // strict < leaves out a centre lying exactly on the curve.
        double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / c;
        EXPECT_EQ(e.Contains(x, y), u * u + v * v < 1) << x << "," << y;
      }
  }
  Region circle = Region::FromEllipse({0, 0, 10, 10});
  EXPECT_EQ(circle.Bounds(), (TRect{0, 0, 10, 10}));
  EXPECT_FALSE(circle.Contains(0, 0));
  // Both pixels miss the circle: (0,0) gives 0.81 + 0.81 = 1.62 and (0,1) gives 0.81 + 0.49 =
  // 1.30, neither below 1.
  EXPECT_FALSE(circle.IntersectsRect({0, 0, 1, 2}));  // inside the box, outside the ellipse
  EXPECT_TRUE(Region::FromEllipse({4, 4, 4, 9}).Empty());
}

TEST(Region, OrAndGiveCanonicalResults) {
  Region left = Region::FromRect({0, 0, 5, 5});
  // The rectangles meet at column 5 without overlapping, and the union must equal the single wide
  // one with no trace of the seam. The next line asks the same of two stacked rectangles.
  // Combining a copy keeps left unchanged for the lines after it.
  EXPECT_EQ(Region(left).CombineOr(Region::FromRect({5, 0, 10, 5})), Region::FromRect({0, 0, 10, 5}));
  EXPECT_EQ(Region(left).CombineOr(Region::FromRect({0, 5, 5, 9})), Region::FromRect({0, 0, 5, 9}));
  EXPECT_EQ(Region(left).CombineOr(left), left);

  Region a = Region::FromRect({0, 0, 10, 10});
  Region b = Region::FromRect({5, 5, 15, 15});
  Region u = Region(a).CombineOr(b);
  EXPECT_TRUE(u.Contains(1, 1));
  EXPECT_TRUE(u.Contains(14, 14));
  // Inside the bounding box of the union but in neither square, so Contains can't rely on the
  // bounds alone.
  EXPECT_FALSE(u.Contains(14, 1));
  EXPECT_EQ(u.Bounds(), (TRect{0, 0, 15, 15}));
  EXPECT_EQ(Region(a).CombineAnd(b), Region::FromRect({5, 5, 10, 10}));
  EXPECT_TRUE(Region(a).CombineAnd(Region::FromRect({20, 0, 30, 10})).Empty());

  // Or then and back with one part gives that part.
  Region ring = Region::FromEllipse({0, 0, 40, 40});
  Region part = Region::FromRect({0, 0, 20, 40});
  // The added rectangle lies in columns 50 to 59, outside part, so cutting to part must remove it
  // completely, any split of the rows it caused included.
  EXPECT_EQ(Region(ring).CombineOr(Region::FromRect({50, 0, 60, 10})).CombineAnd(part),
            Region(ring).CombineAnd(part));
}

TEST(Region, XorAndDifferenceAgreeWithThePixelsOfBoth) {
  // Two overlapping squares and a ring: each pixel of the result follows the
  // operation of the pixel's membership in both.
  const Region a = Region::FromRect({0, 0, 10, 10});
  const Region b = Region::FromRect({5, 5, 15, 15});
  // A disc 20 across with a disc 10 across removed, both centred on (8,8).
  const Region ring = Region(Region::FromEllipse({-2, -2, 18, 18})).CombineDiff(Region::FromEllipse({3, 3, 13, 13}));
  // The pair a and b appears in both orders because a difference, unlike Xor, depends on which
  // region comes first.
  for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}, std::pair{a, ring}, std::pair{ring, b}}) {
    const Region sym = Region(x).CombineXor(y), less = Region(x).CombineDiff(y);
    for (int py = -3; py < 19; ++py)
      for (int px = -3; px < 19; ++px) {
        EXPECT_EQ(sym.Contains(px, py), x.Contains(px, py) != y.Contains(px, py)) << px << "," << py;
        EXPECT_EQ(less.Contains(px, py), x.Contains(px, py) && !y.Contains(px, py)) << px << "," << py;
      }
  }
  // Canonical: the same pixels give equal regions.
  EXPECT_EQ(Region(a).CombineDiff(Region::FromRect({5, 0, 10, 10})), Region::FromRect({0, 0, 5, 10}));
  EXPECT_EQ(Region(a).CombineXor(Region::FromRect({0, 5, 10, 10})), Region::FromRect({0, 0, 10, 5}));
  EXPECT_TRUE(Region(a).CombineXor(a).Empty());
  EXPECT_EQ(Region().CombineXor(a), a);
  EXPECT_TRUE(Region().CombineDiff(a).Empty());
  EXPECT_EQ(Region(a).CombineDiff(Region()), a);
}

TEST(Region, EmptyRegionBehaviour) {
  Region e;
  EXPECT_TRUE(e.Empty());
  EXPECT_FALSE(e.Contains(0, 0));
  EXPECT_FALSE(e.IntersectsRect({-100, -100, 100, 100}));
  EXPECT_EQ(e.Bounds(), (TRect{0, 0, 0, 0}));
  Region r = Region::FromRect({1, 1, 4, 4});
  // The empty region changes nothing under Or and empties everything under And; moving it must not
  // give it any pixels either.
  EXPECT_EQ(Region(e).CombineOr(r), r);
  EXPECT_TRUE(Region(r).CombineAnd(e).Empty());
  EXPECT_TRUE(Region(e).Offset(5, 5).Empty());
  EXPECT_TRUE(Region::FromRect({3, 3, 3, 9}).Empty());
}

TEST(Region, DegeneratePolygonsAreEmpty) {
  TPoint pts[] = {{0, 0}, {10, 10}, {20, 20}, {5, 0}};
  EXPECT_TRUE(Region::FromPolygon(nullptr, 0).Empty());
  EXPECT_TRUE(Region::FromPolygon(pts, 1).Empty());
  EXPECT_TRUE(Region::FromPolygon(pts, 2).Empty());
  EXPECT_TRUE(Region::FromPolygon(pts, 3).Empty());  // collinear
  TPoint flat[] = {{0, 4}, {10, 4}, {20, 4}};
  EXPECT_TRUE(Region::FromPolygon(flat, 3).Empty());
  int bad[] = {4, -1};
  // The first four points alone enclose an area, so an empty result shows that one negative count
  // rejects the whole figure and not just its own polygon.
  EXPECT_TRUE(Region::FromPolyPolygon(pts, bad, 2).Empty());
  EXPECT_TRUE(Region::FromPolyPolygon(pts, bad, 0).Empty());
}

TEST(Region, IntersectsRectAndOffset) {
  Region r = Region::FromRect({10, 10, 20, 20});
  // The two share exactly one pixel, (19,19).
  EXPECT_TRUE(r.IntersectsRect({19, 19, 30, 30}));
  EXPECT_FALSE(r.IntersectsRect({20, 10, 30, 20}));  // touches the exclusive edge only
  EXPECT_FALSE(r.IntersectsRect({0, 0, 10, 10}));
  EXPECT_TRUE(r.IntersectsRect({30, 30, 15, 15}));  // unordered
  EXPECT_FALSE(r.IntersectsRect({12, 12, 12, 18}));  // empty rect
  // A rect in the hole between two spans of the same band.
  Region two = Region::FromRect({0, 0, 5, 5}).CombineOr(Region::FromRect({10, 0, 15, 5}));
  EXPECT_FALSE(two.IntersectsRect({5, 0, 10, 5}));
  // One column further than the rectangle above: it now includes column 10, where the second span
  // starts.
  EXPECT_TRUE(two.IntersectsRect({5, 0, 11, 5}));

  // Offset changes r itself: the left edge goes from 10 to 13 and the top from 10 to 8.
  r.Offset(3, -2);
  EXPECT_EQ(r, Region::FromRect({13, 8, 23, 18}));
}

TEST(Region, AbsurdCoordinatesStayBounded) {
  TPoint huge[] = {{-1000000000, -1000000000}, {1000000000, -1000000000},
                   {1000000000, 1000000000}, {-1000000000, 1000000000}};
  Region r = Region::FromPolygon(huge, 4);
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_TRUE(r.Contains(123456, -54321));
  // The box is 4000000000 wide, more than a 32-bit int can hold, so its size can't be worked out
  // in int.
  EXPECT_TRUE(Region::FromEllipse({-2000000000, -2000000000, 2000000000, 2000000000}).Contains(0, 0));
}

// A figure built within a rectangle is the whole figure cut to that rectangle,
// wherever the rectangle lies: across each side, inside, around, outside, in
// a hole, unordered or empty.
TEST(Region, BuiltWithinARectIsTheWholeFigureCutToIt) {
  const std::vector<TPoint> star = Pentagram(40, 35, 30);
  // A frame (outer square, inner square) and a second overlapping square.
  const TPoint frame[] = {{0, 0}, {60, 0}, {60, 60}, {0, 60}, {15, 15}, {45, 15}, {45, 45}, {15, 45},
                          {30, 30}, {75, 30}, {75, 70}, {30, 70}};
  const int frameCounts[] = {4, 4, 4};
  const TRect ellipse{3, 5, 71, 48};
  // The last two are thin strips laid over an edge: columns 59 and 60 at the outer square's right
  // side, rows 44 and 45 at the inner square's lower side.
  const TRect clips[] = {{-10, -10, 100, 100}, {20, 20, 40, 40}, {-5, 10, 12, 30},  {50, -3, 90, 25},
                         {10, 50, 30, 90},     {25, 25, 35, 35}, {200, 0, 300, 50}, {40, 40, 20, 20},
                         {30, 30, 30, 40},     {59, 0, 61, 80},  {0, 44, 80, 46}};
  for (const TRect& clip : clips) {
    SCOPED_TRACE(testing::Message() << "within " << clip.Left << "," << clip.Top << "," << clip.Right << ","
                                    << clip.Bottom);
    // FromRect puts unordered corners in order and turns a rectangle without width into an empty
    // region, so the clipped builds have to treat such a clip the same way.
    const Region cut = Region::FromRect(clip);
    for (auto fill : {Region::Fill::Winding, Region::Fill::Alternate}) {
      EXPECT_EQ(Region::FromPolygon(star.data(), 5, fill, clip),
                Region::FromPolygon(star.data(), 5, fill).CombineAnd(cut));
      EXPECT_EQ(Region::FromPolyPolygon(frame, frameCounts, 3, fill, clip),
                Region::FromPolyPolygon(frame, frameCounts, 3, fill).CombineAnd(cut));
    }
    EXPECT_EQ(Region::FromEllipse(ellipse, clip), Region::FromEllipse(ellipse).CombineAnd(cut));
  }
}

// Band selection asks whether a figure meets a rectangle without building it:
// the answer must be the built region's, holes and one-pixel rects included.
TEST(Region, MeetsAgreesWithTheBuiltRegion) {
  const TPoint frame[] = {{0, 0}, {60, 0}, {60, 60}, {0, 60}, {15, 15}, {45, 15}, {45, 45}, {15, 45},
                          {30, 30}, {75, 30}, {75, 70}, {30, 70}};
  const int frameCounts[] = {4, 4, 4};
  // Both answers are counted because the comparison alone would also pass if the grid only ever
  // produced one of them.
  int met = 0, missed = 0;
  for (auto fill : {Region::Fill::Winding, Region::Fill::Alternate})
    for (int x = -10; x < 85; x += 6)
      for (int y = -10; y < 85; y += 6)
        for (int w : {0, 1, 4, 13, -5})
          for (int h : {1, 3, 20}) {
            // Width 0 gives an empty rectangle, and -5 gives one whose left and right are swapped.
            const TRect r{x, y, x + w, y + h};
            const bool built = Region::FromPolyPolygon(frame, frameCounts, 3, fill, r).IntersectsRect(r);
            ASSERT_EQ(Region::PolyPolygonMeets(frame, frameCounts, 3, fill, r), built)
                << x << "," << y << " " << w << "x" << h << " fill " << int(fill);
            ++(built ? met : missed);
          }
  EXPECT_GT(met, 100);
  EXPECT_GT(missed, 100);
}

// Figures far larger than any device, cut to a small rectangle (what that
// costs is measured in bench_region).
TEST(Region, HugeFigureWithinASmallRect) {
  const TPoint wedge[] = {{-2000000000, -2000000000}, {2000000000, -1999999000}, {-1999999000, 2000000000}};
  const TRect clip{100, 100, 140, 130};
  // The slanted edge follows x + y = 1000, while the clip's far corner adds up to only 270, so the
  // clip lies wholly inside. The edge spans nearly 4000000000 in each direction, beyond 32-bit
  // int.
  EXPECT_EQ(Region::FromPolygon(wedge, 3, Region::Fill::Winding, clip), Region::FromRect(clip));
  EXPECT_EQ(Region::FromEllipse({-2000000000, -2000000000, 2000000000, 2000000000}, clip), Region::FromRect(clip));
}
