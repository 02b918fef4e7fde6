// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Kombination.h"

#include <algorithm>
#include <string_view>

#include "objects/Bt_Bogen.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "foundation/ToolPath.h"

namespace {
// Drops every point that lands on the same device pixel as the point kept
// before it. Canvases draw and regions sample integer device pixels, so such
// a point only adds a zero-length edge: the figure stays the same, but a fine
// outline seen small (a grille at screen size) shrinks several times over.
// `device` receives the kept points mapped, when asked for.
void CompactForDevice(const Canvas& c, std::vector<TPoint>& pts, std::vector<int>& counts,
                      std::vector<TPoint>* device) {
  std::size_t in = 0, out = 0;
  if (device) device->clear();
  for (int& count : counts) {
    const std::size_t first = out;
    TPoint last{};
    for (int i = 0; i < count; ++i, ++in) {
      const TPoint d = c.LPtoDP(pts[in]);
      const bool lastOfLine = i == count - 1;
      if (out > first && d == last && !(lastOfLine && out - first == 1)) continue;
      pts[out++] = pts[in];
      if (device) device->push_back(d);
      last = d;
    }
    count = static_cast<int>(out - first);
  }
  pts.resize(out);
}

// Appends everything that decides the outline points of m. False for classes
// whose points depend on more (text, nested combinations, scale arcs): those
// are built every time.
bool AppendOutlineKey(TBauteil& m, std::vector<Extended>& key) {
  if (m.Hidden) {
    key.push_back(0);
    return true;
  }
  const std::string_view cls = m.ClassName();
  TLinie* l = nullptr;
  Extended tag = 0;
  if (cls == "TKreis") {
    l = &static_cast<TKreis&>(m).Outline();
    tag = 1;
  } else if (cls == "TLinie" || cls == "TRechteck" || cls == "TPolygon" || cls == "TBogen") {
    l = static_cast<TLinie*>(&m);
    tag = cls == "TLinie" ? 2 : cls == "TRechteck" ? 3 : cls == "TPolygon" ? 4 : 5;
  } else {
    return false;
  }
  key.insert(key.end(), {tag, Extended(l->Glaetten), Extended(l->GlaettenStil), l->GlaettenBetrag,
                         Extended(l->Geschlossen), Extended(l->SplineStep), Extended(l->NodeCount())});
  if (tag == 5) {
    const auto& b = static_cast<TBogen&>(m);
    key.insert(key.end(), {Extended(b.Stil), b.Mittelpunkt.X, b.Mittelpunkt.Y});
  }
  for (const auto& n : l->Nodes) key.insert(key.end(), {n.X, n.Y});
  return true;
}

}  // namespace

TKombination::TKombination() {
  Typ = TypKombination;
  GruppenName = txKombination.Get();
  Beschreibung = GruppenName;
}

// Building the joined outline of many splines costs far more than checking
// that none of their inputs changed, so the last result is kept with the
// exact values it was built from. False when a member's class is not covered.
bool TKombination::RefreshCache() {
  std::vector<Extended> key;
  for (auto& m : Mitglieder)
    if (!AppendOutlineKey(*m, key)) {
      cacheValid_ = compactValid_ = false;
      return false;
    }
  if (cacheValid_ && key == cacheKey_) return true;
  compactValid_ = false;
  TPointBuffer built;
  cacheMemberPolys_.clear();
  for (auto& m : Mitglieder) {
    const std::size_t before = built.Counts.size();
    if (!m->Hidden) m->BuildPoints(built);
    cacheMemberPolys_.push_back(static_cast<int>(built.Counts.size() - before));
  }
  cachePoints_ = std::move(built.Points);
  cacheCounts_ = std::move(built.Counts);
  cacheKey_ = std::move(key);
  cacheValid_ = true;
  return true;
}

bool TKombination::BuildVisiblePoints(const Canvas& c, TPointBuffer& out) {
  const TVisibility* v = c.Visibility;
  if (!v || std::none_of(Mitglieder.begin(), Mitglieder.end(), [v](auto& m) { return v->Hides(*m); })) {
    BuildPoints(out);
    return false;
  }
  // A view that leaves members out sees the outline of the others, built for
  // this pass alone: the kept outline stays the one of all members.
  for (auto& m : Mitglieder)
    if (!m->FilteredOn(c)) m->BuildPoints(out);
  return true;
}

void TKombination::BuildPoints(TPointBuffer& out) {
  {
    std::lock_guard lock(cacheLock_);
    if (RefreshCache()) {
      out.Points.insert(out.Points.end(), cachePoints_.begin(), cachePoints_.end());
      out.Counts.insert(out.Counts.end(), cacheCounts_.begin(), cacheCounts_.end());
      return;
    }
  }
  for (auto& m : Mitglieder)
    if (!m->Hidden) m->BuildPoints(out);
}

// The members' bounds (core bounds with `core`) as their own GetBounds and
// GetCoreBounds compute them, taken from the kept outline where a member would
// build its smoothed points for them.
std::vector<TWorldRect> TKombination::MemberBounds(bool core) {
  std::vector<TWorldRect> out;
  auto own = [core](TBauteil& m) { return core ? m.GetCoreBounds() : m.GetBounds(); };
  std::unique_lock lock(cacheLock_);
  if (!RefreshCache()) {
    lock.unlock();
    for (auto& m : Mitglieder) out.push_back(own(*m));
    return out;
  }
  std::size_t poly = 0, pt = 0;
  for (std::size_t i = 0; i < Mitglieder.size(); ++i) {
    TBauteil& m = *Mitglieder[i];
    std::size_t count = 0;
    for (int k = 0; k < cacheMemberPolys_[i]; ++k) count += static_cast<std::size_t>(cacheCounts_[poly + k]);
    // A hidden member may be of any class; the others are outlines or circles.
    const TLinie* l = m.Hidden                                         ? nullptr
                      : std::string_view(m.ClassName()) == "TKreis" ? &static_cast<TKreis&>(m).Outline()
                                                                       : static_cast<TLinie*>(&m);
    if (!l || !l->Glaetten || l->NodeCount() <= 2) {
      out.push_back(own(m));
    } else if (count == 0) {
      out.push_back({});
    } else {
      TWorldRect r = SentinelRect;
      for (std::size_t j = pt; j < pt + count; ++j) {
        r.Left = std::min<Extended>(r.Left, cachePoints_[j].X);
        r.Top = std::min<Extended>(r.Top, cachePoints_[j].Y);
        r.Right = std::max<Extended>(r.Right, cachePoints_[j].X);
        r.Bottom = std::max<Extended>(r.Bottom, cachePoints_[j].Y);
      }
      const Extended h = m.StiftBreite / 2;
      r = {r.Left - h, r.Top - h, r.Right + h, r.Bottom + h};
      NormalizeRect(r);
      if (core) {
        // As TBauteil::GetCoreBounds does.
        r = {r.Left + h, r.Top + h, r.Right - h, r.Bottom - h};
        NormalizeRect(r);
      }
      out.push_back(r);
    }
    poly += static_cast<std::size_t>(cacheMemberPolys_[i]);
    pt += count;
  }
  return out;
}

TWorldRect TKombination::UnionOfMembers(bool core) {
  if (Mitglieder.empty()) return {};
  const std::vector<TWorldRect> b = MemberBounds(core);
  TWorldRect r = b.front();
  NormalizeRect(r);
  for (std::size_t i = 1; i < b.size(); ++i) r = UnionRect(r, b[i]);
  return r;
}

TWorldRect TKombination::GetBounds() { return UnionOfMembers(false); }
TWorldRect TKombination::GetCoreBounds() { return UnionOfMembers(true); }

void TKombination::Paint(Canvas& c) {
  if (!Visible && !XORFlag) return;
  ApplyPen(c);
  ApplyBrush(c);
  bool gradient = UsesGradient(c);
  if (gradient) {
    TRect box = c.ClipRect();  // logical; back to device for the region
    TPoint a = c.LPtoDP(TPoint{box.Left, box.Top}), z = c.LPtoDP(TPoint{box.Right, box.Bottom});
    TRect dev{a.X, a.Y, z.X, z.Y};
    NormalizeDeviceRect(dev);
    Region clip = GetRegion(c, DeviceClip(c));
    Region previous = Region::FromRect(dev);
    clip.CombineAnd(previous);
    c.SelectClipRegion(&clip);
    GradientFillRect(c, RoundRect(GetBounds()), BrushFarbe, VerlaufStyle, VerlaufFarbe);
    c.SelectClipRegion(&previous);
  }
  TScratchPoints buf;
  TPointBuffer& pts = *buf;
  const bool own = BuildVisiblePoints(c, pts);
  // Repaints under the same mapping (an expose, a blink of the selection)
  // reuse the compaction as well.
  const TMapping& scale = c.Mapping();
  if (own) {
    CompactForDevice(c, pts.Points, pts.Counts, nullptr);
  } else {
    std::lock_guard lock(cacheLock_);
    if (cacheValid_ && compactValid_ && scale == compactMapping_) {
      pts.Points = compactPoints_;
      pts.Counts = compactCounts_;
    } else {
      CompactForDevice(c, pts.Points, pts.Counts, nullptr);
      compactValid_ = cacheValid_;
      if (compactValid_) {
        compactMapping_ = scale;
        compactPoints_ = pts.Points;
        compactCounts_ = pts.Counts;
      }
    }
  }
  const std::vector<TPoint>& Points = pts.Points;
  const std::vector<int>& PolyCounts = pts.Counts;
  c.PolyFillWinding = false;
  int polys = static_cast<int>(PolyCounts.size());
  if (polys > 0) {
    bool filled = IsFilled(c);
    if (!filled || gradient)
      c.PolyPolyline(Points.data(), PolyCounts.data(), polys);
    else
      c.PolyPolygon(Points.data(), PolyCounts.data(), polys);
    if (IsMachined()) {
      c.Pen = TPen{clSilver, 0, TPenStyle::Solid, c.Pen.Mode};
      if (filled)
        c.PolyPolygon(Points.data(), PolyCounts.data(), polys);
      else
        c.PolyPolyline(Points.data(), PolyCounts.data(), polys);
    }
  }
}

Region TKombination::GetRegion(Canvas& c, const TRect& within) {
  if (!IsFilled(c)) return TGruppe::GetRegion(c, within);
  TScratchPoints pts;
  BuildVisiblePoints(c, *pts);
  return DeviceRegion(c, *pts, within);
}

Region TKombination::DeviceRegion(Canvas& c, TPointBuffer& pts, const TRect& within) {
  TScratchPoints device;
  CompactForDevice(c, pts.Points, pts.Counts, &device->Points);
  if (pts.Counts.empty()) return {};
  return Region::FromPolyPolygon(device->Points.data(), pts.Counts.data(), pts.Polys(),
                                 Region::Fill::Alternate, within);
}

bool TKombination::HitTest(TPoint device, Canvas& c) {
  if (!IsFilled(c)) return TGruppe::HitTest(device, c);
  if (HiddenOn(c)) return false;
  // Even-odd parity is the sum over the outlines, and an outline whose box
  // misses the point adds nothing: only the members around it are built.
  TScratchPoints pts, dev;
  for (auto& m : Mitglieder) {
    if (m->FilteredOn(c) || !PtInRect(DeviceBounds(m->GetPaintBounds(), c), device)) continue;
    m->BuildPoints(*pts);
  }
  CompactForDevice(c, pts->Points, pts->Counts, &dev->Points);
  return !pts->Empty() && Region::PolyPolygonContains(dev->Points.data(), pts->Counts.data(), pts->Polys(),
                                                       Region::Fill::Alternate, device.X, device.Y);
}

void TKombination::DropShapeCache() {
  TGruppe::DropShapeCache();
  std::lock_guard lock(cacheLock_);
  cacheValid_ = compactValid_ = false;
  cacheKey_ = {};
  cachePoints_ = {};
  cacheCounts_ = {};
  cacheMemberPolys_ = {};
  compactPoints_ = {};
  compactCounts_ = {};
}

void TKombination::Plot(TToolPathSink& f) {
  TScratchPoints pts;
  BuildPoints(*pts);
  std::size_t k = 0;
  for (int count : pts->Counts) {
    for (int i = 0; i < count; ++i, ++k) {
      if (i == 0) f.MoveTo(pts->Points[k]); else f.LineTo(pts->Points[k]);
    }
  }
}
