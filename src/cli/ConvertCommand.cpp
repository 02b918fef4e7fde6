// SPDX-License-Identifier: GPL-3.0-or-later
// convert IN OUT: any readable project or library file to a current project file.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/CliTexts.h"
#include "cli/Commands.h"

void AddConvertCommand(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("convert", Tr(txCliConvert));
  auto in = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  cmd->add_option("IN", *in, Tr(txCliFile))->required();
  cmd->add_option("OUT", *out, Tr(txCliOut))->required();
  cmd->callback([in, out, &exitCode] {
    TLoadResult res;
    if (!LoadForCommand(*in, res)) {
      exitCode = 1;
      return;
    }
    const TSaveResult saved = SaveProject(*out, PanelPointers(res.Projekt), res.Projekt.Ansichten);
    if (!saved.Ok) {
      std::cerr << saved.Message << "\n";
      exitCode = 1;
      return;
    }
    exitCode = 0;
  });
}
