// SPDX-License-Identifier: GPL-3.0-or-later
// Subcommands of tafelschmiede-cli. Each registers itself on the app and sets
// exitCode when it runs: 0 done, 1 the file could not be read or written,
// 2 wrong arguments (CLI11's own parse errors also give 2).
#pragma once

#include <string>

#include "document/Projekt.h"

namespace CLI {
class App;
}

void AddDumpCommand(CLI::App& app, int& exitCode);
void AddConvertCommand(CLI::App& app, int& exitCode);
void AddRenderCommand(CLI::App& app, int& exitCode);
void AddFontCommand(CLI::App& app, int& exitCode);
void AddImportCommand(CLI::App& app, int& exitCode);
void AddPrintCommand(CLI::App& app, int& exitCode);
void AddScaleCommand(CLI::App& app, int& exitCode);
// Lives in PlotCommand.cpp; main.cpp holds a weak stand-in until that is built.
void AddPlotCommand(CLI::App& app, int& exitCode);

// Reads a project or library file. On any read error prints it with its byte
// offset to stderr and returns false.
bool LoadForCommand(const std::string& path, TLoadResult& result);
// One panel painted as render paints it into a PNG file, in bands on `threads`
// threads (0: the machine's cores, at most 8); problems go to stderr with
// `what` in front. Returns the exit code.
int RenderPanelPng(TPlatine& p, double dpi, bool origin, const std::string& out, const std::string& what,
                   int threads = 0);
