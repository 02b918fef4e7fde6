// SPDX-License-Identifier: GPL-3.0-or-later
// font FILE.shx|FILE.shp [--text T] -o OUT.png: a string, or the table of all
// 255 glyphs, drawn in a shape font, for checking fonts without the program.
#include <CLI/CLI.hpp>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cerrno>
#include <iostream>
#include <memory>

#include "cli/CliOutput.h"
#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "fonts/SHXFont.h"
#include "foundation/SafeFile.h"
#include "shell/canvas/QtCanvas.h"

namespace {

struct FontArgs {
  std::string in, out, text;
  bool haveText = false;
  int height = 0;
};

constexpr int kMaxSide = 20000;

void DrawTable(QtCanvas& c, TSHXFont& f, int cell) {
  c.Font.Name = "ARIAL";
  c.Font.Height = std::max(8, cell / 6);
  c.Font.Color = 0x808080;
  c.Pen.Color = 0xC0C0C0;
  c.Pen.Width = 0;
  const int top = cell / 2;
  for (int k = 0; k <= 16; ++k) {
    c.MoveTo(k * cell, top);
    c.LineTo(k * cell, top + 16 * cell);
    c.MoveTo(0, top + k * cell);
    c.LineTo(16 * cell, top + k * cell);
  }
  c.Font.Color = clBlack;
  c.Font.Height = cell / 3;
  c.TextOut(2, 2, f.Description);
  c.Font.Height = std::max(8, cell / 6);
  c.Font.Color = 0x808080;
  // The glyph's cell height is half the cell, its baseline at two thirds.
  f.SetHeight(cell / 2);
  for (int code = 1; code <= 255; ++code) {
    const int x = (code % 16) * cell, y = top + (code / 16) * cell;
    c.TextOut(x + 2, y + 1, std::to_string(code));
    const TSHXGlyph* g = f.GetGlyph(code);
    if (!g) continue;
    c.Pen.Color = clBlack;
    const std::string ch = Cp1252ToUtf8(std::string(1, char(code)));
    // Drawn by code, not by character: code 136 is the Omega of the swaps.
    const int gx = x + (cell - g->ScaledAdvance(f.ScaleFactor())) / 2;
    const int baseline = y + cell * 2 / 3;
    f.DrawText(c, gx, code == 136 ? std::string("\xCE\xA9") : ch, baseline - f.Ascent());
    c.Pen.Color = 0xC0C0C0;
  }
}

}  // namespace

void AddFontCommand(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("font", Tr(txCliFont));
  auto a = std::make_shared<FontArgs>();
  cmd->add_option("FILE", a->in, Tr(txCliFontFile))->required();
  cmd->add_option("-o,--output", a->out, Tr(txCliPng))->required();
  auto* text = cmd->add_option("--text", a->text, Tr(txCliFontText));
  cmd->add_option("--height", a->height, Tr(txCliFontHeight))->check(CLI::Range(4, 1000));
  cmd->callback([a, text, &exitCode] {
    std::string bytes;
    if (const int err = ReadRegularFile(a->in, bytes); err != 0) {
      std::cerr << a->in << ": " << FileErrorText(err) << "\n";
      exitCode = 1;
      return;
    }
    std::unique_ptr<TSHXFont> font;
    try {
      font = std::make_unique<TSHXFont>(a->in, bytes);
    } catch (const ReadError& e) {
      std::cerr << a->in << ": " << Tr(txCliNoShapeFont) << " (" << e.Reason() << ")\n";
      exitCode = 1;
      return;
    }
    static int argc = 1;
    static char name[] = "tafelschmiede-cli";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> qapp;
    if (!QGuiApplication::instance()) qapp = std::make_unique<QGuiApplication>(argc, argv);

    QImage img;
    if (text->count() > 0) {
      const int h = a->height ? a->height : 100;
      font->SetHeight(h);
      const int margin = h / 2;
      const int w = font->TextWidth(a->text) + 2 * margin;
      const int ih = font->Ascent() + font->Descent() + 2 * margin;
      if (w > kMaxSide || ih > kMaxSide) {
        std::cerr << a->in << ": " << Tr(txCliTooLarge) << " " << w << " x " << ih << "\n";
        exitCode = 2;
        return;
      }
      img = QImage(w, ih, QImage::Format_RGB32);
      img.fill(Qt::white);
      QtCanvas c(img);
      c.Pen.Width = std::max(1, h / 25);
      font->DrawText(c, margin, a->text, margin);
    } else {
      const int cell = a->height ? a->height * 2 : 64;
      if (cell * 16 + cell / 2 > kMaxSide) {
        std::cerr << a->in << ": " << Tr(txCliTooLarge) << "\n";
        exitCode = 2;
        return;
      }
      img = QImage(cell * 16 + 1, cell * 16 + cell / 2 + 1, QImage::Format_RGB32);
      img.fill(Qt::white);
      QtCanvas c(img);
      DrawTable(c, *font, cell);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    exitCode = SaveCommandOutput(a->out, img.save(&buffer, "PNG") ? &png : nullptr);
  });
}
