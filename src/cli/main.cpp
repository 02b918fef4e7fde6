#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"tafelschmiede-cli: batch access to front panel projects"};
  app.require_subcommand(1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
