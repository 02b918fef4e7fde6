// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through Qt: the print loop's printer (output/Print.h) over a paged
// paint device, a QPrinter for the print system or a QPdfWriter for a PDF,
// with the paper geometry taken from the device's QPageLayout.
#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>

#include <memory>
#include <string>

#include "output/Print.h"
#include "shell/canvas/QtCanvas.h"

class QIODevice;
class QPrinter;

// Printable area, paper and physical offsets of a layout at `dpiX` x `dpiY`.
TPrinterGeometry GeometryOf(const QPageLayout& layout, double dpiX, double dpiY);

class QtPagedPrinter : public TPrinterPort {
 public:
  // `continueJobs`: the device cannot start a second document in the same
  // output (a PDF file), so a new job goes on in the open one on a new page.
  QtPagedPrinter(QPagedPaintDevice& device, std::string name, bool continueJobs);
  ~QtPagedPrinter() override;

  std::string Name() const override { return name_; }
  bool Landscape() const override;
  void SetLandscape(bool on) override;
  TPrinterGeometry Geometry() const override;
  bool BeginJob(const std::string& title) override;
  bool NewPage() override;
  Canvas& PageCanvas() override { return *canvas_; }
  bool EndJob() override;
  void AbortJob() override;
  // Ends the document a continued job left open.
  void Finish();
  bool Aborted() const { return aborted_; }

 protected:
  virtual void SetTitle(const std::string& title) {}
  virtual void Abort() {}

 private:
  QPagedPaintDevice& device_;
  std::string name_;
  bool continueJobs_;
  bool open_ = false;  // a document was started and not finished
  bool aborted_ = false;
  std::unique_ptr<QtCanvas> canvas_;
};

// A QPrinter of the print system (or its PDF output): its job title and abort.
class QtPrinterPort : public QtPagedPrinter {
 public:
  explicit QtPrinterPort(QPrinter& printer);

 protected:
  void SetTitle(const std::string& title) override;
  void Abort() override;

 private:
  QPrinter& printer_;
};

struct TPdfPrintOptions {
  QPageSize Page{QPageSize::A4};
  QMarginsF MarginsMm{5, 5, 5, 5};
  // Fine enough that a one-pixel pen and the last device column of a
  // rectangle lie within 0.01 mm of the true edge.
  int Dpi = 4800;
};

// Prints the request into a PDF written to `out`; a Qt GUI application must exist.
TPrintOutcome PrintToPdf(const TPrintRequest& r, QIODevice& out, const TPdfPrintOptions& o = {});
