// SPDX-License-Identifier: GPL-3.0-or-later
// render IN -o OUT.png: one panel painted as an unfiltered screen view shows
// it, at a chosen resolution, through the Qt canvas into a PNG. The origin
// marker only with --origin; a picture shows no selection.
#include <CLI/CLI.hpp>

#include <QGuiApplication>
#include <QBuffer>
#include <QImage>

#include <cerrno>
#include <iostream>
#include <memory>

#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "foundation/SafeFile.h"
#include "document/PaintPanel.h"
#include "document/View.h"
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
};
}  // namespace

void AddRenderCommand(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("render", Tr(txCliRender));
  auto a = std::make_shared<RenderArgs>();
  cmd->add_option("IN", a->in, Tr(txCliFile))->required();
  cmd->add_option("-o,--output", a->out, Tr(txCliPng))->required();
  cmd->add_option("--panel", a->panel, Tr(txCliPanel))->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  // The screen zoom (pixels per millimetre) is kept within 0.5 ... 50.
  cmd->add_option("--dpi", a->dpi, Tr(txCliDpi))->check(CLI::Range(12.7, 1270.0))
      ->capture_default_str();
  cmd->add_flag("--origin", a->origin, Tr(txCliRenderOrigin));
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
    TPanelView view(p);
    view.SetZoom(a->dpi / 25.4);
    const int w = view.ControlWidth(), h = view.ControlHeight();
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || (long long)w * h > kMaxPixels) {
      std::cerr << a->in << ": " << Tr(txCliTooLarge) << " " << w << " x " << h << "\n";
      exitCode = 1;
      return;
    }
    static int argc = 1;
    static char name[] = "tafelschmiede-cli";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> qapp;
    if (!QGuiApplication::instance()) qapp = std::make_unique<QGuiApplication>(argc, argv);

    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kBackdrop);
    img.setDotsPerMeterX(int(a->dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(a->dpi / 0.0254 + 0.5));
    {
      QtCanvas c(img);
      view.ApplyViewMapping(c);
      TPaintOptions o;
      o.Origin = a->origin;
      o.Zoom = view.Zoom();
      PaintPanel(c, p, o);
    }
    // Encoded in memory and saved like every other file: complete or not at all.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const int err = img.save(&buffer, "PNG") ? SaveFileSafely(a->out, std::string_view(png.constData(), std::size_t(png.size())))
                                             : EIO;
    if (err != 0) {
      std::cerr << a->out << ": " << Tr(txCliNotWritten) << " (" << FileErrorText(err) << ")\n";
      exitCode = 1;
      return;
    }
    exitCode = 0;
  });
}
