// convert IN OUT: any readable project or library file to a current project file.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/Commands.h"

void AddConvertCommand(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("convert", "Write a project or library file as a current-version project file");
  auto in = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  cmd->add_option("IN", *in, "Project (*.fpl) or library (*.lib) file to read")->required();
  cmd->add_option("OUT", *out, "Project file to write")->required();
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
