// The drawing area's widget: shows one TPlatine at its control size inside the
// scroll area. Only the visible part is painted, into a backing image the size
// of the scroll area's viewport, through QtCanvas; widget coordinates are the
// panel's control pixels (world x Zoom / 50).
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class Canvas;
class QRubberBand;
class QScrollArea;
class TPlatine;

class PanelView : public QWidget {
  Q_OBJECT
 public:
  explicit PanelView(QScrollArea* area);
  // Zoom step of one wheel notch and of the zoom-in and zoom-out commands.
  static constexpr double ZoomStepFactor = 1.25;
  ~PanelView() override;

  // Shows the panel (not owned) and wires its window seams; null shows nothing.
  void SetPanel(TPlatine* p);
  TPlatine* Panel() const { return panel_; }
  QScrollArea* Area() const { return area_; }

  // Client size of the scroll area, as the panel's zoom commands measure it.
  void UpdateParentSize();
  // Moves the scroll bars to the panel's ScrollX/ScrollY and writes back what they took.
  void ApplyPanelScroll();
  // The last painted viewport image (for tests and screenshots).
  const QImage& Backing() const { return backing_; }
  // Paints the visible part now into the backing image.
  void Render();
  // The panel changed: paint it anew at the next paint event.
  void Refresh();

 signals:
  // Selection changed by a click or the rubber band.
  void SelectionChanged();
  // Mouse moved over the panel, in world units.
  void WorldMouseMoved(double x, double y);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void ClickSelect(QPoint control, bool add);
  void PaintSelectionOutline(Canvas& c);
  QPoint ScrollPos() const;

  QScrollArea* area_;
  TPlatine* panel_ = nullptr;
  QImage backing_;
  QPoint renderedAt_;  // scroll position the image was painted at
  bool dirty_ = true;
  QRubberBand* band_ = nullptr;
  QPoint pressPos_;
  bool pressed_ = false;
};
