// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ZoomTool.h"

#include <algorithm>
#include <cstdlib>

#include "document/View.h"

void TZoomTool::MouseDown(TEditor& e, const TEditorMouse& m) {
  TPanelView& v = *e.View();
  if (m.Button == TMouseButton::mbRight || (m.Button == TMouseButton::mbLeft && m.ShiftHeld())) {
    v.ZoomAt(m.Control, ZoomStep, false);
    v.InvalidateAll();
    e.OverlayChanged();
    return;
  }
  if (m.Button != TMouseButton::mbLeft) return;
  band_ = true;
  start_ = corner_ = m.Control;
  e.OverlayChanged();
}

void TZoomTool::MouseMove(TEditor& e, const TEditorMouse& m) {
  if (!band_ || (m.Control.X == corner_.X && m.Control.Y == corner_.Y)) return;
  corner_ = m.Control;
  e.OverlayChanged();
}

void TZoomTool::MouseUp(TEditor& e, const TEditorMouse& m) {
  if (m.Button != TMouseButton::mbLeft || !band_) return;
  band_ = false;
  corner_ = m.Control;
  TPanelView& v = *e.View();
  const int w = std::abs(corner_.X - start_.X), h = std::abs(corner_.Y - start_.Y);
  if (w < MinBandPixels || h < MinBandPixels) {
    v.ZoomAt(start_, ZoomStep, true);
  } else {
    // The band's centre goes to the centre of the area, the band fills it.
    const TPoint centre{(start_.X + corner_.X) / 2, (start_.Y + corner_.Y) / 2};
    v.ZoomAt(centre, std::min(double(v.ClientWidth) / w, double(v.ClientHeight) / h), true);
  }
  v.InvalidateAll();
  e.OverlayChanged();
}

void TZoomTool::Cancel(TEditor& e) {
  if (!band_) return;
  band_ = false;
  e.OverlayChanged();
}

void TZoomTool::PaintOverlay(const TEditor& e, Canvas& c) const {
  if (band_) e.PaintBand(c, start_, corner_);
}
