// SPDX-License-Identifier: GPL-3.0-or-later
// import PICTURE PROJECT: adds a bitmap (BMP, JPEG) or a metafile (EMF) to a
// panel of a project, which is created when it does not exist yet. The
// picture keeps its own size (bitmaps by their resolution, metafiles by their
// frame) unless --width gives one; the height follows the aspect.
#include <CLI/CLI.hpp>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli/CliTexts.h"
#include "cli/Validators.h"
#include "cli/Commands.h"
#include "objects/PictureFile.h"
#include "shell/canvas/QtCanvas.h"

namespace {
constexpr Text3 txCliImport{"Ein Bild (BMP, JPEG, EMF) in ein Projekt einfügen",
                            "Add a picture (BMP, JPEG, EMF) to a project",
                            "Ajouter une image (BMP, JPEG, EMF) à un projet"};
constexpr Text3 txCliPicture{"Bilddatei", "Picture file", "Fichier image"};
constexpr Text3 txCliProject{"Projektdatei, wird angelegt, wenn es sie nicht gibt",
                             "Project file, created when missing", "Fichier projet, créé s'il n'existe pas"};
constexpr Text3 txCliAt{"Linke obere Ecke X,Y in mm", "Top-left corner X,Y in mm",
                        "Coin supérieur gauche X,Y en mm"};
constexpr Text3 txCliWidth{"Breite in mm", "Width in mm", "Largeur en mm"};
constexpr Text3 txCliPictureType{"unbekannte Bildart (BMP, JPG, EMF)", "unknown picture type (BMP, JPG, EMF)",
                                 "type d'image inconnu (BMP, JPG, EMF)"};

struct ImportArgs {
  std::string picture, project, at = "0,0";
  int panel = 0;
  double width = 0;
};

bool DecodeWithQt(const std::string& path, TBitmap& out, std::string* error) {
  static int argc = 1;
  static char name[] = "tafelschmiede-cli";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app;
  if (!QGuiApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
  return DecodeWithQImage(path, out, error, Tr(txCliPictureType));
}

// Frame from the top-left corner (mm) and the size (mm), in world units.
void PlaceFrame(TLinie& pic, double x, double y, double w, double h) {
  const Extended l = x * WorldUnitsPerMm, t = y * WorldUnitsPerMm, r = (x + w) * WorldUnitsPerMm,
                 b = (y + h) * WorldUnitsPerMm;
  pic.ClearNodes();
  for (TWorldPoint p : {TWorldPoint{l, t}, TWorldPoint{r, t}, TWorldPoint{r, b}, TWorldPoint{l, b}}) pic.AddNode(p);
}
}  // namespace

void AddImportCommand(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("import", Tr(txCliImport));
  auto a = std::make_shared<ImportArgs>();
  cmd->add_option("PICTURE", a->picture, Tr(txCliPicture))->required();
  cmd->add_option("PROJECT", a->project, Tr(txCliProject))->required();
  cmd->add_option("--panel", a->panel, Tr(txCliPanel))->check(CliNonNegative())->capture_default_str();
  cmd->add_option("--at", a->at, Tr(txCliAt))->capture_default_str();
  cmd->add_option("--width", a->width, Tr(txCliWidth))->check(CliPositive());
  cmd->callback([a, &exitCode] {
    double x = 0, y = 0;
    {
      char comma = 0;
      std::istringstream in(a->at);
      if (!(in >> x >> comma >> y) || comma != ',' || !(in >> std::ws).eof()) {
        std::cerr << "--at " << a->at << ": X,Y\n";
        exitCode = 2;
        return;
      }
    }
    // The picture first: a file that cannot be read leaves the project alone.
    TLoadedPicture loaded = LoadPictureFile(a->picture, DecodeWithQt);
    if (!loaded.Ok()) {
      std::cerr << a->picture << ": " << loaded.Error << "\n";
      exitCode = loaded.Kind == TPictureKind::Unknown ? 2 : 1;
      return;
    }
    std::unique_ptr<TBildRahmen> pic = std::move(loaded.Picture);
    const double natW = double(loaded.WidthMm), natH = double(loaded.HeightMm);
    const double w = a->width > 0 ? a->width : natW, h = w * natH / natW;
    PlaceFrame(*pic, x, y, w, h);

    TLoadResult res;
    std::error_code ec;
    if (std::filesystem::exists(a->project, ec)) {
      if (!LoadForCommand(a->project, res)) {
        exitCode = 1;
        return;
      }
    } else {
      res.Projekt.Platinen.push_back(NewPanel());
    }
    if (a->panel >= int(res.Projekt.Platinen.size())) {
      std::cerr << "--panel " << a->panel << ": " << Tr(txCliPanelCount) << " " << res.Projekt.Platinen.size()
                << "\n";
      exitCode = 2;
      return;
    }
    res.Projekt.Platinen[std::size_t(a->panel)]->AddObject(std::move(pic));
    const TSaveResult saved = SaveProject(a->project, PanelPointers(res.Projekt), res.Projekt.Ansichten);
    if (!saved.Ok) {
      std::cerr << saved.Message << "\n";
      exitCode = 1;
      return;
    }
    exitCode = 0;
  });
}
