// SPDX-License-Identifier: GPL-3.0-or-later
// A window's view of a panel: mapping and snapping, zoom and saved views, the
// view filters as a rule, outline mode, hit tests, the one paint traversal,
// and two views of one panel that do not see each other's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "DocTestUtil.h"
#include "document/PaintPanel.h"
#include "document/View.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Kombination.h"

namespace {

// Checks how a TPanelView maps, filters, picks and paints one TPlatine. At zoom 1 a pixel is 50
// world units; control pixels count from the panel's corner, and the scroll offset is taken off
// for what is painted or invalidated. Zoom, scroll, filters and outline mode live in the view,
// while the objects and the selection live in the panel, whose events reach its views. Objects
// that count their paints and a canvas that records its calls show what a paint did. Views are
// created after their panel and go before it, since they subscribe to its events.
class ViewObjects : public ::testing::Test {
 protected:
  // The panel owns the object; the returned pointer is only for looking at its counters and
  // attributes, and is good as long as the object stays in the panel.
  CountingObject* Add(TWorldRect b) {
    return static_cast<CountingObject*>(p.AddObject(std::make_unique<CountingObject>(b)));
  }
  // Each test gets a new fixture and so an empty panel. Views local to a test body are gone before
  // this member is destroyed.
  TPlatine p;
};

// ---- mapping ---------------------------------------------------------------------

TEST(ViewMapping, MouseSnapClampsOnlyAtTheFarEdges) {
  TPlatine p;
  p.SetPanelSize(5000, 5000);
  p.SetFangraster(500);
  TPanelView v(p);
  v.SetZoom(1);  // 1 px = 50 world units
  v.SnapActive = true;
  // 200 px are 10000 units, pulled back to the panel's width of 5000; 20 px are 1000 and already
  // on the grid.
  EXPECT_EQ(v.MouseToWorld({200, 20}), (TWorldPoint{5000, 1000}));     // right of the panel
  // -20 px stay at -1000, while 300 px would be 15000 and stop at the height of 5000.
  EXPECT_EQ(v.MouseToWorld({-20, 300}), (TWorldPoint{-1000, 5000}));   // left: not clamped
  v.SnapActive = false;
  // Without snapping the mapping is plain multiplication by 50 and nothing is clamped.
  EXPECT_EQ(v.MouseToWorld({203, -3}), (TWorldPoint{10150, -150}));
}

TEST(ViewMapping, ClientAndWorldAreInverseAcrossScroll) {
  TPlatine p;
  TPanelView v(p);
  v.SetZoom(4);
  v.ScrollX = 120;
  v.ScrollY = 45;
  const TWorldPoint w{1234, 567};
  const TPoint c = v.WorldToClient(w);
  // This gives 99 and 45 pixels, rounded from 98.72 and 45.36.
  EXPECT_EQ(c, (TPoint{Round(1234 * 4 / 50.0L), Round(567 * 4 / 50.0L)}));  // control pixels ignore scroll
  const TWorldPoint back = v.ClientToWorld(c);
  // Rounding to whole pixels loses up to a pixel, which at zoom 4 is 12.5 units, so the way back
  // cannot be compared exactly.
  EXPECT_NEAR(double(back.X), 1234, 50.0 / 4);
  EXPECT_NEAR(double(back.Y), 567, 50.0 / 4);
  // The scroll offset is itself a control pixel position: that of the first visible pixel.
  EXPECT_EQ(VisibleTopLeft(v), v.ClientToWorld({120, 45}));
}

// ---- zoom and saved views -----------------------------------------------------------

TEST(ViewZoom, ZoomIsClamped) {
  // Pairs of requested and resulting zoom. NaN compares false with both limits, so a plain clamp
  // would let it through; like a negative zoom it has to end at the minimum.
  const double cases[][2] = {{60, 50}, {0.2, 0.5}, {3, 3}, {50, 50}, {0.5, 0.5}, {NAN, 0.5}, {-4, 0.5}};
  for (const auto& c : cases) {
    TPlatine p;
    TPanelView v(p);
    v.SetZoom(c[0]);
    EXPECT_EQ(v.Zoom(), c[1]) << c[0];
  }
}

TEST(ViewZoom, ZoomToPanelLeavesAMarginAndPanelResizesReachTheView) {
  TPlatine p;
  p.SetPanelSize(5000, 5000);
  TPanelView v(p);
  v.ClientWidth = 600;
  v.ClientHeight = 400;
  int changes = 0, lastW = 0;
  v.OnChange.SubscribeForever([&](TPanelView&) { ++changes; });
  v.OnResize = [&](int w, int) { lastW = w; };
  v.ZoomToPanel();
  // The height decides: 400 pixels less 32 leave 368, and the panel is 100 pixels high at zoom 1.
  // The width would have allowed more.
  EXPECT_NEAR(v.Zoom(), 3.68, 1e-12);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(lastW, Round(5000 * 3.68L / 50) + 4);
  p.SetPanelSize(10000, 5000);  // the panel tells its views
  // The width goes from 372 to 740 pixels at an unchanged zoom; a resized panel is not fitted to
  // the window again.
  EXPECT_EQ(lastW, Round(10000 * 3.68L / 50) + 4);
}

TEST(ViewZoom, SavedViewRestoresZoomAndScroll) {
  TPlatine p;
  TPanelView v(p);
  v.ClientWidth = 800;
  v.ClientHeight = 600;
  v.SetZoom(2);
  v.ScrollX = 100;
  v.ScrollY = 50;
  const TAnsicht a = v.CaptureView(3);
  EXPECT_EQ(a.Panel, 3);
  // Moves the view well away from the saved state, so that only the restore can bring the old
  // values back.
  v.SetZoom(7);
  v.ScrollX = v.ScrollY = 0;
  v.RestoreView(a);
  EXPECT_NEAR(v.Zoom(), 2, 0.02);
  EXPECT_NEAR(v.ScrollX, 100, 1);
  EXPECT_NEAR(v.ScrollY, 50, 1);
}

TEST(ViewZoom, ZoomAtAndZoomToObjectsCentreTheirPoint) {
  TPlatine p;
  TPanelView v(p);
  v.ClientWidth = 400;
  v.ClientHeight = 300;
  v.SetZoom(1);
  const TWorldPoint w = v.ClientToWorld({150, 90});
  v.ZoomAt({150, 90}, 2, true);
  EXPECT_EQ(v.Zoom(), 2);
  TPoint c = v.WorldToClient(w);
  // WorldToClient gives control pixels. Taking off the scroll gives the place in the visible area,
  // which must be the centre of 400 x 300.
  EXPECT_NEAR(c.X - v.ScrollX, 200, 1);
  EXPECT_NEAR(c.Y - v.ScrollY, 150, 1);

  v.ZoomToObjects(false);  // no objects: nothing happens
  EXPECT_EQ(v.Zoom(), 2);
  p.AddObject(std::make_unique<CountingObject>(TWorldRect{1000, 1000, 2000, 1500}));
  v.ZoomToObjects(false);
  // 30 pixels are kept free in each direction. The width allows 370 / 40 * 2 = 18.5 and the height
  // 27; the smaller one wins, so the whole object fits.
  EXPECT_NEAR(v.Zoom(), std::min(370.0 / 40 * 2, 270.0 / 20 * 2), 0.01);  // 40 x 20 px at zoom 2
  c = v.WorldToClient({1500, 1250});
  EXPECT_NEAR(c.X - v.ScrollX, 200, 1);
  EXPECT_NEAR(c.Y - v.ScrollY, 150, 1);
}

TEST(ViewZoom, ZoomAboutKeepsThePointUnderTheCursorInPlace) {
  TPlatine p;
  TPanelView v(p);
  v.ClientWidth = 900;
  v.ClientHeight = 600;
  struct Case {
    double zoom;
    TPoint scroll, device;  // the cursor in the visible area
    double factor;
  } cases[] = {
      {1, {0, 0}, {150, 90}, 1.25},       {1, {0, 0}, {150, 90}, 1 / 1.25},   {3.7, {420, 133}, {612, 417}, 1.25},
      {3.7, {420, 133}, {612, 417}, 0.8}, {12, {2500, 900}, {5, 590}, 1.5625}, {0.6, {0, 0}, {899, 0}, 3},
  };
  // The same view runs through all cases, so each one sets zoom and both scroll offsets afresh.
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "zoom " << k.zoom << " by " << k.factor);
    v.SetZoom(k.zoom);
    v.ScrollX = k.scroll.X;
    v.ScrollY = k.scroll.Y;
    const TPoint before{k.device.X + v.ScrollX, k.device.Y + v.ScrollY};
    const TWorldPoint w = v.ClientToWorld(before);
    // Ten notches in and out again: the point must not creep away either.
    for (int i = 0; i < 10; ++i) {
      // Has to be worked out again for each notch, because the previous ZoomAbout moved the scroll
      // offset while the cursor stayed.
      const TPoint control{k.device.X + v.ScrollX, k.device.Y + v.ScrollY};
      v.ZoomAbout(control, k.factor);
    }
    // Some cases run into a limit: 12 times 1.5625 to the tenth is about 1041 and ends at 50, and
    // 0.8 to the tenth takes 3.7 down to 0.5.
    EXPECT_NEAR(v.Zoom(), std::clamp(k.zoom * std::pow(k.factor, 10), TPanelView::MinZoom, TPanelView::MaxZoom),
                1e-9);
    const TPoint now = v.WorldToClient(w);
    // Keeping the point can take a negative scroll. In the second case it lies at 75 px once the
    // zoom is 0.5, so ScrollX must be about -75 to show it at 150.
    EXPECT_NEAR(now.X - v.ScrollX, k.device.X, 1);
    EXPECT_NEAR(now.Y - v.ScrollY, k.device.Y, 1);
    // After a limit was hit the way back does not end at the starting zoom: 50 divided by 86.7 is
    // 0.58, not 12. That is why only the point is compared below.
    for (int i = 0; i < 10; ++i) v.ZoomAbout({k.device.X + v.ScrollX, k.device.Y + v.ScrollY}, 1 / k.factor);
    // One pixel of the view in world units, the mapping's rounding.
    const Extended pixel = 5000.0L / std::max(1, Round(v.Zoom() * 100));
    const TWorldPoint back = v.ClientToWorld({k.device.X + v.ScrollX, k.device.Y + v.ScrollY});
    // Two pixels of leeway at the final zoom: at 0.58 a pixel is about 86 units, so 172 are
    // allowed.
    EXPECT_NEAR(double(back.X), double(w.X), double(2 * pixel));
    EXPECT_NEAR(double(back.Y), double(w.Y), double(2 * pixel));
  }
}

// ---- hit tests ------------------------------------------------------------------------

TEST_F(ViewObjects, RubberBandSelectsWhatItTouches) {
  // Released to keep typed pointers for the comparisons. Nobody owns the two lines until AddObject
  // takes them below.
  auto* a = MakeLine({{0, 0}, {1000, 0}}).release();
  auto* b = MakeLine({{0, 3000}, {1000, 3000}}).release();
  p.AddObject(std::unique_ptr<TBauteil>(a));
  p.AddObject(std::unique_ptr<TBauteil>(b));
  TPanelView v(p);
  v.SetZoom(1);
  v.ScrollX = 10;  // control pixels: the band is given as the mouse saw it
  int marks = 0;
  p.OnBtMarkieren.SubscribeForever([&](TPlatine&) { ++marks; });
  v.SelectInRect({5, -5, 15, 5}, false);  // around x 5..15 px, y 0
  EXPECT_EQ(p.Markierte, (TBauteilList{a}));
  v.SelectInRect({5, 55, 15, 65}, true);  // y 60 px = 3000; Shift keeps a
  EXPECT_EQ(p.Markierte, (TBauteilList{a, b}));
  EXPECT_EQ(p.AktBauteil, b);
  v.SelectInRect({5, 55, 15, 65}, false);  // a is dropped, b stays
  EXPECT_EQ(p.Markierte, (TBauteilList{b}));
  EXPECT_EQ(p.AktBauteil, b);  // not the object just deselected
  v.SelectInRect({500, 500, 510, 510}, false);
  EXPECT_TRUE(p.Markierte.empty());
  EXPECT_EQ(p.AktBauteil, nullptr);
  // One event for each of the four bands, however many objects it added or dropped, including the
  // last one, which only cleared the selection.
  EXPECT_EQ(marks, 4);
}

TEST_F(ViewObjects, ClickHitsTheTopmostShownObject) {
  TBauteil* under = p.AddObject(MakeLine({{0, 0}, {1000, 0}}));
  TBauteil* over = p.AddObject(MakeLine({{0, 0}, {1000, 0}}));
  TPanelView v(p);
  v.SetZoom(1);
  // Both lines lie on the same spot, so the order decides: the object added later is on top.
  EXPECT_EQ(v.ObjectAt({10, 0}), over);
  over->SetFraesen(true);
  v.SetMitBohren(false);
  EXPECT_EQ(v.ObjectAt({10, 0}), under);  // the filtered one is passed over
  over->SetVisible(false);
  // The filter is opened again, so only the object's own flag can now keep it from being hit.
  v.SetMitBohren(true);
  EXPECT_EQ(v.ObjectAt({10, 0}), under);  // so is one the editing layer hid
  // 40 px are 2000 units below both lines.
  EXPECT_EQ(v.ObjectAt({10, 40}), nullptr);
}

// ---- filters and outline mode ------------------------------------------------------

TEST_F(ViewObjects, HidingEngravingsDeselectsThemButNotGroups) {
  auto* engraved = Add({0, 0, 10, 10});
  engraved->SetGravieren(true);
  auto* plain = Add({0, 0, 10, 10});
  auto g = std::make_unique<TGruppe>();
  TBauteil* member = g->AddMember(MakeLine({{0, 0}, {10, 10}}));
  member->SetGravieren(true);
  TBauteil* group = p.AddObject(std::move(g));
  p.SetSelected(engraved, true);
  p.SetSelected(plain, true);
  p.SetSelected(group, true);
  p.SetSelected(engraved, true);  // already selected: becomes the current object again
  TPanelView v(p);
  int repaints = 0;
  v.OnInvalidateRect = [&](const TRect&) { ++repaints; };

  v.SetMitGravur(false);
  // The rule exists only while something is filtered and is null otherwise, so callers must test
  // it before use.
  const TVisibility* rule = v.Visibility();
  ASSERT_NE(rule, nullptr);
  EXPECT_TRUE(rule->Hides(*engraved));
  EXPECT_FALSE(rule->Hides(*plain));
  // The member is hidden by its own attribute even though the group around it stays shown and
  // selected.
  EXPECT_TRUE(rule->Hides(*member));
  EXPECT_FALSE(rule->Hides(*group));
  EXPECT_FALSE(engraved->IsMarkiert());
  EXPECT_FALSE(engraved->Hidden || member->Hidden);  // nothing written into the objects
  EXPECT_EQ(p.Markierte, (TBauteilList{plain, group}));
  EXPECT_EQ(p.AktBauteil, group);  // was the hidden one: the last still selected takes over
  EXPECT_GT(repaints, 0);

  v.SetMitGravur(true);
  EXPECT_EQ(v.Visibility(), nullptr);
}

// Differs from a plain group in its class name alone. That the dimension filter catches it shows
// the rule goes by this name.
struct FakeDimension : TGruppe {
  const char* ClassName() const override { return "TBemassung"; }
};

TEST_F(ViewObjects, EachFilterHidesItsOwnKindAndNeverATopLevelGroup) {
  auto* plain = Add({0, 0, 10, 10});
  auto* milled = Add({0, 0, 10, 10});
  milled->SetFraesen(true);
  auto* engraved = Add({0, 0, 10, 10});
  engraved->SetGravieren(true);
  auto d = std::make_unique<FakeDimension>();
  TBauteil* dimLine = d->AddMember(MakeLine({{0, 0}, {10, 0}}));
  TBauteil* dim = p.AddObject(std::move(d));
  auto g = std::make_unique<TGruppe>();
  TBauteil* gPlain = g->AddMember(MakeLine({{0, 0}, {10, 0}}));
  TBauteil* gMilled = g->AddMember(MakeLine({{0, 0}, {10, 0}}));
  gMilled->SetFraesen(true);
  TBauteil* gDim = g->AddMember(std::make_unique<FakeDimension>());
  auto sub = std::make_unique<TGruppe>();
  TBauteil* subLine = sub->AddMember(MakeLine({{0, 0}, {10, 0}}));
  sub->SetGravieren(true);  // an engraved member group takes its members along
  TBauteil* gSub = g->AddMember(std::move(sub));
  TBauteil* group = p.AddObject(std::move(g));

  const std::vector<TBauteil*> watched = {plain,  milled, engraved, dim,  dimLine, group,
                                          gPlain, gMilled, gDim,    gSub, subLine};
  // Setters are held as member pointers so one loop covers the four filters. The lists name what
  // must be hidden; everything else watched must stay visible. The engraved subgroup's line has no
  // attribute of its own, yet belongs to the engravings and not to the symbols.
  struct Case { const char* name; void (TPanelView::*set)(bool); std::vector<TBauteil*> hidden; };
  const Case cases[] = {
      {"dimensions", &TPanelView::SetMitBemassung, {dim, dimLine, gDim}},
      {"milled", &TPanelView::SetMitBohren, {milled, gMilled}},
      {"engraved", &TPanelView::SetMitGravur, {engraved, gSub, subLine}},
      {"symbols", &TPanelView::SetMitSymbolen, {plain, gPlain}},
  };
  // Each round opens its filter again, so every filter is tested with the other three open.
  TPanelView v(p);
  for (const auto& k : cases) {
    (v.*k.set)(false);
    const TVisibility* rule = v.Visibility();
    ASSERT_NE(rule, nullptr) << k.name;
    for (TBauteil* o : watched) {
      const bool want = std::find(k.hidden.begin(), k.hidden.end(), o) != k.hidden.end();
      EXPECT_EQ(rule->Hides(*o), want)
          << k.name << " object " << (std::find(watched.begin(), watched.end(), o) - watched.begin());
    }
    (v.*k.set)(true);
    EXPECT_EQ(v.Visibility(), nullptr) << k.name;
  }
}

TEST_F(ViewObjects, FiltersApplyToObjectsReadOrMadeLater) {
  TPanelView v(p);
  v.SetMitBohren(false);
  TPlatine src;
  auto* milled = src.AddObject(std::make_unique<CountingObject>());
  milled->SetFraesen(true);
  src.AddObject(std::make_unique<CountingObject>());
  // The filter was set while the panel was still empty. The objects read now can only be hidden
  // because the rule is asked about them afresh.
  ReadRecordInto(p, RecordOf(src));
  ASSERT_EQ(p.Bauteile.size(), 2u);
  ASSERT_NE(v.Visibility(), nullptr);
  EXPECT_TRUE(v.Visibility()->Hides(*p.Bauteile[0]));
  EXPECT_FALSE(v.Visibility()->Hides(*p.Bauteile[1]));
  p.Bauteile[1]->SetFraesen(true);  // the rule follows the object's attributes
  EXPECT_TRUE(v.Visibility()->Hides(*p.Bauteile[1]));
}

TEST_F(ViewObjects, OutlineModeIsTheViewsLookAndTouchesNoAttribute) {
  p.SetPanelSize(1000, 1000);
  p.SetFrontplattenFarbe(0x336699);
  TLinie* a = static_cast<TLinie*>(p.AddObject(MakeLine({{0, 0}, {500, 0}, {500, 500}})));
  // A closed line with a solid brush is normally filled, so a missing fill can only come from
  // outline mode.
  a->Geschlossen = true;
  a->SetBrushFarbe(0x0000FF);
  a->SetBrushStyle(bsSolid);
  a->SetStiftFarbe(0x00FF00);
  TPanelView v(p);
  v.SetUmrissModus(true);
  EXPECT_FALSE(a->UmrissFlag);
  EXPECT_EQ(v.PanelColor(), clWhite);
  EXPECT_EQ(p.FrontplattenFarbe(), 0x336699u);
  RecordingCanvas c;
  v.Paint(c);
  // The background is drawn before the objects and frame, so it is the first rectangle on the
  // canvas.
  const DrawCall* bg = nullptr;
  for (const auto& call : c.Calls)
    if (call.Kind == DrawKind::Rectangle && !bg) bg = &call;
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->Brush.Color, clWhite);
  const DrawCall* outline = c.Last(DrawKind::PolyPolyline);
  ASSERT_NE(outline, nullptr);  // drawn as an outline, not filled
  EXPECT_EQ(outline->Pen.Color, clBlack);
  EXPECT_EQ(c.Last(DrawKind::PolyPolygon), nullptr);
  EXPECT_FALSE(c.Outline);  // the canvas is left as it was given

  v.SetUmrissModus(false);
  EXPECT_EQ(a->BrushFarbe, 0x0000FFu);
  // The canvas is reused; an outline or fill left from the first paint would be mistaken for one
  // of the second.
  c.Clear();
  v.Paint(c);
  const DrawCall* fill = c.Last(DrawKind::PolyPolygon);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Brush.Color, 0x0000FFu);
  EXPECT_EQ(fill->Pen.Color, 0x00FF00u);
}

// ---- two views of one panel --------------------------------------------------------

TEST(TwoViews, ZoomFiltersPaintAndHitTestsStayApart) {
  TPlatine p;
  p.SetPanelSize(5000, 5000);
  auto* plain = static_cast<TLinie*>(p.AddObject(MakeLine({{0, 1000}, {2000, 1000}})));
  auto* milled = static_cast<TLinie*>(p.AddObject(MakeLine({{0, 2000}, {2000, 2000}})));
  milled->SetFraesen(true);
  TPanelView a(p), b(p);
  a.SetZoom(1);
  b.SetZoom(4);
  b.ScrollX = 8;
  b.SetMitBohren(false);
  b.SetUmrissModus(true);
  EXPECT_EQ(a.Zoom(), 1);
  EXPECT_TRUE(a.MitBohren());
  EXPECT_FALSE(a.UmrissModus());

  // Each maps the same world point to its own pixels and picks by its own filters.
  EXPECT_EQ(a.WorldToClient({1000, 2000}), (TPoint{20, 40}));
  // 1000 * 4 / 50 is 80. The view's scroll of 8 is not in it, as these are control pixels.
  EXPECT_EQ(b.WorldToClient({1000, 2000}), (TPoint{80, 160}));
  EXPECT_EQ(a.ObjectAt({20, 40}), milled);
  EXPECT_EQ(b.ObjectAt({80, 160}), nullptr);
  EXPECT_EQ(b.ObjectAt({80, 80}), plain);

  // A's paint shows both lines at its scale; B's the plain one only, in outline.
  struct Seen { std::set<TColor> pens; int maxX = 0; };
  // Reduces a paint to the pen colours used for lines and the rightmost device pixel reached,
  // which is enough to tell filter, look and scale apart.
  auto paint = [&](TPanelView& v) {
    RecordingCanvas c;
    v.Paint(c);
    Seen s;
    for (const auto& call : c.Calls)
      if (call.Kind == DrawKind::PolyPolyline) {
        s.pens.insert(call.Pen.Color);
        for (const TPoint& d : call.DevicePoints) s.maxX = std::max(s.maxX, d.X);
      }
    return s;
  };
  plain->SetStiftFarbe(0x123456);
  const Seen inA = paint(a), inB = paint(b);
  EXPECT_EQ(inA.pens, (std::set<TColor>{0x123456, clGray, clSilver}));  // the milled line: gray, then silver
  EXPECT_EQ(inA.maxX, 40);
  EXPECT_EQ(inB.pens, (std::set<TColor>{clBlack}));
  // The line ends at 2000 units, 160 px at zoom 4, and painting takes off the scroll of 8.
  EXPECT_EQ(inB.maxX, 160 - 8);

  // The panel's repaint requests reach each view in its own pixels.
  std::vector<TRect> ra, rb;
  a.OnInvalidateRect = [&](const TRect& r) { ra.push_back(r); };
  b.OnInvalidateRect = [&](const TRect& r) { rb.push_back(r); };
  p.InvalidateWorldRect({1000, 1000, 2000, 2000}, 0);
  ASSERT_EQ(ra.size(), 1u);
  ASSERT_EQ(rb.size(), 1u);
  EXPECT_EQ(ra[0], (TRect{20, 20, 40, 40}));
  // Like painting, a repaint request is in pixels of the visible area: x loses the scroll of 8, y
  // has none to lose.
  EXPECT_EQ(rb[0], (TRect{80 - 8, 80, 160 - 8, 160}));
}

TEST(TwoViews, AViewGoneLeavesThePanelsSignalsQuiet) {
  TPlatine p;
  int repaints = 0;
  {
    TPanelView v(p);
    v.OnInvalidateRect = [&](const TRect&) { ++repaints; };
    p.InvalidateAll();
    EXPECT_EQ(repaints, 1);
  }
  // The view's destructor must take back its subscription; otherwise the next InvalidateAll would
  // call into a destroyed view.
  EXPECT_TRUE(p.OnInvalidate.Empty());
  p.InvalidateAll();
  EXPECT_EQ(repaints, 1);
}

TEST(TwoViews, CombinationLeavesOutMembersTheViewFilters) {
  TPlatine p;
  p.SetPanelSize(5000, 5000);
  auto k = std::make_unique<TKombination>();
  // The member pointers stay good after the combination moves into the panel below, since only its
  // ownership changes hands.
  auto* square = static_cast<TLinie*>(k->AddMember(MakeLine({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}})));
  square->Geschlossen = true;
  auto* hole = static_cast<TLinie*>(k->AddMember(MakeLine({{200, 200}, {400, 200}, {400, 400}, {200, 400}})));
  hole->Geschlossen = true;
  hole->SetFraesen(true);
  p.AddObject(std::move(k));
  TPanelView all(p), drilled(p);
  all.SetZoom(1);
  drilled.SetZoom(1);
  drilled.SetMitBohren(false);
  // A combination draws its members in one call, so the number of outlines is the number of counts
  // in it. Nothing drawn gives 0.
  auto polys = [](TPanelView& v) {
    RecordingCanvas c;
    v.Paint(c);
    const DrawCall* d = c.Last(DrawKind::PolyPolyline);
    return d ? d->Counts.size() : 0u;
  };
  EXPECT_EQ(polys(all), 2u);
  EXPECT_EQ(polys(drilled), 1u);
  EXPECT_EQ(polys(all), 2u);  // the kept outline is still the whole one
}

// ---- the paint traversal --------------------------------------------------------------

std::vector<int> HorizontalGridLines(const RecordingCanvas& c, TColor colour) {
  // Points are in world units, before the canvas mapping, so the distances below are units and not
  // pixels.
  std::vector<int> ys;
  for (const auto& call : c.Calls)
    if (call.Kind == DrawKind::Line && call.Pen.Color == colour && call.Points[0].Y == call.Points[1].Y)
      ys.push_back(call.Points[0].Y);
  return ys;
}

TEST(PaintPanel, GridIsThinnedToFivePixels) {
  TPlatine p;
  p.SetPanelSize(5000, 5000);
  // 10 units are 0.2 px at zoom 1, and five pixels are 250 units. Doubling goes 160, then 320, the
  // first pitch wide enough.
  p.SetFangraster(10);
  p.RasterSichtbar = true;
  p.RasterFarbe = 0x00ABCD;
  TPanelView v(p);
  v.SetZoom(1);
  RecordingCanvas c;
  v.Paint(c);
  const auto ys = HorizontalGridLines(c, 0x00ABCD);
  // 15 lines at a distance of 320 fit into 5000; the one beyond the edge lies at 5120.
  ASSERT_GE(ys.size(), 15u);
  EXPECT_EQ(ys.front(), 320);
  for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_EQ(ys[i] - ys[i - 1], 320);
  EXPECT_GT(ys.back(), 5000);  // one line beyond the edge
  // The panel's RasterSichtbar stays on. The grid needs both switches, and this one hides it in
  // this view only.
  v.ShowGrid = false;
  c.Clear();
  v.Paint(c);
  EXPECT_TRUE(HorizontalGridLines(c, 0x00ABCD).empty());
}

TEST(PaintPanel, GridStaysBoundedForDegeneratePitchAndOrigin) {
  struct Case { Extended pitch; TWorldPoint origin; double zoom; };
  // Doubling 0, -5 or NaN would not reach five pixels, and walking from an origin at 1e12 in steps
  // of 50 would take 2e10 steps. Painting has to end in all these cases.
  const Case cases[] = {{1e-300L, {0, 0}, 0.5}, {0, {0, 0}, 0.5}, {-5, {0, 0}, 0.5},
                        {50, {1e12L, -1e12L}, 0.5}, {NAN, {0, 0}, 0.5}, {50, {0, 0}, NAN}};
  for (const auto& k : cases) {
    TPlatine p;
    p.SetPanelSize(5000, 5000);
    p.RasterSichtbar = true;
    p.Fangraster = k.pitch;  // as a file or a careless caller might leave it
    p.Ursprung = k.origin;
    TPanelView v(p);
    v.SetZoom(0.5);
    RecordingCanvas c;
    // PaintPanel is called directly so that a zoom of NaN reaches it, which SetZoom would have
    // replaced. The mapping that Paint would set up must then be applied by hand.
    v.ApplyViewMapping(c);
    TPaintOptions o;
    o.Zoom = k.zoom;
    PaintPanel(c, p, o);
    // At zoom 0.5 the panel is 50 pixels across, which leaves room for about ten lines each way.
    // The limit is loose and only catches a count that runs away.
    EXPECT_LT(c.Count(DrawKind::Line), 200) << double(k.pitch);
  }
}

TEST(PaintPanel, ObjectsOutsideTheClipAreCulled) {
  TPlatine p;
  p.SetPanelSize(5000, 5000);
  auto* in = static_cast<CountingObject*>(p.AddObject(std::make_unique<CountingObject>(TWorldRect{100, 100, 200, 200})));
  auto* edge = static_cast<CountingObject*>(
      p.AddObject(std::make_unique<CountingObject>(TWorldRect{5010, 100, 5100, 200})));  // within 20 of the edge
  auto* out = static_cast<CountingObject*>(
      p.AddObject(std::make_unique<CountingObject>(TWorldRect{9000, 9000, 9100, 9100})));
  p.SetSelected(in, true);
  // Selected although out of sight, to show that culling skips the node marks as well as the
  // object.
  p.SetSelected(out, true);
  TPanelView v(p);
  v.SetZoom(1);
  RecordingCanvas c;
  v.Paint(c);
  EXPECT_EQ(in->paints, 1);
  EXPECT_EQ(edge->paints, 1);
  EXPECT_EQ(out->paints, 0);
  EXPECT_EQ(in->nodePaints, 1);
  EXPECT_EQ(out->nodePaints, 0);
  EXPECT_EQ(c.SelectedClip(), nullptr);  // clip released afterwards

  TPaintOptions only;
  only.OnlySelected = true;
  only.Background = only.Frame = false;
  PaintPanel(c, p, only);
  // The counters belong to the objects and run on through all paints of this test, whichever
  // canvas is used.
  EXPECT_EQ(in->paints, 2);
  EXPECT_EQ(edge->paints, 1);
  EXPECT_EQ(in->nodePaints, 1);  // node marks only when asked

  RecordingCanvas view;  // a zoomed-in view showing only the top-left corner
  // In world units: as pixels at zoom 1 the box would reach to 50000 and take in the object at
  // 5010.
  view.ClipBox = {0, 0, 1000, 1000};
  v.Paint(view);
  EXPECT_EQ(in->paints, 3);
  EXPECT_EQ(edge->paints, 1);

  TPaintOptions tile;  // one print tile: the right half
  tile.Tile = TWorldRect{2500, 0, 5000, 5000};
  RecordingCanvas t;
  v.ApplyViewMapping(t);
  PaintPanel(t, p, tile);
  EXPECT_EQ(in->paints, 3);
  // The tile replaces the panel's left half, so the object at 100 is left out, while the one at
  // 5010 is still within 20 of the tile's edge.
  EXPECT_EQ(edge->paints, 2);
}

TEST(PaintPanel, OriginMarkerOnScreenAndOnlyWhenAskedElsewhere) {
  TPlatine p;
  p.SetPanelSize(5000, 5000);
  p.Ursprung = {1000, 500};
  TPanelView v(p);
  v.SetZoom(2);
  auto markerCircles = [](const RecordingCanvas& c) {
    int n = 0;
    // The circle is recognised by its bounding box in world units, 200 to each side of the origin
    // at 1000, 500.
    for (const auto& call : c.Calls)
      if (call.Kind == DrawKind::Ellipse && call.Points[0] == TPoint{800, 300} && call.Points[1] == TPoint{1200, 700})
        ++n;
    return n;
  };
  RecordingCanvas c;
  v.Paint(c);
  EXPECT_EQ(markerCircles(c), 1);  // radius Round(400 / 2) = 200 world units

  // A picture of the panel has no marker unless asked for one.
  RecordingCanvas pic;
  v.ApplyViewMapping(pic);
  TPaintOptions o;
  // The marker's size follows the zoom in the options, not the canvas mapping, so it must match
  // the view's for the same circle to come out.
  o.Zoom = 2;
  PaintPanel(pic, p, o);
  EXPECT_EQ(markerCircles(pic), 0);
  o.Origin = true;
  PaintPanel(pic, p, o);
  // The canvas was not cleared, but the first picture added no marker, so the count is that of the
  // second one.
  EXPECT_EQ(markerCircles(pic), 1);
}

TEST(PaintPanel, ChangesNeitherSelectionNorObjects) {
  TPlatine p;
  p.SetPanelSize(5000, 5000);
  auto* milled = static_cast<CountingObject*>(p.AddObject(std::make_unique<CountingObject>()));
  milled->SetFraesen(true);
  auto* plain = static_cast<CountingObject*>(p.AddObject(std::make_unique<CountingObject>()));
  p.SetSelected(plain, true);
  TViewFilters f;
  f.MitBohren = false;
  const TFilterRule rule(p, f);
  RecordingCanvas c;
  TPaintOptions o;
  // The options hold only a pointer, so the rule has to outlive the call.
  o.Visibility = &rule;
  o.Outline = true;
  PaintPanel(c, p, o);
  EXPECT_EQ(p.Markierte, (TBauteilList{plain}));
  EXPECT_FALSE(milled->Hidden || milled->UmrissFlag || plain->UmrissFlag);
  // The canvas carries the rule and the outline mode to the objects during a paint. Both must be
  // reset, or a later paint would use a pointer to a rule that may be gone.
  EXPECT_EQ(c.Visibility, nullptr);
  EXPECT_FALSE(c.Outline);
}

}  // namespace
