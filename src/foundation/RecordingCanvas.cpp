// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/RecordingCanvas.h"

#include <algorithm>

// Turns each drawing call into a DrawCall appended to Calls. The figure methods pass their points
// through here, directly or by way of Add and AddPoly; the points are copied and mapped, and the
// current pen, brush, font, fill mode and mapping are stored by value, so later changes to the
// canvas do not alter the record. The returned reference lets the caller fill in extras such as
// text or bitmap size, and must be used before the next call is recorded, as growing the vector
// may move its elements.
DrawCall& RecordingCanvas::AddPoints(DrawKind k, const TPoint* pts, int n) {
  DrawCall c;
  c.Kind = k;
  if (pts && n > 0) c.Points.assign(pts, pts + n);
  c.DevicePoints = c.Points;
  LPtoDP(c.DevicePoints.data(), int(c.DevicePoints.size()));
  c.Pen = Pen;
  c.Brush = Brush;
  c.Font = Font;
  c.PolyFillWinding = PolyFillWinding;
  c.Mapping = Mapping();
  Calls.push_back(std::move(c));
  return Calls.back();
}

DrawCall& RecordingCanvas::Add(DrawKind k, std::initializer_list<TPoint> pts) {
  return AddPoints(k, pts.begin(), int(pts.size()));
}

void RecordingCanvas::AddPoly(DrawKind k, const TPoint* pts, const int* counts, int polys) {
  int total = 0;
  std::vector<int> cs;
  for (int i = 0; counts && i < polys; ++i) {
    cs.push_back(counts[i]);
    // A negative count stays in the recorded list but adds no points: {4, -1, 3} keeps three
    // counts and copies seven points.
    total += std::max(0, counts[i]);
  }
  AddPoints(k, pts, total).Counts = std::move(cs);
}

int RecordingCanvas::Count(DrawKind k) const {
  return int(std::count_if(Calls.begin(), Calls.end(), [k](const DrawCall& c) { return c.Kind == k; }));
}

// The pointer leads into Calls, so recording another call or Clear() can invalidate it.
const DrawCall* RecordingCanvas::Last(DrawKind k) const {
  for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
    if (it->Kind == k) return &*it;
  return nullptr;
}

void RecordingCanvas::DrawLine(TPoint from, TPoint to) { Add(DrawKind::Line, {from, to}); }
void RecordingCanvas::Rectangle(int l, int t, int r, int b) { Add(DrawKind::Rectangle, {{l, t}, {r, b}}); }
void RecordingCanvas::Ellipse(int l, int t, int r, int b) { Add(DrawKind::Ellipse, {{l, t}, {r, b}}); }
void RecordingCanvas::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  Add(DrawKind::Arc, {{l, t}, {r, b}, {x3, y3}, {x4, y4}});
}
void RecordingCanvas::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  Add(DrawKind::Pie, {{l, t}, {r, b}, {x3, y3}, {x4, y4}});
}
void RecordingCanvas::Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  Add(DrawKind::Chord, {{l, t}, {r, b}, {x3, y3}, {x4, y4}});
}
void RecordingCanvas::Polygon(const TPoint* pts, int n) { AddPoints(DrawKind::Polygon, pts, n); }
void RecordingCanvas::Polyline(const TPoint* pts, int n) { AddPoints(DrawKind::Polyline, pts, n); }
void RecordingCanvas::PolyPolygon(const TPoint* pts, const int* counts, int polys) {
  AddPoly(DrawKind::PolyPolygon, pts, counts, polys);
}
void RecordingCanvas::PolyPolyline(const TPoint* pts, const int* counts, int polys) {
  AddPoly(DrawKind::PolyPolyline, pts, counts, polys);
}
void RecordingCanvas::FillRect(const TRect& r) { Add(DrawKind::FillRect, {{r.Left, r.Top}, {r.Right, r.Bottom}}); }

void RecordingCanvas::TextOut(int x, int y, const std::string& utf8) { Add(DrawKind::Text, {{x, y}}).Text = utf8; }

int RecordingCanvas::TextWidth(const std::string& utf8) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "Maß" has four
  // bytes but three characters; at height 20 and 50 percent it is 3 * 20 * 50 / 100 = 30 wide.
  int chars = int(std::count_if(utf8.begin(), utf8.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
  return chars * Font.Height * CharWidthPercent / 100;
}
int RecordingCanvas::TextHeight(const std::string&) { return Font.Height; }

void RecordingCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp) {
  DrawCall& c = Add(DrawKind::StretchDraw, {{dest.Left, dest.Top}, {dest.Right, dest.Bottom}});
  c.BitmapWidth = bmp.Width;
  c.BitmapHeight = bmp.Height;
}

void RecordingCanvas::PlgBlt(const TPoint dest[3], const TBitmap& bmp) {
  DrawCall& c = AddPoints(DrawKind::PlgBlt, dest, 3);
  c.BitmapWidth = bmp.Width;
  c.BitmapHeight = bmp.Height;
}

void RecordingCanvas::SelectClipRegion(const Region* rgn) {
  DrawCall& c = AddPoints(DrawKind::ClipRegion, nullptr, 0);
  c.ClipRemoved = rgn == nullptr;
  if (rgn) c.Clip = *rgn;
  hasClip_ = rgn != nullptr;
  // A copy, so the caller's region may go away after the call. Clear() empties only the list of
  // calls and leaves this selection in force.
  clip_ = rgn ? *rgn : Region();
}

TRect RecordingCanvas::ClipRect() const {
  if (!hasClip_) return ClipBox;
  TRect b = clip_.Bounds();
  // The region is in device pixels while callers expect logical units, so its corners go back
  // through the mapping in force now. An axis that runs the other way swaps the corners, hence the
  // min and max below.
  TPoint lt = DPtoLP({b.Left, b.Top}), rb = DPtoLP({b.Right, b.Bottom});
  return {std::min(lt.X, rb.X), std::min(lt.Y, rb.Y), std::max(lt.X, rb.X), std::max(lt.Y, rb.Y)};
}

bool RecordingCanvas::GradientFillTriangles(const TTriVertex* v, int nv, const int (*tri)[3], int ntri) {
  DrawCall& c = AddPoints(DrawKind::Gradient, nullptr, 0);
  for (int i = 0; v && i < nv; ++i) {
    c.Vertices.push_back(v[i]);
    c.Points.push_back({v[i].X, v[i].Y});
  }
  // The vertices are already device pixels, so they are copied without LPtoDP; mapping them would
  // shift them twice.
  c.DevicePoints = c.Points;
  for (int i = 0; tri && i < ntri; ++i) c.Triangles.push_back({tri[i][0], tri[i][1], tri[i][2]});
  // The call is recorded even when declined, so a test sees the attempt as well as whatever the
  // painter draws instead.
  return GradientSupported;
}
