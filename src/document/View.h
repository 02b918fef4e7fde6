// SPDX-License-Identifier: GPL-3.0-or-later
// TPanelView: one window's view of a panel. The panel (TPlatine) is the
// document; a view holds what differs between windows that show it: zoom,
// scroll offsets, the client size of the scroll area, the view filters, the
// outline look, the snap flag, auto-scroll and the ruler signs. It maps between
// control pixels and world units, paints the panel through PaintPanel and
// hit-tests it under its own filters; several views of one panel never see
// each other's settings.
//
// Two pixel spaces: control pixels (mouse positions, ClientToWorld) are
// world x Zoom / 50 without scrolling; a paint canvas's device pixels are
// control pixels minus (ScrollX, ScrollY), i.e. what the visible area shows.
//
// The panel asks its views to repaint through its OnInvalidate signal in world
// terms; each view maps that to its own device pixels and passes it on through
// OnInvalidateRect.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>

#include "document/Frontplatte.h"
#include "foundation/Canvas.h"
#include "foundation/Geometry.h"
#include "foundation/Signal.h"

// The four view filters: false leaves that kind of object out.
struct TViewFilters {
  bool MitBemassung = true, MitBohren = true, MitGravur = true, MitSymbolen = true;
  bool AnyOff() const { return !(MitBemassung && MitBohren && MitGravur && MitSymbolen); }
  friend bool operator==(const TViewFilters&, const TViewFilters&) = default;
};

// The filters as a rule over one panel's objects. Which group members a filter
// concerns depends on where they sit (dimensions and their parts, milled or
// engraved member groups), so the rule walks the objects once and keeps the
// set it hides.
class TFilterRule : public TVisibility {
 public:
  TFilterRule() = default;
  TFilterRule(const TPlatine& p, const TViewFilters& f) { Build(p, f); }
  void Build(const TPlatine& p, const TViewFilters& f);
  bool Hides(const TBauteil& b) const override { return hidden_.count(&b) != 0; }
  bool Empty() const { return hidden_.empty(); }

 private:
  void Walk(const TBauteil& b, const TViewFilters& f, int depth, bool topIsDim, bool underDim,
            bool underMilled, bool underEngraved);
  std::unordered_set<const TBauteil*> hidden_;
};

class TPanelView {
 public:
  explicit TPanelView(TPlatine& panel);
  ~TPanelView();
  TPanelView(const TPanelView&) = delete;
  TPanelView& operator=(const TPanelView&) = delete;

  TPlatine& Panel() const { return panel_; }

  // ---- zoom and scroll ----
  double Zoom() const { return zoom_; }
  void SetZoom(double v);  // clamped to 0.5 ... 50; resizes the control; no event
  static constexpr double MinZoom = 0.5, MaxZoom = 50;
  std::int32_t ScrollX = 0, ScrollY = 0;  // pixels
  int ClientWidth = 0, ClientHeight = 0;  // client area of the scroll box
  int ControlWidth() const;               // Round(Breite * Zoom / 50) + 4
  int ControlHeight() const;              // Round(Hoehe * Zoom / 50) + 4
  bool WillsteAutoScroll = false;
  bool SnapActive = false;
  // Rulers and the cursor position show x (y) with the opposite sign.
  bool InvertX = false, InvertY = false;
  // Alignment and grid snapping measure the outer bounds instead of the core ones.
  bool UseOuterBounds = false;
  // The grid is painted when the panel shows it and this is set.
  bool ShowGrid = true;

  // ---- filters and outline mode ----
  const TViewFilters& Filters() const { return filters_; }
  bool MitBemassung() const { return filters_.MitBemassung; }
  bool MitBohren() const { return filters_.MitBohren; }
  bool MitGravur() const { return filters_.MitGravur; }
  bool MitSymbolen() const { return filters_.MitSymbolen; }
  // A change deselects what the filter now hides and repaints the view.
  void SetMitBemassung(bool v);
  void SetMitBohren(bool v);
  void SetMitGravur(bool v);
  void SetMitSymbolen(bool v);
  void SetFilters(const TViewFilters& f);
  bool AnyFilterOff() const { return filters_.AnyOff(); }
  bool UmrissModus() const { return umriss_; }
  void SetUmrissModus(bool v);
  // The rule of this view's filters over the panel as it is now; null when
  // nothing is filtered.
  const TVisibility* Visibility();
  // Panel colour as this view shows it (white in outline mode), the contrast
  // colour and the marker colour of frame handles and the origin.
  TColor PanelColor() const { return umriss_ ? clWhite : panel_.StoredFrontplattenFarbe(); }
  TColor MarkerColor() const { return panel_.MarkerColor(umriss_); }

  // ---- mapping ----
  void ApplyViewMapping(Canvas& c) const;
  // Mapping, filters and outline look of this view on a canvas.
  void PrepareCanvas(Canvas& c);
  TWorldPoint ClientToWorld(TPoint p) const;
  TPoint WorldToClient(TWorldPoint p) const;
  // ClientToWorld; with SnapActive clamped to the panel's far edges and snapped.
  TWorldPoint MouseToWorld(TPoint p) const;
  TPoint ClientToDevice(TPoint p) const { return {p.X - ScrollX, p.Y - ScrollY}; }
  // Drawing-free canvas with this view's mapping, filters and outline look:
  // hit tests and invalidation outside a paint.
  Canvas& MeasureCanvas();

  // ---- view operations (each fires OnChange) ----
  void ZoomToPanel();
  void ZoomToObjects(bool selectedOnly);
  void ZoomAt(TPoint pixel, double factor, bool in);
  // Zoom by `factor` (> 1 in, < 1 out) about a control pixel: the world point
  // under it stays under the same pixel of the visible area (the scroll
  // offsets follow; the window clamps them to its scroll range).
  void ZoomAbout(TPoint control, double factor);
  void RestoreView(const TAnsicht& v);
  TAnsicht CaptureView(int panelIndex) const;  // current view for the view list

  // ---- hit tests under this view's filters (control pixels) ----
  // Topmost shown object under the point, or null.
  TBauteil* ObjectAt(TPoint control);
  // Rubber band: selects what the rectangle touches (adds to the selection with `add`).
  void SelectInRect(const TRect& controlRect, bool add);

  // ---- painting ----
  // The screen paint: background, grid, objects and node marks under this
  // view's filters, and the origin marker. Tool feedback is the editor's
  // overlay, drawn over this.
  void Paint(Canvas& c);

  // ---- seams to the window ----
  // Zoom or scroll offsets changed: the window moves its scroll bars.
  TSignal<TPanelView&> OnChange;
  // Device pixels of the visible area to repaint (no erase).
  std::function<void(const TRect& deviceRect)> OnInvalidateRect;
  // The control's pixel size changed (see ControlWidth/ControlHeight).
  std::function<void(int width, int height)> OnResize;
  // Scroll bar positions of the enclosing scroll area, read at every Paint.
  std::function<TPoint()> ParentScrollPos;
  void InvalidateAll();
  void InvalidateWorldRect(TWorldRect r, int growWorld);

 private:
  void SetFilter(bool TViewFilters::*field, bool v);
  void AfterFilterChange();
  void OnPanelInvalidate(const TInvalidation& i);
  void SetScrollToCentre(TWorldPoint centre);
  static void InvalidateThunk(void* ctx, const TRect& r);

  TPlatine& panel_;
  double zoom_ = 1.0;
  bool umriss_ = false;
  TViewFilters filters_;
  TFilterRule rule_;
  std::unique_ptr<Canvas> measure_;
  TConnection invalidateConn_, resizeConn_;
  struct {
    bool Valid = false;
    TPoint Device{0, 0}, Scroll{0, 0};
    TWorldPoint World{0, 0};
  } zoomAnchor_;
};

// The world point at the visible area's top-left corner.
TWorldPoint VisibleTopLeft(const TPanelView& v);
