// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/canvas/QtPrint.h"

#include <QPdfWriter>
#include <QPrinter>

// Runs print jobs as pages of a Qt paged device and works out paper measures from its page layout.
// BeginJob opens a canvas whose painter starts the document, NewPage moves the device on, and
// Finish drops the canvas to close the document. EndJob leaves it open for a device that continues
// jobs, so several jobs can share one output. PrintToPdf drives the same path over a PDF writer.
TPrinterGeometry GeometryOf(const QPageLayout& layout, double dpiX, double dpiY) {
  TPrinterGeometry g;
  g.DotsPerMmX = dpiX / 25.4;
  g.DotsPerMmY = dpiY / 25.4;
  const QRectF paint = layout.paintRect(QPageLayout::Millimeter), full = layout.fullRect(QPageLayout::Millimeter);
  g.PrintableWidthMm = paint.width();
  g.PrintableHeightMm = paint.height();
  g.PaperWidthMm = full.width();
  g.PaperHeightMm = full.height();
  // Millimetres to device dots: a 5 mm left margin at 4800 dpi gives 5 * 188.98, about 945.
  g.OffsetXPx = paint.left() * g.DotsPerMmX;
  g.OffsetYPx = paint.top() * g.DotsPerMmY;
  return g;
}

QtPagedPrinter::QtPagedPrinter(QPagedPaintDevice& device, std::string name, bool continueJobs)
    : device_(device), name_(std::move(name)), continueJobs_(continueJobs) {}

QtPagedPrinter::~QtPagedPrinter() { Finish(); }

bool QtPagedPrinter::Landscape() const { return device_.pageLayout().orientation() == QPageLayout::Landscape; }

void QtPagedPrinter::SetLandscape(bool on) {
  device_.setPageOrientation(on ? QPageLayout::Landscape : QPageLayout::Portrait);
}

TPrinterGeometry QtPagedPrinter::Geometry() const {
  return GeometryOf(device_.pageLayout(), device_.logicalDpiX(), device_.logicalDpiY());
}

bool QtPagedPrinter::BeginJob(const std::string& title) {
  if (open_) return device_.newPage();  // a continued job: the orientation applies to this page
  // The title must be set before the canvas exists, because its painter starts the document.
  SetTitle(title);
  aborted_ = false;
  canvas_ = std::make_unique<QtCanvas>(device_);
  open_ = canvas_->Painter().isActive();
  if (!open_) canvas_.reset();
  return open_;
}

bool QtPagedPrinter::NewPage() { return device_.newPage(); }

bool QtPagedPrinter::EndJob() {
  if (!continueJobs_) Finish();
  return true;
}

void QtPagedPrinter::AbortJob() {
  aborted_ = true;
  // Abort has to reach the device while the painter is still active; Finish ends it.
  Abort();
  Finish();
}

// May be called repeatedly: with no canvas left it changes nothing, so the destructor can follow
// EndJob.
void QtPagedPrinter::Finish() {
  canvas_.reset();  // ends the painter and with it the document
  open_ = false;
}

QtPrinterPort::QtPrinterPort(QPrinter& printer)
    : QtPagedPrinter(printer,
                     printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().toStdString()
                                                                    : printer.printerName().toStdString(),
                     printer.outputFormat() == QPrinter::PdfFormat),
      printer_(printer) {}

void QtPrinterPort::SetTitle(const std::string& title) { printer_.setDocName(QString::fromStdString(title)); }

void QtPrinterPort::Abort() { printer_.abort(); }

TPrintOutcome PrintToPdf(const TPrintRequest& r, QIODevice& out, const TPdfPrintOptions& o) {
  QPdfWriter pdf(&out);
  pdf.setResolution(o.Dpi);
  pdf.setCreator("Tafelschmiede");
  pdf.setTitle(QString::fromStdString(PrintJobTitle(r.ProjectFile)));
  pdf.setPageLayout(QPageLayout(o.Page, QPageLayout::Portrait, o.MarginsMm, QPageLayout::Millimeter));
  QtPagedPrinter port(pdf, "PDF", true);
  TPrintStatus quiet;
  const TPrintOutcome res = RunPrint(r, port, quiet);
  // Closes the PDF, so `out` is complete on return.
  port.Finish();
  return res;
}
