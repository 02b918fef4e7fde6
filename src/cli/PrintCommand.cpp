// SPDX-License-Identifier: GPL-3.0-or-later
// print IN -o OUT.pdf: the panels printed as the print dialog prints them
// (the same layout, sheets, mapping, crop marks and strip), onto A4 sheets
// with 5 mm margins in a PDF, so a print can be checked without a window.
// The panels' stored print settings apply; the options change them for this run.
#include <CLI/CLI.hpp>

#include <QBuffer>
#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QTime>

#include <cerrno>
#include <iostream>
#include <memory>

#include "cli/CliOutput.h"
#include "cli/CliTexts.h"
#include "cli/Validators.h"
#include "cli/Commands.h"
#include "foundation/SafeFile.h"
#include "shell/canvas/QtPrint.h"

namespace {
namespace tx {
constexpr Text3 Print{"Frontplatten wie im Druckdialog in eine PDF-Datei drucken",
                      "Print panels as the print dialog does into a PDF file",
                      "Imprimer des faces avant comme le dialogue d'impression dans un fichier PDF"};
constexpr Text3 Pdf{"Zu schreibende PDF-Datei", "PDF file to write", "Fichier PDF à écrire"};
constexpr Text3 Panel{"Nur diese Frontplatte (0 für die erste); sonst alle",
                      "Only this panel (0 for the first); all panels otherwise",
                      "Seulement cette face avant (0 pour la première) ; sinon toutes"};
constexpr Text3 Scale{"Vergrößerung in Prozent (1 ... 300) statt Originalgröße",
                      "Magnification in percent (1 ... 300) instead of true scale",
                      "Agrandissement en pour cent (1 ... 300) au lieu de la taille réelle"};
constexpr Text3 Tiles{"Die gespeicherten Kacheln drucken (sonst eine Platte)",
                      "Print the panel's stored tiles (one copy otherwise)",
                      "Imprimer les étiquettes enregistrées (sinon une seule copie)"};
constexpr Text3 NoStrip{"Ohne Informationsleiste", "Leave out the information strip",
                        "Sans bande d'information"};
constexpr Text3 Calibration{"Korrekturfaktoren X[,Y] (0.8 ... 1.2)", "Calibration factors X[,Y] (0.8 ... 1.2)",
                            "Facteurs de calibration X[,Y] (0.8 ... 1.2)"};
}  // namespace tx

struct PrintArgs {
  std::string in, out;
  int panel = -1;
  int scale = 0;
  bool tiles = false, noStrip = false;
  std::vector<double> calibration;
};
}  // namespace

void AddPrintCommand(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("print", Tr(tx::Print));
  auto a = std::make_shared<PrintArgs>();
  cmd->add_option("IN", a->in, Tr(txCliFile))->required();
  cmd->add_option("-o,--output", a->out, Tr(tx::Pdf))->required();
  cmd->add_option("--panel", a->panel, Tr(tx::Panel))->check(CliNonNegative());
  cmd->add_option("--scale", a->scale, Tr(tx::Scale))->check(CLI::Range(1, 300));
  cmd->add_flag("--tiles", a->tiles, Tr(tx::Tiles));
  cmd->add_flag("--no-strip", a->noStrip, Tr(tx::NoStrip));
  cmd->add_option("--calibration", a->calibration, Tr(tx::Calibration))
      ->delimiter(',')
      ->expected(1, 2)
      ->check(CLI::Range(kKorrekturMin, kKorrekturMax));
  cmd->callback([a, &exitCode] {
    TLoadResult res;
    if (!LoadForCommand(a->in, res)) {
      exitCode = 1;
      return;
    }
    const int count = int(res.Projekt.Platinen.size());
    if (a->panel >= count) {
      std::cerr << "--panel " << a->panel << ": " << Tr(txCliPanelCount) << " " << count << "\n";
      exitCode = 2;
      return;
    }
    TPrintRequest r;
    for (int i = 0; i < count; ++i)
      if (a->panel < 0 || a->panel == i) r.Panels.push_back(res.Projekt.Platinen[std::size_t(i)].get());
    for (TPlatine* p : r.Panels) {
      if (a->scale > 0) {
        p->DruckOriginal = false;
        p->DruckFaktor = a->scale / 100.0L;
      }
      if (!a->tiles) ApplyKachelFields(*p, {1, 1, 0, 0});
      if (a->noStrip) p->DruckDaten = false;
    }
    if (!a->calibration.empty())
      r.Korrektur = {a->calibration[0], a->calibration.size() > 1 ? a->calibration[1] : a->calibration[0]};
    r.ProjectFile = a->in;

    static int argc = 1;
    static char name[] = "tafelschmiede-cli";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> qapp;
    if (!QGuiApplication::instance()) qapp = std::make_unique<QGuiApplication>(argc, argv);
    const QLocale locale;
    r.Date = locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    r.Time = locale.toString(QTime::currentTime(), QLocale::LongFormat).toStdString();

    // Written in memory and saved like every other file: complete or not at all.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    const TPrintOutcome done = PrintToPdf(r, buffer);
    buffer.close();
    exitCode = SaveCommandOutput(a->out, done == TPrintOutcome::Done ? &pdf : nullptr);
  });
}
