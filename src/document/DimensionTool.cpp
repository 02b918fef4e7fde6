// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DimensionTool.h"

#include "document/Frontplatte.h"
#include "document/View.h"
#include "objects/Bt_Bemassung.h"

TDimensionTool::TDimensionTool() : TCreateTool(emBemassung, TEditorCursor::Default) {}
TDimensionTool::~TDimensionTool() = default;

void TDimensionTool::MouseUp(TEditor& e, const TEditorMouse& m) {
  if (m.Button == TMouseButton::mbRight) {
    obj_.reset();
    phase_ = 0;
    e.EndCreation();
    return;
  }
  if (m.Button != TMouseButton::mbLeft) return;
  TakePoint(e, m.Snapped);
  if (!obj_) {
    TPlatine& p = *e.Panel();
    p.DeselectAll();
    const bool outline = e.View()->UmrissModus();
    obj_ = NewDimension(m.Snapped, AppMassVorgaben(), p.MarkerColor(outline));
    TakeAttributes(e, *obj_, false);
    obj_->SetXORFlag(true);
    phase_ = 1;
    e.OverlayChanged();
    return;
  }
  if (phase_ == 1) {
    obj_->Punkte.Punkt2 = m.Snapped;
    obj_->Punkte.Lagepunkt = MidPoint(obj_->Punkte.Punkt1, m.Snapped);
    obj_->Update();
    phase_ = 2;
    e.OverlayChanged();
    return;
  }
  obj_->Punkte.Lagepunkt = m.Snapped;
  obj_->SetXORFlag(false);
  obj_->Update();
  phase_ = 0;
  Commit(e, std::move(obj_));
  e.FireNeuesBauteil();
  e.EndCreation();
}

void TDimensionTool::Follow(TEditor& e, const TEditorMouse& m) {
  if (!obj_) {
    TCreateTool::Follow(e, m);
    return;
  }
  TMassPunkte& p = obj_->Punkte;
  if (phase_ == 1) {
    p.Punkt2 = m.Snapped;
    p.Lagepunkt = MidPoint(p.Punkt1, p.Punkt2);
    e.ShowDeltaStatus({p.Punkt2.X - p.Punkt1.X, p.Punkt2.Y - p.Punkt1.Y});
  } else {
    p.Lagepunkt = m.Snapped;
    e.ShowPositionStatus(m.Snapped);
  }
  obj_->Update();
  e.OverlayChanged();
}

void TDimensionTool::Cancel(TEditor& e) {
  if (!obj_) return;
  obj_.reset();
  phase_ = 0;
  e.OverlayChanged();
}

void TDimensionTool::PaintFeedback(const TEditor&, Canvas& c) const {
  if (obj_) obj_->Paint(c);
}
