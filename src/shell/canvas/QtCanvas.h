// SPDX-License-Identifier: GPL-3.0-or-later
// Canvas over a QPainter: screen (a widget's painter or its backing QImage),
// picture export (QImage) and printing (QPrinter). Every coordinate goes
// through the Canvas mapping and is drawn in device pixels with an identity
// painter transform and no antialiasing, so pixels land where the core's hit
// tests expect them and XOR feedback drawn twice restores the screen exactly.
//
//   QImage img(w, h, QImage::Format_RGB32);
//   QtCanvas c(img);            // or QtCanvas c(painter) inside a paintEvent
//   c.SetMapMode(TMapMode::Anisotropic); ...; panel.Paint(c);
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Canvas.h"

QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
// Null image when the bitmap's pixel buffer is shorter than Width x Height.
QImage ToQImage(const TBitmap& bmp);
TBitmap FromQImage(const QImage& img);
// A picture decoder (objects/bt_Bitmap.h) over Qt's image readers (JPEG and
// the rest); `unreadable` is the message for a file Qt cannot read. Needs a
// QGuiApplication.
bool DecodeWithQImage(const std::string& path, TBitmap& out, std::string* error, const std::string& unreadable);
// Spans of a device region as a QRegion.
QRegion ToQRegion(const Region& rgn);

class QtCanvas : public Canvas {
 public:
  // Opens its own painter on the device for the canvas's lifetime: a QImage,
  // a QPrinter or any other paint device.
  explicit QtCanvas(QPaintDevice& device);
  // Draws through an active painter (a widget's paintEvent); its state is
  // saved here and restored when the canvas goes away.
  explicit QtCanvas(QPainter& painter);
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  QPainter& Painter() { return *p_; }
  // Confines every later paint to `deviceRect` of the device, whatever clip a
  // painter selects: one horizontal band of a picture painted on several
  // threads, each onto the same pixels. The mapping stays the whole picture's,
  // so the band's pixels are those a paint of the whole picture gives.
  void LimitToBand(const QRect& deviceRect);
  // Whether XOR and not-XOR pens work on this device (raster engines only);
  // elsewhere those pens draw as copy.
  bool SupportsRasterOps() const { return rasterOps_; }

  TDeviceCaps DeviceCaps() const override;

  void Rectangle(int l, int t, int r, int b) override;
  void Ellipse(int l, int t, int r, int b) override;
  void Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) override;
  void Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) override;
  void Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) override;
  void Polygon(const TPoint* pts, int n) override;
  void Polyline(const TPoint* pts, int n) override;
  void PolyPolygon(const TPoint* pts, const int* counts, int polys) override;
  void PolyPolyline(const TPoint* pts, const int* counts, int polys) override;
  void FillRect(const TRect& r) override;

  // Text is drawn with a transparent background in the font colour, the
  // reference point being the top-left corner of the character cell.
  void TextOut(int x, int y, const std::string& utf8) override;
  int TextWidth(const std::string& utf8) override;
  int TextHeight(const std::string& utf8) override;

  void StretchDraw(const TRect& dest, const TBitmap& bmp) override;
  void PlgBlt(const TPoint dest[3], const TBitmap& bmp) override;

  void SelectClipRegion(const Region* rgn) override;
  TRect ClipRect() const override;

  bool GradientFillTriangles(const TTriVertex* v, int nv, const int (*tri)[3], int ntri) override;

 protected:
  void DrawLine(TPoint from, TPoint to) override;

 private:
  enum class ArcKind { Arc, Pie, Chord };
  void Setup();
  bool PenVisible() const;
  bool BrushVisible() const;
  // The pen and brush of the canvas state as Qt objects, kept while the state
  // stays the same: the painter then sees the same object and skips its
  // costly pen and brush set-up on every figure.
  const QPen& MakePen(Qt::PenJoinStyle join = Qt::RoundJoin) const;
  Qt::PenJoinStyle JoinFor(const TPoint* d, int n, bool closed) const;
  struct DevicePolys;
  DevicePolys ToDevicePolys(const TPoint* pts, const int* counts, int polys, bool closed) const;
  const QBrush& MakeBrush() const;
  // Fill and one-pixel outline in one painter call, where they take the same
  // points: what Qt draws then equals a fill followed by a stroke.
  bool FillAndThinStroke() const;
  const QPoint* ToQPoints(const TPoint* d, int n);
  // One figure's device points, repeats dropped, into dev_; returns their count.
  int DevicePoints(const TPoint* pts, int n);
  void UseMode(bool rop);
  QRect DeviceBox(int l, int t, int r, int b) const;
  // Fills with the brush (no pen), then strokes with the pen (no brush): the
  // stroke gets the pixel-centre offset a wide pen needs.
  template <class Fill, class Stroke>
  void Figure(Fill fill, Stroke stroke, Qt::PenJoinStyle join = Qt::RoundJoin);
  void ThinXorLine(TPoint a, TPoint b);
  bool VectorDeviceGradient(const TTriVertex* v, int nv, const int (*tri)[3], int ntri, QRect limit);
  void ArcFigure(ArcKind kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  QFont MakeFont();
  double PixelsToLogicalX(double px) const;
  double PixelsToLogicalY(double px) const;

  std::unique_ptr<QPainter> own_;
  QPainter* p_ = nullptr;
  bool rasterOps_ = false;
  std::map<std::string, double> cellToEm_;  // family + style -> em height / cell height
  mutable QPen pen_;
  mutable TColor penColor_ = 0;
  mutable int penWidth_ = -1;
  mutable Qt::PenJoinStyle penJoin_ = Qt::RoundJoin;
  mutable QBrush brush_;
  mutable TBrush brushKey_;
  mutable bool brushValid_ = false;
  std::vector<QPoint> qpoints_;
  std::vector<TPoint> dev_;
  bool banded_ = false;  // else the whole device
  QRect band_;
};
