// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QSplashScreen>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <QTimer>

#include "document/StartUp.h"
#include "foundation/Paths.h"
#include "objects/ShapeCache.h"
#include "shell/Help.h"
#include "shell/MainWindow.h"
#include "shell/PanelView.h"
#include "shell/QtPrompts.h"
#include "shell/Splash.h"

namespace {
// Ends the run once the drawing area has painted (the start-up benchmark).
class QuitAfterPaint : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QApplication::quit);
    return QObject::eventFilter(o, e);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tafelschmiede 3.0");
  QApplication::setDesktopFileName("tafelschmiede");
  // The GUI thread repaints unchanged outlines from their kept points.
  SetShapeCaching(true);
  // Folders, settings file and language, before the first text is shown.
  RunStartSequence();
  InstallDialogHelp(app);
  // Qt's own buttons (Yes, No, Cancel, file dialogs) in the program's language,
  // where the Qt translations are installed.
  QTranslator qtTexts;
  const char* const qtLanguage[] = {"de", "en", "fr"};
  if (Sprache >= 0 && Sprache <= 2 &&
      qtTexts.load(QString("qtbase_") + qtLanguage[Sprache], QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  // All arguments joined with blanks name the start project (a path with blanks
  // given without quotes is rebuilt this way).
  QStringList args = QApplication::arguments();
  args.removeFirst();
  // --screenshot FILE: show, save a picture of the window and quit (for checks).
  QString shot;
  int at = args.indexOf("--screenshot");
  if (at >= 0 && at + 1 < args.size()) {
    shot = args[at + 1];
    args.remove(at, 2);
  }
  // --quit-after-paint: quit when the drawing area has first painted.
  const bool timed = args.removeAll("--quit-after-paint") > 0;
  const bool unattendedRun = timed || !shot.isEmpty();
  // A screenshot run has nobody to answer a question: it asks none and saves nothing.
  QtPrompts prompts;
  UnattendedPrompts unattended;
  if (!unattendedRun)
    SetAppPrompts(&prompts);
  else
    SetAppPrompts(&unattended);
  // Nobody reads a manual in a screenshot run.
  if (unattendedRun) SetHelpOpener([](const QUrl&) {});

  // The start-up picture while the windows are made, gone before the start project is chosen.
  std::unique_ptr<QSplashScreen> splash;
  if (!unattendedRun) splash = ShowSplash();
  MainWindow w;
  prompts.SetParent(&w);
  w.SetUnattended(unattendedRun);
  w.show();
  if (splash) splash->finish(&w);
  splash.reset();
  w.StartProject(args);
  QuitAfterPaint quitAfterPaint;
  if (timed) {
    w.View()->installEventFilter(&quitAfterPaint);
  } else if (!shot.isEmpty()) {
    QTimer::singleShot(300, &w, [&w, shot] {
      w.grab().save(shot);
      QApplication::quit();
    });
  }

  int rc = app.exec();
  SetAppPrompts(nullptr);
  return rc;
}
