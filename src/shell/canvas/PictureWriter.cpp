// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/canvas/PictureWriter.h"

#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>
#include <new>

#include "document/Frontplatte.h"
#include "foundation/Texts.h"
#include "shell/canvas/BandPaint.h"
#include "shell/canvas/PngWriter.h"
#include "shell/canvas/QtCanvas.h"

namespace {
constexpr Text3 txNoMemory{"Nicht genügend Speicher für eine Bitmap von", "Not enough memory for a bitmap of",
                           "Mémoire insuffisante pour une image de"};
constexpr Text3 txPixels{"Pixeln", "pixels", "pixels"};
// JPEG quality: the panels' edges and small print stay clean.
constexpr int kJpegQuality = 90;
// A PDF device pixel is one world unit (1/50 mm), as in the vector files.
constexpr int kPdfDpi = 1270;

// The vector pictures have no gradients: the painters fall back to the plain
// fill, as they do in the EMF and SVG files, instead of a picture of each triangle.
class PdfCanvas : public QtCanvas {
 public:
  using QtCanvas::QtCanvas;
  bool GradientFillTriangles(const TTriVertex*, int, const int (*)[3], int) override { return false; }
};

std::string Commit(QSaveFile& f) {
  if (f.commit()) return {};
  return f.errorString().toStdString();
}
}  // namespace

std::string WriteBitmapPicture(const TPlatine& p, const TExportOptions& o, const std::string& file,
                               const char* qtFormat) {
  const TPlatine::TPictureFrame f = p.PictureFrame(o.Background, o.OnlySelected, o.Dpi);
  if (f.Empty()) return NothingToExportText();
  // A null image is Qt's answer to an allocation it could not make.
  QImage img;
  try {
    img = QImage(f.Width, f.Height, QImage::Format_RGB32);
  } catch (const std::bad_alloc&) {
    img = QImage();
  }
  if (img.isNull())
    return std::string(txNoMemory.Get()) + " " + std::to_string(f.Width) + " x " + std::to_string(f.Height) + " " +
           txPixels.Get();
  img.fill(Qt::white);
  const int dpm = int(o.Dpi / 0.0254 + 0.5);
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  const auto map = [&f](Canvas& c) { TPlatine::MapPicture(c, f); };
  const std::unique_ptr<Canvas> mapped = TPlatine::MakeNullCanvas();
  map(*mapped);
  PaintPanelInBands(img, o.Threads > 0 ? o.Threads : DefaultPaintThreads(), p,
                    TPlatine::PictureOptions(*mapped, o.OnlySelected, o.Background), map);
  QSaveFile out(QString::fromStdString(file));
  if (!out.open(QIODevice::WriteOnly)) return out.errorString().toStdString();
  if (std::string(qtFormat) == "png") {
    if (!WritePng(img, out, o.Threads)) {
      out.cancelWriting();
      return "PNG";
    }
    return Commit(out);
  }
  QImageWriter w(&out, qtFormat);
  if (std::string(qtFormat) == "jpg") w.setQuality(kJpegQuality);
  if (!w.write(img)) {
    out.cancelWriting();
    return w.errorString().toStdString();
  }
  return Commit(out);
}

namespace {
std::string WritePdf(const TPlatine& p, const TExportOptions& o, const std::string& file) {
  const TPlatine::TPictureFrame f = p.PictureFrame(o.Background, o.OnlySelected, kPdfDpi);
  if (f.Empty()) return NothingToExportText();
  QSaveFile out(QString::fromStdString(file));
  if (!out.open(QIODevice::WriteOnly)) return out.errorString().toStdString();
  {
    QPdfWriter pdf(&out);
    pdf.setCreator("Tafelschmiede");
    pdf.setResolution(kPdfDpi);
    // The picture is drawn at true scale from the page's top-left corner; the
    // page (whole points in a PDF) is the picture rounded up, without margins.
    const QSize points(int(std::ceil(f.Width / 50.0 / 25.4 * 72 - 1e-6)), int(std::ceil(f.Height / 50.0 / 25.4 * 72 - 1e-6)));
    const QPageSize size(points, QString(), QPageSize::ExactMatch);
    pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    PdfCanvas c(pdf);
    if (!c.Painter().isActive()) {
      out.cancelWriting();
      return "PDF";
    }
    p.PaintPicture(c, f, o.OnlySelected, o.Background);
  }
  return Commit(out);
}
}  // namespace

std::string WritePicture(const TPlatine& p, const TExportOptions& o, const std::string& file) {
  switch (o.Format) {
    case efBMP: return WriteBitmapPicture(p, o, file, "bmp");
    case efJPG: return WriteBitmapPicture(p, o, file, "jpg");
    case efPDF: return WritePdf(p, o, file);
    case efEMF:
    case efSVG:
    case efDXF: return WriteVectorPicture(p, o, file);
  }
  return WriteVectorPicture(p, o, file);
}
