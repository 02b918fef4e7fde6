#include "objects/Bt_Kombination.h"

#include "output/Plotfile.h"

TKombination::TKombination() {
  Typ = TypKombination;
  GruppenName = txKombination.Get();
  Beschreibung = GruppenName;
}

void TKombination::BuildPoints() {
  FreePoints();
  PunktZahl = 0;
  for (auto& m : Mitglieder) {
    if (m->Hidden) continue;
    m->BuildPoints();
    Points.insert(Points.end(), m->Points.begin(), m->Points.end());
    PolyCounts.insert(PolyCounts.end(), m->PolyCounts.begin(), m->PolyCounts.end());
    m->FreePoints();
  }
  PunktZahl = static_cast<int>(Points.size());
}

void TKombination::Paint(Canvas& c) {
  if (!Visible && !XORFlag) return;
  ApplyPen(c);
  ApplyBrush(c);
  bool gradient = UsesGradient();
  if (gradient) {
    Region clip = GetRegion(c);
    TRect box = c.ClipRect();  // logical; back to device for the region
    TPoint a = c.LPtoDP(TPoint{box.Left, box.Top}), z = c.LPtoDP(TPoint{box.Right, box.Bottom});
    TRect dev{a.X, a.Y, z.X, z.Y};
    NormalizeDeviceRect(dev);
    Region previous = Region::FromRect(dev);
    clip.CombineAnd(previous);
    c.SelectClipRegion(&clip);
    GradientFillRect(c, RoundRect(GetBounds()), BrushFarbe, VerlaufStyle, VerlaufFarbe);
    c.SelectClipRegion(&previous);
  }
  BuildPoints();
  c.PolyFillWinding = false;
  int polys = static_cast<int>(PolyCounts.size());
  if (polys > 0) {
    bool filled = IsFilled();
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
  FreePoints();
}

Region TKombination::GetRegion(Canvas& c) {
  if (!IsFilled()) return TGruppe::GetRegion(c);
  BuildPoints();
  Region r;
  if (!PolyCounts.empty()) {
    c.LPtoDP(Points.data(), static_cast<int>(Points.size()));
    r = Region::FromPolyPolygon(Points.data(), PolyCounts.data(), static_cast<int>(PolyCounts.size()),
                                Region::Fill::Alternate);
  }
  FreePoints();
  return r;
}

bool TKombination::HitTest(TPoint device, Canvas& c) {
  if (!IsFilled()) return TGruppe::HitTest(device, c);
  if (Hidden && !IsMarkiert()) return false;
  // The bounds reject most points before the outline is built.
  if (!PtInRect(DeviceBounds(GetBounds(), c), device)) return false;
  return GetRegion(c).Contains(device.X, device.Y);
}

void TKombination::Plot(TPlotFile& f) {
  BuildPoints();
  std::size_t k = 0;
  for (int count : PolyCounts) {
    for (int i = 0; i < count; ++i, ++k) {
      TPlotPoint p = ToPlotterUnits(Points[k]);
      if (i == 0) f.MoveTo(p.X, p.Y); else f.LineTo(p.X, p.Y);
    }
  }
  FreePoints();
}
