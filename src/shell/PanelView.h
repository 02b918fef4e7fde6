// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing area's widget: shows one panel through a core TPanelView at its
// control size inside the scroll area. Only the visible part is painted, into
// a cached image the size of the scroll area's viewport, through QtCanvas;
// widget coordinates are the view's control pixels (world x Zoom / 50). The
// image is painted anew only when the view asks for it; the editor's overlay
// (rubber band, dragged outlines, frame handles) is drawn over a copy of it at
// every paint.
//
// Mouse, key and wheel events are translated into the editor's calls; the
// widget keeps no editing state.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "document/Editor.h"
#include "foundation/Signal.h"

class QScrollArea;
class QTimer;
class TPanelView;
class TPlatine;

class PanelView : public QWidget {
  Q_OBJECT
 public:
  explicit PanelView(QScrollArea* area);
  // Zoom step of one wheel notch and of the zoom-in and zoom-out commands.
  static constexpr double ZoomStepFactor = 1.25;
  ~PanelView() override;

  // Shows a panel through the view (not owned) and wires its window seams;
  // null shows nothing.
  void SetView(TPanelView* v);
  TPanelView* View() const { return view_; }
  TPlatine* Panel() const;
  QScrollArea* Area() const { return area_; }

  // Client size of the scroll area, as the view's zoom commands measure it.
  void UpdateParentSize();
  // Moves the scroll bars to the view's ScrollX/ScrollY and writes back what they took.
  void ApplyPanelScroll();
  // The cached picture of the visible part of the panel, without the overlay.
  const QImage& Backing() const { return backing_; }
  // What the widget shows: the cached picture with the editor's overlay.
  QImage Composed() const;
  // Paints the visible part now into the cached image.
  void Render();
  TEditor& Editor() { return editor_; }
  // The panel changed: paint it anew at the next paint event.
  void Refresh();

 signals:
  // A mouse button was released or a key used (the selection may have changed).
  void SelectionChanged();
  // Mouse moved over the panel, in world units.
  void WorldMouseMoved(double x, double y);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QPoint ScrollPos() const;
  void FollowCursor();
  // The auto-scroll timer runs while the editor asks to scroll.
  void FollowAutoScroll();
  void ScrollBy(int dx, int dy);

  QScrollArea* area_;
  TPanelView* view_ = nullptr;
  QImage backing_;
  QPoint renderedAt_;  // scroll position the image was painted at
  bool dirty_ = true;
  TEditor editor_;
  QTimer* scrollTimer_ = nullptr;
  TConnection overlayConn_, cursorConn_;
  // A middle-button drag pans: where it started on the screen and the scroll then.
  bool panning_ = false;
  QPoint panFrom_, panScroll_;
};
