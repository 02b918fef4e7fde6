// SPDX-License-Identifier: GPL-3.0-or-later
// render IN -o OUT.png: one panel painted as an unfiltered screen view shows
// it, at a chosen resolution, through the Qt canvas into a PNG. The origin
// marker only with --origin; a picture shows no selection.
// The other formats (--format, or OUT's extension) are the export command's
// pictures with its options: BMP and JPEG at --dpi, EMF, SVG and PDF at true
// scale, with or without the panel background (a PNG without it, too).
#include <CLI/CLI.hpp>

#include <QGuiApplication>
#include <QBuffer>
#include <QImage>

#include <cerrno>
#include <cmath>
#include <iostream>
#include <memory>

#include "cli/CliOutput.h"
#include "cli/CliTexts.h"
#include "cli/Validators.h"
#include "cli/Commands.h"
#include "foundation/SafeFile.h"
#include "document/PaintPanel.h"
#include "document/View.h"
#include "shell/canvas/BandPaint.h"
#include "shell/canvas/PictureWriter.h"
#include "shell/canvas/PngWriter.h"
#include "shell/canvas/QtCanvas.h"

namespace {
// The drawing area around the panel.
const QColor kBackdrop(0xA0, 0xA0, 0xA0);
constexpr long long kMaxPixels = 200LL * 1000 * 1000;
constexpr int kMaxSide = 30000;

struct RenderArgs {
  std::string in, out;
  int panel = 0;
  double dpi = 150;
  bool origin = false;
  std::string format;  // empty: by the output's extension
  bool noBackground = false;
  int threads = DefaultPaintThreads();
};

// The format asked for, else the one OUT's extension names; PNG is the screen view.
std::string FormatOf(const RenderArgs& a) {
  if (!a.format.empty()) return a.format;
  static const std::pair<TExportFormat, const char*> names[] = {
      {efBMP, "bmp"}, {efJPG, "jpg"}, {efEMF, "emf"}, {efSVG, "svg"}, {efPDF, "pdf"}, {efDXF, "dxf"}};
  // PDF is no picture extension: a PNG fallback would never report it.
  const TExportFormat f = ExportFormatOfFile(a.out, TExportFormat(-1));
  for (auto& [fmt, name] : names)
    if (fmt == f) return name;
  return "png";
}
}  // namespace

int RenderPanelPng(TPlatine& p, double dpi, bool origin, const std::string& out, const std::string& what,
                   int threads) {
  static int argc = 1;
  static char name[] = "tafelschmiede-cli";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QGuiApplication> qapp;
  if (!QGuiApplication::instance()) qapp = std::make_unique<QGuiApplication>(argc, argv);
  TPanelView view(p);
  view.SetZoom(dpi / 25.4);
  const int w = view.ControlWidth(), h = view.ControlHeight();
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || (long long)w * h > kMaxPixels) {
    std::cerr << what << ": " << Tr(txCliTooLarge) << " " << w << " x " << h << "\n";
    return 1;
  }
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kBackdrop);
  img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
  img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
  TPaintOptions o;
  o.Origin = origin;
  o.Zoom = view.Zoom();
  PaintPanelInBands(img, threads > 0 ? threads : DefaultPaintThreads(), p, o,
                    [&view](Canvas& c) { view.ApplyViewMapping(c); });
  // Encoded in memory and saved like every other file: complete or not at all.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  return SaveCommandOutput(out, WritePng(img, buffer, threads) ? &png : nullptr);
}

void AddRenderCommand(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("render", Tr(txCliRender));
  auto a = std::make_shared<RenderArgs>();
  cmd->add_option("IN", a->in, Tr(txCliFile))->required();
  cmd->add_option("-o,--output", a->out, Tr(txCliPictureOut))->required();
  cmd->add_option("--panel", a->panel, Tr(txCliPanel))->check(CliNonNegative())
      ->capture_default_str();
  // The screen zoom (pixels per millimetre) is kept within 0.5 ... 50.
  cmd->add_option("--dpi", a->dpi, Tr(txCliDpi))->check(CLI::Range(12.7, 1270.0))
      ->capture_default_str();
  cmd->add_flag("--origin", a->origin, Tr(txCliRenderOrigin));
  cmd->add_option("--format", a->format, Tr(txCliFormat))
      ->check(CLI::IsMember({"png", "bmp", "jpg", "emf", "svg", "pdf", "dxf"}, CLI::ignore_case));
  cmd->add_flag("--no-background", a->noBackground, Tr(txCliNoBackground));
  cmd->add_option("--threads", a->threads, Tr(txCliThreads))->check(CLI::Range(1, 64))->capture_default_str();
  cmd->callback([a, &exitCode] {
    TLoadResult res;
    if (!LoadForCommand(a->in, res)) {
      exitCode = 1;
      return;
    }
    if (a->panel >= int(res.Projekt.Platinen.size())) {
      std::cerr << "--panel " << a->panel << ": " << Tr(txCliPanelCount) << " " << res.Projekt.Platinen.size()
                << "\n";
      exitCode = 2;
      return;
    }
    TPlatine& p = *res.Projekt.Platinen[std::size_t(a->panel)];
    static int argc = 1;
    static char name[] = "tafelschmiede-cli";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> qapp;
    if (!QGuiApplication::instance()) qapp = std::make_unique<QGuiApplication>(argc, argv);

    const std::string format = FormatOf(*a);
    if (format != "png" || a->noBackground) {
      TExportOptions o;
      o.Dpi = a->dpi;
      o.Background = !a->noBackground;
      o.Format = format == "bmp" ? efBMP : format == "jpg" ? efJPG : format == "emf" ? efEMF
                                         : format == "svg" ? efSVG : format == "dxf" ? efDXF : efPDF;
      o.Threads = a->threads;
      const std::string err = format == "png" ? WriteBitmapPicture(p, o, a->out, "png") : WritePicture(p, o, a->out);
      if (!err.empty()) {
        std::cerr << a->out << ": " << Tr(txCliNotWritten) << " (" << err << ")\n";
        exitCode = 1;
        return;
      }
      exitCode = 0;
      return;
    }

    exitCode = RenderPanelPng(p, a->dpi, a->origin, a->out, a->in, a->threads);
  });
}
