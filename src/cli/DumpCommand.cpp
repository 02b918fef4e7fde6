// SPDX-License-Identifier: GPL-3.0-or-later
// dump FILE: the project as JSON on stdout.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>

#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Text.h"

namespace {
// Keys stay in the order written here (version, panels, views; a name first), not sorted.
using json = nlohmann::ordered_json;

json ObjectJson(TBauteil& b) {
  const TWorldRect r = b.GetBounds();
  json o = {{"class", b.ClassName()},
            {"typ", int(b.Typ)},
            {"name", b.GetName()},
            {"bounds_mm", {double(r.Left / 50), double(r.Top / 50), double(r.Right / 50), double(r.Bottom / 50)}}};
  if (auto* t = dynamic_cast<TTextLabel*>(&b)) {
    const TFontParams& f = t->FontParams;
    json frame = json::array();
    for (const TWorldPoint& p : t->Corners) frame.push_back({double(p.X / 50), double(p.Y / 50)});
    o["text"] = t->Text;
    o["font"] = {{"shx", f.FontSHX}, {"name", f.FontSHX ? f.SHXFontname : f.FontName},
                 {"height_mm", double(f.FontHoehe) / 50}, {"style", int(f.FontStyle)}};
    o["frame_mm"] = std::move(frame);
    o["mirrored"] = {t->MirroredX, t->MirroredY};
  }
  if (b.IsGroup()) {
    json members = json::array();
    for (const auto& m : static_cast<TGruppe&>(b).Members()) members.push_back(ObjectJson(*m));
    o["members"] = std::move(members);
  }
  return o;
}

json ProjectJson(const TLoadResult& res) {
  json panels = json::array();
  for (const auto& p : res.Projekt.Platinen) {
    json objects = json::array();
    for (const auto& b : p->Bauteile) objects.push_back(ObjectJson(*b));
    panels.push_back({{"name", p->Plattenname},
                      {"width_mm", double(p->Breite / 50)},
                      {"height_mm", double(p->Hoehe / 50)},
                      {"objects", std::move(objects)}});
  }
  json views = json::array();
  for (const auto& v : res.Projekt.Ansichten) views.push_back({{"name", v.Name}, {"panel", v.Panel}});
  return {{"version", res.VersionChars}, {"panels", std::move(panels)}, {"views", std::move(views)}};
}
}  // namespace

void AddDumpCommand(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("dump", Tr(txCliDump));
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, Tr(txCliFile))->required();
  cmd->callback([file, &exitCode] {
    TLoadResult res;
    if (!LoadForCommand(*file, res)) {
      exitCode = 1;
      return;
    }
    std::cout << ProjectJson(res).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    exitCode = 0;
  });
}
