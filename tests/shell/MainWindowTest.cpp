// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under the offscreen platform: menus, the drawing area's
// pixels, tabs per panel, file errors, zoom, selection and the arrange and
// contour commands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <deque>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>

#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidgetAction>

#include <set>

#include "document/Commands.h"
#include "document/Frontplatte.h"
#include "document/Gruppieren.h"
#include "document/Projekt.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Rechteck.h"
#include "objects/Bt_Linie.h"
#include "ShellTestApp.h"
#include "WindowFixture.h"
#include "shell/AnsichtBox.h"
#include "shell/MainWindow.h"
#include "shell/PanelView.h"
#include "shell/BackupDlg.h"
#include "shell/Help.h"
#include "shell/ToolWindows.h"
#include "shell/SidePanel.h"
#include "shell/SystemClipboard.h"
#include "shell/VieleckDlg.h"

namespace {

// The tests drive a live main window through its named actions, synthetic mouse and wheel events
// and menu signals, then read the result back from the panels, the views, the tab bar, the
// settings and the files on disk. The fixture's `prompts` object stands in for the user: a test
// queues answers or file names there and later checks what was logged. A test that changes a panel
// directly, as through AddHole, has to bring the window up to date itself, with UpdateCommands,
// Refresh or a menu's aboutToShow. Sprache is a global, so a test that changes it sets it back to
// 0 for the tests after it.
QColor FromTColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Puts a drill hole straight into the panel, past the window's commands. The panel takes
// ownership; the returned pointer is borrowed and stays good while the object remains in the
// panel. World units are 1/50 mm, so the default diameter of 400 is 8 mm.
TBohrung* AddHole(TPlatine& p, Extended x, Extended y, Extended d = 400) {
  auto h = std::make_unique<TBohrung>();
  h->Mittelpunkt = {x, y};
  h->Durchmesser = d;
  return static_cast<TBohrung*>(p.AddObject(std::move(h)));
}

// A project of three named panels; the second holds two drill holes.
void WriteThreePanels(const QString& path) {
  // This vector owns the panels until the function returns, so the raw pointers collected below
  // stay valid throughout the save.
  std::vector<std::unique_ptr<TPlatine>> panels;
  // The third name holds a '&' on purpose: a tab caption must double it to " Side && top ", or the
  // tab bar would take it as a mnemonic mark.
  for (const char* name : {"Front", "Back", "Side & top"}) {
    panels.push_back(NewPanel());
    panels.back()->Plattenname = name;
  }
  AddHole(*panels[1], 1000, 1000);
  AddHole(*panels[1], 3000, 3000);
  std::vector<TPlatine*> list;
  for (auto& p : panels) list.push_back(p.get());
  // A failed ASSERT leaves just this helper, not the calling test, which then runs on and fails at
  // its own check of OpenFile.
  ASSERT_TRUE(SaveProject(path.toStdString(), list, {}).Ok);
}

// The open is checked with EXPECT because ASSERT needs a function returning void. If the open
// fails, the test is marked failed and an empty array comes back.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Replaces the whole file, since WriteOnly truncates what was there. The QFile closes when the
// function ends, so the bytes are on disk before the caller opens the path.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Gives the raw captions in tab order, with the blank at either end and doubled '&' characters
// left in, so expected lists must spell them the same way.
QStringList TabTexts(const QTabBar* tabs) {
  QStringList t;
  for (int i = 0; i < tabs->count(); ++i) t << tabs->tabText(i);
  return t;
}

// The helpers below work in three coordinate systems: world units of the panel, pixels of the full
// view widget that scrolls inside the area, and pixels of the visible viewport.
class MainWindowTest : public WindowFixture {
 protected:
  // The drawing area's visible pixels, as the user sees them.
  QImage Shown() { return w->Area()->viewport()->grab().toImage(); }
  // Viewport pixel of a world point of the current panel.
  QPoint ViewportPixel(TWorldPoint p) {
    // WorldToClient counts from the corner of the full view widget. Taking off the scroll bar
    // values gives the place in the viewport: client x 700 with the bar at 400 is viewport x 300.
    TPoint c = w->CurrentView()->WorldToClient(p);
    return QPoint(c.X - w->Area()->horizontalScrollBar()->value(),
                  c.Y - w->Area()->verticalScrollBar()->value());
  }

  // Clicks the drawing area at a world point of the current panel.
  void ClickWorld(TWorldPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The click goes to the view widget itself, not to the viewport, so the client coordinates are
    // used without taking off the scroll position.
    TPoint c = w->CurrentView()->WorldToClient(p);
    QTest::mouseClick(w->View(), Qt::LeftButton, mods, QPoint(c.X, c.Y));
  }
  QString Path(const char* name) { return dir.filePath(name); }
};

// Compares the captions of two windows, since a change of Sprache shows in a window built after
// it. The mnemonic marks are part of the texts compared.
TEST_F(MainWindowTest, MenusCarryTheCaptionsOfTheLanguage) {
  QStringList titles;
  for (QAction* a : w->menuBar()->actions()) titles << a->text();
  // Sprache is 0 unless set: the German captions.
  EXPECT_EQ(titles, (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "An&ordnen", "&Frontplatte", "&Bibliothek", "O&ptionen", "&Hilfe"}));
  // The German window goes first, so the English one is built with the language already set.
  w.reset();
  Sprache = 1;
  w = std::make_unique<MainWindow>();
  titles.clear();
  for (QAction* a : w->menuBar()->actions()) titles << a->text();
  // Set back before the comparisons, so a failure there cannot leave later tests in English. The
  // window built above keeps its English captions.
  Sprache = 0;
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Arrange", "Front &panel", "&Library", "&Options", "&Help"}));
  EXPECT_EQ(w->Action("actExportHpgl")->text(), "&HPGL machine files... (*.PLT)");
  EXPECT_EQ(w->Action("actUndo")->text(), "&Undo");
  EXPECT_EQ(w->Action("actRedo")->text(), "&Redo");
  // The view hints hold a plain '&', which the menu must show, not take as a mnemonic.
  for (const char* name : {"actOutline", "actBohren"}) {
    QAction* a = w->Action(name);
    EXPECT_TRUE(a->toolTip().contains(" & ")) << name;
    EXPECT_EQ(a->iconText(), a->toolTip()) << name;
  }
}

// Checks the command table in both directions: a table entry must have exactly one action with
// matching keys and check state, and an action found in a menu or tool bar must come from the
// table.
TEST_F(MainWindowTest, MenusAndToolBarsHoldTheCommandsOfTheTable) {
  std::set<QString> names;
  for (const TCommand& c : w->Commands().All()) {
    SCOPED_TRACE(c.Name);
    const QString name = QString::fromStdString(c.Name);
    names.insert(name);
    // Counting with findChildren catches a name used twice, which a lookup of a single child would
    // hide by returning the first match.
    ASSERT_EQ(w->findChildren<QAction*>(name).size(), 1);
    QAction* a = w->Action(c.Name.c_str());
    QList<QKeySequence> keys;
    for (const std::string& k : c.Shortcuts) keys << QKeySequence::fromString(QString::fromStdString(k));
    EXPECT_EQ(a->shortcuts(), keys);
    EXPECT_EQ(a->isCheckable(), c.Checkable);
    // Captions are compared just for commands without a hint, against the German text because
    // Sprache is 0 here.
    if (!c.Hint) { EXPECT_EQ(a->text(), QString::fromUtf8(c.Caption.De)); }
  }
  // Whatever a menu or a tool bar offers comes from the table (recent files and tool windows aside).
  std::vector<QWidget*> holders;
  // The search is recursive, so submenus are collected as holders too. That is why the loop below
  // can skip an action that merely opens a submenu: its contents are checked on their own.
  for (QMenu* m : w->findChildren<QMenu*>()) holders.push_back(m);
  for (QToolBar* b : w->findChildren<QToolBar*>()) holders.push_back(b);
  for (QWidget* holder : holders)
    for (QAction* a : holder->actions()) {
      if (a->isSeparator() || a->menu() || a->objectName().startsWith("actRecent") ||
          holder->objectName() == "menuShowTools" || qobject_cast<QWidgetAction*>(a))
        continue;
      EXPECT_TRUE(names.count(a->objectName())) << holder->objectName().toStdString() << ": "
                                                << a->text().toStdString();
    }
  // Delete, To left and To right need a second panel; opening the menu evaluates them.
  auto* panelMenu = w->findChild<QMenu*>("menuPanel");
  ASSERT_NE(panelMenu, nullptr);
  // Emitting the signal by hand runs the menu's update of its command states without opening a
  // popup, which would need closing again.
  emit panelMenu->aboutToShow();
  EXPECT_FALSE(w->Action("actDeletePanel")->isEnabled());
  EXPECT_FALSE(w->Action("actPanelToLeft")->isEnabled());
  w->Projekt().AddPanel();
  emit panelMenu->aboutToShow();
  EXPECT_TRUE(w->Action("actDeletePanel")->isEnabled());
  EXPECT_TRUE(w->Action("actPanelToLeft")->isEnabled());
  w->Action("actPanelToLeft")->trigger();
  // With two panels, one step to the left ends at index 0. The window's own index and the tab bar
  // are stored apart, so both are checked.
  EXPECT_EQ(w->CurrentIndex(), 0);
  EXPECT_EQ(w->Tabs()->currentIndex(), 0);
}

// The export submenu is off for an empty panel and on once it holds an object. The state is worked
// out when the File menu is about to show, hence the second signal after the hole is added.
TEST_F(MainWindowTest, ExportNeedsObjectsAndTheOtherDialogsAreOn) {
  auto* file = w->findChild<QMenu*>("menuFile");
  auto* exp = w->findChild<QMenu*>("menuExport");
  ASSERT_NE(file, nullptr);
  ASSERT_NE(exp, nullptr);
  emit file->aboutToShow();
  EXPECT_FALSE(exp->isEnabled());
  AddHole(*w->CurrentPanel(), 1000, 1000);
  emit file->aboutToShow();
  EXPECT_TRUE(exp->isEnabled());
  for (const char* name : {"actExportHpgl", "actPanelCut", "actPolygon"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(w->Action(name)->isEnabled());
  }
}

TEST_F(MainWindowTest, DrawingAreaShowsThePanelColourWhereThePanelIs) {
  TPlatine* p = w->CurrentPanel();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w->PanelCount(), 1);
  EXPECT_EQ(p->Breite, 5000);
  p->SetFrontplattenFarbe(RGB(10, 120, 200));
  // The colour was set on the panel directly, so the view is told to redraw before the pixels are
  // grabbed.
  w->View()->Refresh();
  QImage img = Shown();
  // The new panel is 5000 units (100 mm) wide. The first two points lie on it, one in the middle
  // and one near a corner, and x = 5400 lies 8 mm beyond its right edge.
  QPoint inside = ViewportPixel({2500, 2500});
  QPoint corner = ViewportPixel({200, 4800});
  QPoint outside = ViewportPixel({5400, 2500});
  ASSERT_TRUE(img.rect().contains(inside));
  EXPECT_EQ(img.pixelColor(inside), FromTColor(RGB(10, 120, 200)));
  EXPECT_EQ(img.pixelColor(corner), FromTColor(RGB(10, 120, 200)));
  // Depending on the window's shape the outside point may not be visible, and reading a pixel
  // beyond the image gives no usable colour, so the check is made just when it is in view.
  if (img.rect().contains(outside)) {
    EXPECT_NE(img.pixelColor(outside), FromTColor(RGB(10, 120, 200)));
  }
  // Outline mode shows the panel white.
  w->Action("actOutline")->trigger();
  // The picture is grabbed afresh, while the pixel position from above still holds because outline
  // mode leaves zoom and scroll position alone.
  EXPECT_EQ(Shown().pixelColor(inside), QColor(Qt::white));
}

TEST_F(MainWindowTest, OpeningAProjectShowsOneTabPerPanel) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  EXPECT_TRUE(prompts.log.empty());
  EXPECT_EQ(w->PanelCount(), 3);
  // A caption is the panel name with a blank on either side, and a '&' is doubled so that the tab
  // shows it as a plain character.
  EXPECT_EQ(TabTexts(w->Tabs()), (QStringList{" Front ", " Back ", " Side && top "}));
  EXPECT_EQ(w->CurrentIndex(), 0);
  EXPECT_TRUE(w->windowTitle().contains("three.fpl"));
  // Clicking a tab shows that panel.
  w->Tabs()->setCurrentIndex(1);
  // Tab, current index, view and current panel must move together. The two objects prove that it
  // is the second panel, the one WriteThreePanels gave the holes.
  EXPECT_EQ(w->CurrentIndex(), 1);
  EXPECT_EQ(w->View()->Panel(), w->PanelAt(1));
  EXPECT_EQ(w->CurrentPanel()->Bauteile.size(), 2u);
}

TEST_F(MainWindowTest, SaveWritesEveryPanelAndReadsBack) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  // Both changes bypass the window, so they reach the copy just if saving reads the panels
  // themselves and not the tab captions, which still show the old name.
  w->PanelAt(2)->Plattenname = "Renamed";
  AddHole(*w->PanelAt(2), 2500, 2500);
  ASSERT_TRUE(w->SaveFile(Path("copy.fpl")));
  ASSERT_TRUE(w->OpenFile(Path("copy.fpl")));
  EXPECT_EQ(TabTexts(w->Tabs()), (QStringList{" Front ", " Back ", " Renamed "}));
  EXPECT_EQ(w->PanelAt(2)->Bauteile.size(), 1u);
  // A folder that does not exist: reported, and nothing claims success.
  EXPECT_FALSE(w->SaveFile(Path("missing/x.fpl")));
  // The log was not cleared in this test, so a count of one also proves that the earlier opens and
  // saves raised no prompt.
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].kind, TPromptKind::Error);
}

TEST_F(MainWindowTest, TheTitleMarksAProjectWithUnsavedChanges) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  EXPECT_FALSE(w->windowTitle().endsWith("*"));
  // The second panel is made current because it has the two holes; on an empty panel, Select all
  // and Delete would change nothing.
  w->SetCurrentPanel(1);
  w->Action("actSelectAll")->trigger();
  w->Action("actDelete")->trigger();
  EXPECT_TRUE(w->windowTitle().endsWith(" *"));
  ASSERT_TRUE(w->SaveFile(Path("three.fpl")));
  EXPECT_FALSE(w->windowTitle().endsWith("*"));
  EXPECT_TRUE(w->windowTitle().contains("three.fpl"));
}

// Damaged files: a message, the program goes on, and the user keeps either
// what could be read or the project that was open.
TEST_F(MainWindowTest, ReadErrorsAreReportedAndTheWindowKeepsRunning) {
  // Each case starts from the same good file and damages it in one way. A file cut near its end
  // still yields panels, which are shown as an unsaved project; an empty or newer file leaves the
  // open project in place.
  WriteThreePanels(Path("three.fpl"));
  const QByteArray good = ReadAll(Path("three.fpl"));
  QByteArray newer = good;
  // Four bytes replace four, so the data behind them keeps its position and this text is the sole
  // difference from the good file.
  newer.replace(37, 4, "3,11");
  struct Case {
    const char* name;
    QByteArray bytes;
    bool keepsOpenProject;  // else what was read is shown
  } cases[] = {
      {"cut.fpl", good.left(good.size() - 30), false},
      {"empty.fpl", QByteArray(), true},
      {"newer.fpl", newer, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Opened again in each round, because the case before may have left a partly read project with
    // another title. The log is cleared afterwards, so the count below belongs to the damaged file
    // alone.
    ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
    prompts.log.clear();
    WriteAll(Path(k.name), k.bytes);
    EXPECT_FALSE(w->OpenFile(Path(k.name)));
    ASSERT_EQ(prompts.log.size(), 1u);
    EXPECT_FALSE(prompts.log[0].text.empty());
    EXPECT_TRUE(w->isVisible());
    if (k.keepsOpenProject) {
      EXPECT_EQ(w->PanelCount(), 3);
      EXPECT_TRUE(w->windowTitle().contains("three.fpl"));
    } else {
      // Cut inside the last panel: the panels before it are shown, no longer as that file.
      EXPECT_GE(w->PanelCount(), 2);
      EXPECT_EQ(w->Tabs()->count(), w->PanelCount());
      // The second panel lies before the cut, so it must come through with both of its holes, not
      // just as an empty panel.
      EXPECT_EQ(w->PanelAt(1)->Bauteile.size(), 2u);
      EXPECT_FALSE(w->windowTitle().contains(k.name));
      // What was read exists nowhere as a whole file, so it counts as unsaved and closing the
      // window would ask about it.
      EXPECT_TRUE(w->ProjectModified());
    }
  }
  // A missing file and one of pure noise are reported the same way.
  prompts.log.clear();
  EXPECT_FALSE(w->OpenFile(Path("nothing-here.fpl")));
  EXPECT_EQ(prompts.log.size(), 1u);
  WriteAll(Path("noise.fpl"), QByteArray(200, '\x7f'));
  EXPECT_FALSE(w->OpenFile(Path("noise.fpl")));
  // The log is not cleared between the two attempts: the missing file brings it to one entry, the
  // noise to two.
  EXPECT_EQ(prompts.log.size(), 2u);
  EXPECT_GE(w->PanelCount(), 1);
  EXPECT_EQ(w->Tabs()->count(), w->PanelCount());
}

TEST_F(MainWindowTest, PipeOrFolderIsRefusedAtOnceAndTheProjectStays) {
  WriteThreePanels(Path("three.fpl"));
  // mkfifo takes a path in the file system's 8-bit encoding, hence the conversion from QString.
  ASSERT_EQ(mkfifo(Path("pipe.fpl").toLocal8Bit().constData(), 0644), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.fpl"));
  for (const char* name : {"pipe.fpl", "folder.fpl"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
    prompts.log.clear();
    // No writer ever opens the pipe: waiting for one would hang here.
    EXPECT_FALSE(w->OpenFile(Path(name)));
    ASSERT_EQ(prompts.log.size(), 1u);
    // The message must name the refused file; the title further down must go on naming the open
    // one.
    EXPECT_TRUE(QString::fromStdString(prompts.log[0].text).contains(name));
    EXPECT_EQ(w->PanelCount(), 3);
    EXPECT_TRUE(w->windowTitle().contains("three.fpl"));
  }
}

TEST_F(MainWindowTest, APictureNamedLikeAProjectIsRefusedAndChangesNothing) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  QImage img(120, 80, QImage::Format_RGB32);
  img.fill(Qt::red);
  // The format is given explicitly because QImage picks it from the suffix otherwise, and ".fpl"
  // names no picture format.
  ASSERT_TRUE(img.save(Path("picture.fpl"), "PNG"));
  const QByteArray picture = ReadAll(Path("picture.fpl"));
  const QString title = w->windowTitle();
  // The address is kept to compare later: the same pointer after the failed open proves that the
  // panels were left alone, not thrown away and rebuilt with equal contents.
  TPlatine* first = w->PanelAt(0);
  prompts.log.clear();
  EXPECT_FALSE(w->OpenFile(Path("picture.fpl")));
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].kind, TPromptKind::Error);
  EXPECT_NE(prompts.log[0].text.find("picture.fpl"), std::string::npos);
  EXPECT_EQ(w->windowTitle(), title);
  EXPECT_EQ(w->PanelCount(), 3);
  EXPECT_EQ(w->PanelAt(0), first);
  EXPECT_EQ(TabTexts(w->Tabs()), (QStringList{" Front ", " Back ", " Side && top "}));
  EXPECT_FALSE(w->ProjectModified());
  // Save goes where it went before, and the picture stays whole.
  w->Action("actSave")->trigger();
  // An empty list means that Save asked for no name, so the project still has its own path and the
  // failed open did not put the picture's in its place.
  EXPECT_TRUE(prompts.fileChoices.empty());
  EXPECT_EQ(ReadAll(Path("picture.fpl")), picture);
}

// A project shown after a partial read must not take over the broken file's path, since saving
// would then overwrite the data that could not be read.
TEST_F(MainWindowTest, SaveAfterAPartialReadAsksForANameAndSparesTheBrokenFile) {
  WriteThreePanels(Path("three.fpl"));
  const QByteArray good = ReadAll(Path("three.fpl"));
  WriteAll(Path("cut.fpl"), good.left(good.size() - 30));
  const QByteArray cut = ReadAll(Path("cut.fpl"));
  EXPECT_FALSE(w->OpenFile(Path("cut.fpl")));
  ASSERT_GE(w->PanelCount(), 2);
  // F2 asks where to save, proposing the default name in the file's folder; cancelled, nothing is written.
  w->Action("actSave")->trigger();
  // No file name is queued in `prompts`, so the dialog counts as cancelled. The proposal it was
  // opened with is recorded in fileChoices.
  ASSERT_EQ(prompts.fileChoices.size(), 1u);
  EXPECT_EQ(QFileInfo(QString::fromStdString(prompts.fileChoices[0])).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  EXPECT_NE(prompts.fileChoices[0].find(Tr(txNewProjectName)), std::string::npos);
  EXPECT_EQ(ReadAll(Path("cut.fpl")), cut);
  EXPECT_TRUE(w->ProjectModified());
  // A name given: the project goes there, the broken file stays as it was.
  prompts.files = {Path("rescued.fpl").toStdString()};
  w->Action("actSave")->trigger();
  EXPECT_EQ(ReadAll(Path("cut.fpl")), cut);
  EXPECT_TRUE(QFile::exists(Path("rescued.fpl")));
  EXPECT_FALSE(w->ProjectModified());
  EXPECT_TRUE(w->windowTitle().contains("rescued.fpl"));
  // Read back through OpenProject instead of the window, so the check rests on the file and not on
  // what the window still holds.
  TLoadResult back = OpenProject(Path("rescued.fpl").toStdString());
  EXPECT_EQ(back.Status, TLoadStatus::Ok);
  EXPECT_EQ(int(back.Projekt.Platinen.size()), w->PanelCount());
}

TEST_F(MainWindowTest, ZoomKeepsScrollBarsAndPanelInStep) {
  TPlatine* p = w->CurrentPanel();
  TPanelView* pv = w->CurrentView();
  const double fit = pv->Zoom();
  // 100 mm fill the drawing area with the margin of the fit.
  const QSize vs = w->Area()->maximumViewportSize();
  // The factor 46 in place of 50 leaves the margin: the panel takes 46/50, or 92 percent, of the
  // smaller side. A side of 500 pixels gives a zoom of 500 / 5000 * 46 = 4.6.
  EXPECT_NEAR(fit, std::min(vs.width(), vs.height()) / 5000.0 * 46, 1e-9);

  for (int i = 0; i < 6; ++i) w->Action("actZoomIn")->trigger();
  // Each step multiplies by 1.25, so six steps give about 3.81 times the fitted zoom.
  EXPECT_NEAR(pv->Zoom(), fit * std::pow(1.25, 6), 1e-9);
  // The widget must have the full drawing's size, or the range of the scroll bars would not match
  // the view's own scroll position, checked next.
  EXPECT_EQ(w->View()->size(), QSize(pv->ControlWidth(), pv->ControlHeight()));
  EXPECT_EQ(w->Area()->horizontalScrollBar()->value(), pv->ScrollX);
  EXPECT_EQ(w->Area()->verticalScrollBar()->value(), pv->ScrollY);
  EXPECT_GT(pv->ScrollX, 0);

  // The wheel zooms about the mouse: the world point under it stays under it.
  QScrollBar* hBar = w->Area()->horizontalScrollBar();
  QScrollBar* vBar = w->Area()->verticalScrollBar();
  // A point in widget coordinates that appears at (300, 200) in the viewport. Its world position
  // is noted before the wheel turns, as the fixed point to look for afterwards.
  const QPoint at(hBar->value() + 300, vBar->value() + 200);
  const TWorldPoint under = pv->ClientToWorld({at.x(), at.y()});
  // Sends a wheel event with the mouse at viewport pixel (300, 200). The position is worked out at
  // each call, because a zoom or scroll moves the bars and the same spot then has other widget
  // coordinates. A delta of 120 is one notch of a usual wheel.
  auto wheel = [&](QPoint delta, Qt::KeyboardModifiers mods) {
    const QPoint pos(hBar->value() + 300, vBar->value() + 200);
    QWheelEvent e(QPointF(pos), w->View()->mapToGlobal(QPointF(pos)), QPoint(), delta, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->View(), &e);
  };
  wheel({0, 120}, Qt::NoModifier);
  EXPECT_NEAR(pv->Zoom(), fit * std::pow(1.25, 7), 1e-9);
  QPoint shown = ViewportPixel(under);
  // Scroll positions are whole pixels, so the fixed point may be off by one after rounding.
  EXPECT_NEAR(shown.x(), 300, 1);
  EXPECT_NEAR(shown.y(), 200, 1);
  EXPECT_EQ(hBar->value(), pv->ScrollX);
  wheel({0, -120}, Qt::NoModifier);
  shown = ViewportPixel(under);
  EXPECT_NEAR(shown.x(), 300, 1);
  EXPECT_NEAR(shown.y(), 200, 1);
  // Shift+wheel scrolls sideways, Ctrl+wheel up and down; neither zooms.
  const double z = pv->Zoom();
  // Starting values for the two scroll tests: a turn with Shift must move the horizontal bar and
  // leave the vertical one, and neither turn may change the zoom.
  const int h0 = hBar->value(), v0 = vBar->value();
  wheel({0, -120}, Qt::ShiftModifier);
  EXPECT_GT(hBar->value(), h0);
  EXPECT_EQ(vBar->value(), v0);
  wheel({0, -120}, Qt::ControlModifier);
  EXPECT_GT(vBar->value(), v0);
  EXPECT_EQ(pv->Zoom(), z);
  EXPECT_EQ(hBar->value(), pv->ScrollX);
  EXPECT_EQ(vBar->value(), pv->ScrollY);
  // A middle-button drag pans with the mouse and leaves the panel alone.
  const int h1 = hBar->value(), v1 = vBar->value();
  QTest::mousePress(w->View(), Qt::MiddleButton, Qt::NoModifier, at);
  QMouseEvent drag(QEvent::MouseMove, QPointF(at + QPoint(40, 25)), w->View()->mapToGlobal(QPointF(at + QPoint(40, 25))),
                   Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(w->View(), &drag);
  QTest::mouseRelease(w->View(), Qt::MiddleButton, Qt::NoModifier, at + QPoint(40, 25));
  // The drawing follows the mouse, so moving 40 pixels right and 25 down lowers the bars by those
  // amounts.
  EXPECT_EQ(hBar->value(), h1 - 40);
  EXPECT_EQ(vBar->value(), v1 - 25);
  // Panning changes the view and not the panel, so it must leave no undo step.
  EXPECT_FALSE(p->CanUndo());
  // Taken while the view is still zoomed in, and used below to find the middle of the area.
  const QSize vp = w->Area()->viewport()->size();

  w->Action("actZoomPanel")->trigger();
  EXPECT_NEAR(pv->Zoom(), fit, 1e-9);

  // Zoom to the selection: a 4 mm hole fills the area, centred.
  TBohrung* hole = AddHole(*p, 4000, 1000, 200);
  // The selection is set on the panel directly, so its sizer and the command states are brought up
  // to date by hand before the zoom command is expected to be on.
  p->SetSelected(hole, true);
  p->UpdateSizer();
  w->UpdateCommands();
  ASSERT_TRUE(w->Action("actZoomMarked")->isEnabled());
  w->Action("actZoomMarked")->trigger();
  EXPECT_GT(pv->Zoom(), fit * 4);
  const QPoint c = ViewportPixel({4000, 1000});
  EXPECT_NEAR(c.x(), vp.width() / 2, 3);
  EXPECT_NEAR(c.y(), vp.height() / 2, 3);
}

TEST_F(MainWindowTest, ScrollBarsAndPanelStayInStepFromTheFittedView) {
  TPanelView* pv = w->CurrentView();
  QScrollBar* h = w->Area()->horizontalScrollBar();
  QScrollBar* v = w->Area()->verticalScrollBar();
  // The first wheel turn from the fitted view makes the scroll bars appear.
  const QSize vs = w->Area()->viewport()->size();
  // A point three quarters across and down, so that zooming about it pushes the view away from the
  // top left corner and both scroll values have something to show.
  const QPoint at(vs.width() * 3 / 4, vs.height() * 3 / 4);
  QWheelEvent wheel(QPointF(at), w->View()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w->View(), &wheel);
  // Runs the event loop for a moment, so that the scroll bars can appear and the layout can settle
  // before their values are compared with the view.
  QTest::qWait(50);
  EXPECT_GT(h->maximum(), 0);
  EXPECT_EQ(h->value(), pv->ScrollX);
  EXPECT_EQ(v->value(), pv->ScrollY);
  // Moving a bar scrolls the panel with it.
  for (QScrollBar* bar : {h, v}) {
    bar->setValue(bar->maximum() / 2);
    QTest::qWait(20);
  }
  EXPECT_EQ(pv->ScrollX, h->value());
  EXPECT_EQ(pv->ScrollY, v->value());
  // Two values that both stayed at 0 would agree as well, so this makes sure that the bar really
  // moved the panel.
  EXPECT_GT(pv->ScrollX, 0);
}

TEST_F(MainWindowTest, ClickAndRubberBandSelect) {
  TPlatine* p = w->CurrentPanel();
  TBohrung* a = AddHole(*p, 1000, 1000);
  TBohrung* b = AddHole(*p, 3000, 3000);
  AddHole(*p, 4500, 1000);
  ClickWorld({1000, 1000});
  EXPECT_EQ(p->Markierte, (TBauteilList{a}));
  // Shift adds to the selection, and the list keeps the order of the clicks. A plain click on an
  // empty spot, further down, clears it.
  ClickWorld({3000, 3000}, Qt::ShiftModifier);
  EXPECT_EQ(p->Markierte, (TBauteilList{a, b}));
  EXPECT_TRUE(w->Action("actGroup")->isEnabled());
  ClickWorld({2000, 4000});  // empty panel
  EXPECT_TRUE(p->Markierte.empty());
  EXPECT_FALSE(w->Action("actGroup")->isEnabled());

  // A band from (500, 500) to (3500, 3500) mm/50 takes the first two holes.
  TPoint from = w->CurrentView()->WorldToClient({500, 500}), to = w->CurrentView()->WorldToClient({3500, 3500});
  // The band is dragged in two moves, as a hand would do it. It spans 10 mm to 70 mm both ways;
  // the third hole at (4500, 1000) lies to its right and must stay out.
  QTest::mousePress(w->View(), Qt::LeftButton, Qt::NoModifier, QPoint(from.X, from.Y));
  QTest::mouseMove(w->View(), QPoint((from.X + to.X) / 2, (from.Y + to.Y) / 2));
  QTest::mouseMove(w->View(), QPoint(to.X, to.Y));
  QTest::mouseRelease(w->View(), Qt::LeftButton, Qt::NoModifier, QPoint(to.X, to.Y));
  EXPECT_EQ(p->SelectionCount(), 2);
  EXPECT_TRUE(a->IsMarkiert());
  EXPECT_TRUE(b->IsMarkiert());
}

TEST_F(MainWindowTest, GroupAndUngroupFromTheArrangeMenu) {
  TPlatine* p = w->CurrentPanel();
  AddHole(*p, 1000, 1000);
  AddHole(*p, 3000, 3000);
  p->SelectAll();
  // SelectAll was called on the panel and not through the menu. A disabled QAction ignores
  // trigger(), so the states are refreshed first.
  w->UpdateCommands();
  w->Action("actGroup")->trigger();
  ASSERT_EQ(p->Bauteile.size(), 1u);
  EXPECT_TRUE(p->Bauteile[0]->IsGroup());
  // No UpdateCommands in between: grouping itself must leave the new group selected and Ungroup
  // ready to use.
  EXPECT_TRUE(w->Action("actUngroup")->isEnabled());
  w->Action("actUngroup")->trigger();
  EXPECT_EQ(p->Bauteile.size(), 2u);
}

TEST_F(MainWindowTest, RestackMirrorAndRotateTheSelection) {
  TPlatine* p = w->CurrentPanel();
  TBohrung* a = AddHole(*p, 1000, 1000);
  TBohrung* b = AddHole(*p, 3000, 1000);
  TBohrung* c = AddHole(*p, 2000, 3000);
  // Lists the objects in the order the panel stores them. The last entry is the front: To front
  // moves a behind b and c in the list, To back moves it to the start.
  auto order = [p] {
    TBauteilList l;
    for (auto& o : p->Bauteile) l.push_back(o.get());
    return l;
  };
  p->SetSelected(a, true);
  p->UpdateSizer();
  w->UpdateCommands();
  w->Action("actToFront")->trigger();
  EXPECT_EQ(order(), (TBauteilList{b, c, a}));
  w->Action("actToBack")->trigger();
  EXPECT_EQ(order(), (TBauteilList{a, b, c}));
  // Left and right change places about the centre of the selection.
  p->SetSelected(b, true);
  p->UpdateSizer();
  w->UpdateCommands();
  // The two holes are equally large, so the centre is x = 2000 and each x becomes 4000 - x: 1000
  // and 3000 change places. The third hole lies on the centre line and is not selected.
  w->Action("actMirrorLeftRight")->trigger();
  EXPECT_EQ(a->Mittelpunkt.X, 3000);
  EXPECT_EQ(b->Mittelpunkt.X, 1000);
  EXPECT_EQ(c->Mittelpunkt.X, 2000);
  // Rotation by the angle field, anticlockwise on screen (y grows downward).
  p->SetSelected(c, false);
  // The rotate commands read their angle from this field of the tool bar when they are triggered.
  auto* angle = w->findChild<QLineEdit*>("Winkel_Edit");
  ASSERT_NE(angle, nullptr);
  angle->setText("90");
  w->Action("actRotateLeft")->trigger();  // a at (3000, 1000), b at (1000, 1000) about (2000, 1000)
  // With y growing downward, an anticlockwise quarter turn takes the offset (1000, 0) of a to (0,
  // -1000), so a lands at (2000, 0). The offset of b is the opposite one, and b lands at (2000,
  // 2000).
  EXPECT_NEAR(double(a->Mittelpunkt.X), 2000, 1e-6);
  EXPECT_NEAR(double(a->Mittelpunkt.Y), 0, 1e-6);
  EXPECT_NEAR(double(b->Mittelpunkt.Y), 2000, 1e-6);
  w->Action("actRotateRight")->trigger();
  EXPECT_NEAR(double(a->Mittelpunkt.X), 3000, 1e-6);
  EXPECT_NEAR(double(a->Mittelpunkt.Y), 1000, 1e-6);

  p->DeselectAll();
  w->UpdateCommands();
  EXPECT_FALSE(w->Action("actRotateLeft")->isEnabled());
  EXPECT_FALSE(w->Action("actToFront")->isEnabled());
  EXPECT_FALSE(w->Action("actMirrorTopBottom")->isEnabled());
}

TEST_F(MainWindowTest, ContourToolBarSmoothsTheSelection) {
  TPlatine* p = w->CurrentPanel();
  auto r = std::make_unique<TRechteck>();
  for (TWorldPoint q : {TWorldPoint{500, 500}, {2500, 500}, {2500, 2500}, {500, 2500}}) r->AddNode(q);
  TBauteil* rect = p->AddObject(std::move(r));
  TBauteil* other = AddHole(*p, 4000, 4000);
  p->SetSelected(rect, true);
  p->UpdateSizer();
  w->UpdateCommands();
  auto* amount = w->findChild<QDoubleSpinBox*>("L_Edit");
  ASSERT_NE(amount, nullptr);
  amount->setValue(1.5);
  w->Action("actSmoothChamfer")->trigger();
  EXPECT_TRUE(rect->Glaetten);
  EXPECT_EQ(rect->GlaettenStil, glFase);
  // The field is in millimetres and the object stores world units: 1.5 * 50 = 75.
  EXPECT_EQ(rect->GlaettenBetrag, 75);
  EXPECT_FALSE(other->Glaetten);
  // One command makes one undo step. The objects added directly above made none, or the count
  // would be higher.
  EXPECT_EQ(p->UndoStack().UndoCount(), 1u);
  w->Action("actSmoothNone")->trigger();
  EXPECT_FALSE(rect->Glaetten);
  // Nothing selected: the buttons are off.
  p->DeselectAll();
  w->UpdateCommands();
  EXPECT_FALSE(w->Action("actSmoothSpline")->isEnabled());
}

TEST_F(MainWindowTest, ViewFiltersActOnTheCurrentPanelAndFollowTabs) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  w->SetCurrentPanel(1);
  TPlatine* p = w->CurrentPanel();
  auto r = std::make_unique<TRechteck>();
  for (TWorldPoint q : {TWorldPoint{500, 500}, {2500, 500}, {2500, 2500}}) r->AddNode(q);
  TBauteil* drawn = p->AddObject(std::move(r));
  // setChecked emits toggled() and not triggered(), so the filter has to follow the check state
  // itself and not just a click.
  w->Action("actBohren")->setChecked(false);
  EXPECT_FALSE(w->CurrentView()->MitBohren());
  // The filter is a rule held by the view, which the objects are asked against when they are
  // shown. Two views can so treat the same kind of object differently, and nothing about it sticks
  // to the panel.
  const TVisibility* rule = w->CurrentView()->Visibility();
  ASSERT_NE(rule, nullptr);
  EXPECT_TRUE(rule->Hides(*p->Bauteile[0]));  // drill holes
  EXPECT_TRUE(rule->Hides(*p->Bauteile[1]));
  EXPECT_FALSE(rule->Hides(*drawn));
  EXPECT_FALSE(p->Bauteile[0]->Hidden);  // the objects keep no trace of the filter
  // Another panel shows its own filter state in the tool bar.
  w->SetCurrentPanel(0);
  EXPECT_TRUE(w->Action("actBohren")->isChecked());
  w->SetCurrentPanel(1);
  EXPECT_FALSE(w->Action("actBohren")->isChecked());
}

TEST_F(MainWindowTest, UndoAndRedoFollowTheCurrentPanel) {
  TPlatine* p = w->CurrentPanel();
  QAction* undo = w->Action("actUndo");
  QAction* redo = w->Action("actRedo");
  EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
  w->UpdateCommands();
  EXPECT_FALSE(undo->isEnabled());
  TAutoPolygonSettings s;
  // Inserts the polygon without going through a menu command, so the test can see that the panel's
  // own change report updates Undo.
  InsertAutoPolygon(*p, s);
  EXPECT_TRUE(undo->isEnabled());  // the change itself enables the command
  EXPECT_FALSE(redo->isEnabled());
  undo->trigger();
  EXPECT_TRUE(p->Bauteile.empty());
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  redo->trigger();
  ASSERT_EQ(p->Bauteile.size(), 1u);
  EXPECT_STREQ(p->Bauteile[0]->ClassName(), "TPolygon");
  // Another panel has its own steps.
  w->DuplicateCurrentPanel();
  // The copy has the polygon but none of the steps that led to it, so both commands go off as soon
  // as it becomes current.
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
}

TEST_F(MainWindowTest, ClosingAChangedProjectAsksFirst) {
  WriteThreePanels(Path("three.fpl"));
  const QByteArray before = ReadAll(Path("three.fpl"));
  struct Case {
    const char* name;
    bool change;
    TAnswer answer;
    bool closes, written;
  } cases[] = {
      {"unchanged", false, TAnswer::Cancel, true, false},
      {"cancel", true, TAnswer::Cancel, false, false},
      {"no", true, TAnswer::No, true, false},
      {"yes", true, TAnswer::Yes, true, true},
  };
  // The unchanged case queues Cancel: had a question come up, the window would have stayed open,
  // so closing proves that none was asked.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Puts the original bytes back, so the comparison at the end of each round tells whether this
    // round wrote the file.
    WriteAll(Path("three.fpl"), before);
    // A round that closed the window has hidden it, so it is shown again before the next close.
    w->show();
    ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
    EXPECT_FALSE(w->ProjectModified());
    if (k.change) {
      // The scope reports the addition as a change of the panel. It ends with this block, so the
      // project counts as modified before the window is closed.
      TChangeScope change(*w->PanelAt(2));
      AddHole(*w->PanelAt(2), 2500, 2500);
    }
    prompts.log.clear();
    prompts.answers = {k.answer};
    EXPECT_EQ(w->close(), k.closes);
    EXPECT_EQ(prompts.log.size(), k.change ? 1u : 0u);
    EXPECT_EQ(ReadAll(Path("three.fpl")) != before, k.written);
  }
}

TEST_F(MainWindowTest, StartProjectFromCommandLineOrLastFile) {
  WriteThreePanels(Path("my panel.fpl"));
  const QString full = Path("my panel.fpl");
  // The path is cut at its last blank, which lies in "my panel.fpl", to imitate a shell that split
  // an unquoted name into two arguments. StartProject has to join them again.
  const int blank = full.lastIndexOf(' ');
  struct Case {
    const char* name;
    QStringList args;
    std::string editfile;
    std::deque<TAnswer> answers;
    int questions;
    bool opened;
  } cases[] = {
      {"argument split at the blank", {full.left(blank), full.mid(blank + 1)}, "", {}, 0, true},
      {"last file, yes", {}, full.toStdString(), {TAnswer::Yes}, 1, true},
      {"last file, no", {}, full.toStdString(), {TAnswer::No}, 1, false},
      {"last file gone", {}, Path("gone.fpl").toStdString(), {}, 0, false},
      {"argument not a file", {Path("nope.fpl")}, "", {}, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The old window is gone before the setting is written, and the next one is built after it, so
    // each case starts with its own Editfile entry.
    w.reset();
    Settings().WriteString("Tafelschmiede", "Editfile", k.editfile);
    w = std::make_unique<MainWindow>();
    prompts.log.clear();
    prompts.answers = k.answers;
    w->StartProject(k.args);
    ASSERT_EQ(int(prompts.log.size()), k.questions);
    if (k.questions) {
      EXPECT_NE(prompts.log[0].text.find("\"my panel.fpl\""), std::string::npos);
    }
    // The file has three panels; a start that opens nothing shows a new project with one.
    EXPECT_EQ(w->PanelCount(), k.opened ? 3 : 1);
  }
  // The last file opened is remembered at close.
  w->OpenFile(full);
  w->show();
  ASSERT_TRUE(w->close());
  EXPECT_EQ(Settings().ReadString("Tafelschmiede", "Editfile", ""), full.toStdString());
}

TEST_F(MainWindowTest, DeletingAPanelAsksAndSelectsItsNeighbour) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  w->SetCurrentPanel(1);
  // Answers are queued before the command, because the question is asked and answered inside the
  // call.
  prompts.answers = {TAnswer::No};
  w->DeleteCurrentPanel();
  EXPECT_EQ(w->PanelCount(), 3);
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].kind, TPromptKind::Question);

  // A middle tab: the one that takes its place becomes current.
  prompts.answers = {TAnswer::Yes};
  w->DeleteCurrentPanel();
  EXPECT_EQ(TabTexts(w->Tabs()), (QStringList{" Front ", " Side && top "}));
  // The index stays 1, but now stands for the panel that moved up from index 2. The view must show
  // that one and not hold on to the deleted panel.
  EXPECT_EQ(w->CurrentIndex(), 1);
  EXPECT_EQ(w->View()->Panel(), w->PanelAt(1));
  // The last tab: the new last one.
  prompts.answers = {TAnswer::Yes};
  w->DeleteCurrentPanel();
  EXPECT_EQ(TabTexts(w->Tabs()), (QStringList{" Front "}));
  // Index 1 was the last and no longer exists, so the selection falls back to 0.
  EXPECT_EQ(w->CurrentIndex(), 0);
  // The only panel stays, without a question.
  prompts.log.clear();
  w->DeleteCurrentPanel();
  EXPECT_EQ(w->PanelCount(), 1);
  EXPECT_TRUE(prompts.log.empty());
}

TEST_F(MainWindowTest, DuplicateCopiesThePanelWithItsSettings) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  w->SetCurrentPanel(1);
  TPlatine* src = w->CurrentPanel();
  src->SetPanelSize(8000, 4000);
  src->RasterSichtbar = true;
  // A selection in the source shows that the copy starts without one, while size and grid setting
  // are carried over.
  src->SetSelected(src->Bauteile[0].get(), true);
  w->DuplicateCurrentPanel();
  ASSERT_EQ(w->PanelCount(), 4);
  // The copy is added at the end, at index 3, not next to its source at index 1.
  EXPECT_EQ(w->CurrentIndex(), 3);
  TPlatine* copy = w->CurrentPanel();
  EXPECT_EQ(copy->Plattenname, "Kopie von Back");
  EXPECT_EQ(w->Tabs()->tabText(3), " Kopie von Back ");
  EXPECT_EQ(copy->Bauteile.size(), 2u);
  EXPECT_FALSE(copy->HasSelection());
  EXPECT_EQ(copy->Breite, 8000);
  EXPECT_EQ(copy->Hoehe, 4000);
  EXPECT_TRUE(copy->RasterSichtbar);
  EXPECT_EQ(src->Bauteile.size(), 2u);
  EXPECT_TRUE(prompts.log.empty());
}

TEST_F(MainWindowTest, MovingAPanelKeepsTheOthersInOrder) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  // The panel is followed by its address, since its index changes with each move. Moving reorders
  // the list and creates no new panel.
  TPlatine* side = w->PanelAt(2);
  w->SetCurrentPanel(2);
  w->MoveCurrentPanel(0);
  EXPECT_EQ(TabTexts(w->Tabs()), (QStringList{" Side && top ", " Front ", " Back "}));
  EXPECT_EQ(w->CurrentPanel(), side);
  EXPECT_EQ(w->View()->Panel(), side);
  w->MoveCurrentPanel(w->PanelCount() - 1);
  EXPECT_EQ(TabTexts(w->Tabs()), (QStringList{" Front ", " Back ", " Side && top "}));
  EXPECT_EQ(w->CurrentIndex(), 2);
}

TEST_F(MainWindowTest, SavedViewsRestoreTheirPanelAndTravelWithTheFile) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  AnsichtBox* box = w->ViewBox();
  w->SetCurrentPanel(1);
  for (int i = 0; i < 5; ++i) w->Action("actZoomIn")->trigger();
  const double zoom = w->CurrentView()->Zoom();
  const int sx = w->CurrentView()->ScrollX;
  // Stores the current panel's index, zoom and scroll position under a default name, which the
  // text of the list entry then replaces.
  box->AddView();
  ASSERT_EQ(w->Views().size(), 1u);
  EXPECT_EQ(w->Views()[0].Panel, 1);
  EXPECT_EQ(w->Views()[0].Name, "neue Ansicht");
  box->Ansichtliste->item(0)->setText("Detail");
  EXPECT_EQ(w->Views()[0].Name, "Detail");

  // Elsewhere and zoomed out: a click on the view brings it back.
  w->SetCurrentPanel(0);
  w->SetCurrentPanel(1);
  // The panel is set back to the fitted zoom and another one made current, so that restoring the
  // view has to change both.
  w->Action("actZoomPanel")->trigger();
  w->SetCurrentPanel(2);
  box->ApplyRow(0);
  EXPECT_EQ(w->CurrentIndex(), 1);
  // The zoom may differ by 2 percent and the scroll position by 3 pixels, so the view comes back
  // closely, not to the last digit.
  EXPECT_NEAR(w->CurrentView()->Zoom(), zoom, zoom * 0.02);
  EXPECT_NEAR(w->CurrentView()->ScrollX, sx, 3);

  // Saved with the project and read back; a start with it shows the first view.
  ASSERT_TRUE(w->SaveFile(Path("views.fpl")));
  {
    // A second window in a scope of its own plays the next start of the program and is destroyed
    // before the first window goes on.
    MainWindow started;
    started.resize(800, 600);
    started.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&started));
    started.StartProject({Path("views.fpl")});
    EXPECT_EQ(started.CurrentIndex(), 1);
    EXPECT_NEAR(started.CurrentView()->Zoom(), zoom, zoom * 0.02);
  }
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  // The saved views belong to the file: opening one without views must empty both the window's
  // list and the box.
  EXPECT_TRUE(w->Views().empty());
  EXPECT_EQ(box->Ansichtliste->count(), 0);
  ASSERT_TRUE(w->OpenFile(Path("views.fpl")));
  ASSERT_EQ(box->Ansichtliste->count(), 1);
  EXPECT_EQ(box->Ansichtliste->item(0)->text(), "Detail");

  // Deleting its panel takes the view away; a No keeps it.
  box->Ansichtliste->setCurrentRow(0);
  prompts.answers = {TAnswer::No};
  box->DeleteSelected();
  EXPECT_EQ(w->Views().size(), 1u);
  w->SetCurrentPanel(1);
  prompts.answers = {TAnswer::Yes};
  // The view refers to panel 1, so it would point at the wrong panel or past the end if it
  // outlived the deletion.
  w->DeleteCurrentPanel();
  EXPECT_TRUE(w->Views().empty());
  EXPECT_EQ(box->Ansichtliste->count(), 0);
}

TEST_F(MainWindowTest, ViewListOrderAndDeletion) {
  AnsichtBox* box = w->ViewBox();
  box->AddView();
  box->Ansichtliste->item(0)->setText("first");
  box->AddView();  // on top
  box->Ansichtliste->item(0)->setText("second");
  // A new view goes in at index 0, so the second one added comes before the first, in the stored
  // list as well as in the box.
  EXPECT_EQ(w->Views()[0].Name, "second");
  box->Ansichtliste->setCurrentRow(0);
  EXPECT_FALSE(box->UpBtn->isEnabled());
  // Moves the top entry one row down. The selection moves with it to row 1, so the deletion below
  // hits "second" and not the entry that took its place.
  box->MoveSelected(1);
  EXPECT_EQ(w->Views()[0].Name, "first");
  EXPECT_EQ(w->Views()[1].Name, "second");
  EXPECT_EQ(box->Ansichtliste->currentRow(), 1);
  prompts.answers = {TAnswer::Yes};
  box->DeleteSelected();
  ASSERT_EQ(w->Views().size(), 1u);
  EXPECT_EQ(w->Views()[0].Name, "first");
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].text, "Ansicht aus der Liste löschen?");
}

// Needs no window, since the question is built by a plain function. A name of 50 characters is cut
// to 39.
TEST(PanelCommands, DeleteQuestionCutsLongNames) {
  Sprache = 1;
  const std::string q = DeletePanelQuestion(std::string(50, 'x'));
  Sprache = 0;
  EXPECT_EQ(q, "Delete front panel \"" + std::string(39, 'x') + "\" from project?");
  // The text before the name has 20 characters, so 20 + 39 + 1 for the closing quote puts the rest
  // at position 60.
  EXPECT_EQ(q.find(" from project?"), 60u);
}

TEST_F(MainWindowTest, RulerClicksInvertTheSignAndTheCornerSwitchesTheUnit) {
  auto* h = w->findChild<QWidget*>("HScale");
  auto* corner = w->findChild<QToolButton*>("EinheitBtn");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(corner, nullptr);
  EXPECT_FALSE(w->CurrentView()->InvertX);
  // A click on the horizontal ruler flips the sign of x alone; a second click further down flips
  // it back.
  QTest::mouseClick(h, Qt::LeftButton);
  EXPECT_TRUE(w->CurrentView()->InvertX);
  EXPECT_FALSE(w->CurrentView()->InvertY);
  w->DuplicateCurrentPanel();
  EXPECT_TRUE(w->CurrentView()->InvertX);  // the window's views share the signs
  QTest::mouseClick(h, Qt::LeftButton);
  EXPECT_FALSE(w->CurrentView()->InvertX);
  EXPECT_EQ(corner->text(), "mm");
  corner->click();
  EXPECT_EQ(w->CurrentPanel()->Einheit(), lmINCH);
  EXPECT_EQ(corner->text(), "inch");
}

// The text is the distance from the panel's origin: (3500 - 1000) / 50 = 50 mm and (2000 - 500) /
// 50 = 30 mm. In inches that is 50 / 25.4 = 1.969 and 30 / 25.4 = 1.181, with three decimals
// instead of two. Inverting an axis turns its sign alone.
TEST_F(MainWindowTest, StatusPositionIsInThePanelUnitFromTheOrigin) {
  TPlatine* p = w->CurrentPanel();
  p->Ursprung = {1000, 500};  // 20 mm, 10 mm
  struct Case {
    TLaengenmass unit;
    bool invertX, invertY;
    const char* text;
  } cases[] = {
      {lmMM, false, false, "50.00 x 30.00 mm"},
      {lmMM, true, false, "-50.00 x 30.00 mm"},
      {lmMM, false, true, "50.00 x -30.00 mm"},
      {lmINCH, false, false, "1.969 x 1.181 inch"},
  };
  TPanelView* v = w->CurrentView();
  for (const Case& c : cases) {
    p->SetEinheit(c.unit);
    v->InvertX = c.invertX;
    v->InvertY = c.invertY;
    EXPECT_EQ(CursorPositionText(*v, 3500, 2000), c.text);
  }
}

TEST_F(MainWindowTest, RecentFileEntriesOpenTheirProject) {
  WriteThreePanels(Path("three.fpl"));
  // The entries are written while no window exists, so the new one finds them when it builds its
  // menu.
  w.reset();
  Settings().WriteString("MRU", "MRU0", Path("gone.fpl").toStdString());
  Settings().WriteString("MRU", "MRU1", Path("three.fpl").toStdString());
  w = std::make_unique<MainWindow>();
  QAction* gone = w->findChild<QAction*>("actRecent0");
  QAction* three = w->findChild<QAction*>("actRecent1");
  ASSERT_NE(gone, nullptr);
  ASSERT_NE(three, nullptr);
  EXPECT_TRUE(three->text().endsWith("three.fpl"));
  gone->trigger();
  // An entry whose file is gone does nothing: the empty project stays and no message appears.
  EXPECT_EQ(w->PanelCount(), 1);
  EXPECT_TRUE(prompts.log.empty());
  three->trigger();
  EXPECT_EQ(w->PanelCount(), 3);
  // Opening an entry does not move it up.
  EXPECT_TRUE(w->findChild<QAction*>("actRecent1")->text().endsWith("three.fpl"));
}

TEST_F(MainWindowTest, AutosaveWritesABackupBesideTheProject) {
  WriteThreePanels(Path("three.fpl"));
  ASSERT_TRUE(w->OpenFile(Path("three.fpl")));
  { TChangeScope change(*w->PanelAt(0)); }  // marks the project modified
  w->Autosave().Intervall = 1;
  // With an interval of 1 the first tick writes nothing yet and the second writes the backup.
  w->AutosaveTick();
  EXPECT_FALSE(QFile::exists(Path("three.BAK")));
  w->AutosaveTick();
  ASSERT_TRUE(QFile::exists(Path("three.BAK")));
  TLoadResult back = OpenProject(Path("three.BAK").toStdString());
  EXPECT_EQ(back.Status, TLoadStatus::Ok);
  EXPECT_EQ(back.Projekt.Platinen.size(), 3u);
  // The backup is no save: the project stays modified, its file untouched.
  EXPECT_TRUE(w->ProjectModified());
  EXPECT_TRUE(w->windowTitle().contains("three.fpl"));
  EXPECT_TRUE(prompts.log.empty());

  // A folder that went away: one message, not one per backup.
  ASSERT_TRUE(w->SaveFile(Path("sub/x.fpl")) == false);
  prompts.log.clear();
  // The folder now exists, so the save works and backups go beside the project. It is then removed
  // under the open project to make them fail.
  QDir(dir.path()).mkdir("sub");
  ASSERT_TRUE(w->SaveFile(Path("sub/x.fpl")));
  QDir(Path("sub")).removeRecursively();
  // Six ticks, where two were enough for a backup above, give room for several failed attempts,
  // yet a single message may appear.
  for (int i = 0; i < 6; ++i) w->AutosaveTick();
  EXPECT_EQ(prompts.log.size(), 1u);
}

TEST_F(MainWindowTest, ShowToolsListsEveryToolBarAndShowsThemAgain) {
  auto* tools = w->findChild<QMenu*>("menuShowTools");
  ASSERT_NE(tools, nullptr);
  auto* contour = w->findChild<QToolBar*>("Kontur_Panel");
  ASSERT_NE(contour, nullptr);
  contour->hide();
  // The menu's entries are set up when it is about to show. They are the tool bars' own toggle
  // actions, which is why the pointer can be looked up and its check mark follows the hidden bar.
  emit tools->aboutToShow();
  QAction* entry = contour->toggleViewAction();
  EXPECT_TRUE(tools->actions().contains(entry));
  EXPECT_FALSE(entry->isChecked());
  tools->actions().last()->trigger();  // Show all
  EXPECT_TRUE(contour->isVisible());
}

TEST_F(MainWindowTest, NewPanelsTakeTheLibraryColourAndDrillSize) {
  // The window is destroyed first, so both settings are in place when the next one reads them
  // while being built.
  w.reset();
  Settings().WriteInteger("Tafelschmiede", "LibColour", int(RGB(200, 180, 20)));
  Settings().WriteFloat("Tafelschmiede", "BohrDM", 250);
  w = std::make_unique<MainWindow>();
  EXPECT_EQ(w->CurrentPanel()->FrontplattenFarbe(), RGB(200, 180, 20));
  EXPECT_EQ(w->CurrentPanel()->BohrDurchmesser, 250);
  // The library colour went into this static value, which outlives the window, so it is set back
  // for the tests that follow.
  TPlatine::StartFarbe = clSilver;
}

TEST_F(MainWindowTest, SidePanelStartsWithTheLibraryAndHoldsTheViewBox) {
  SidePanel* side = w->Side();
  EXPECT_EQ(side->Current(), TSideBox::Symbol);
  EXPECT_TRUE(side->HasBox(TSideBox::Ansicht));
  EXPECT_EQ(side->Box(TSideBox::Ansicht), w->ViewBox());
  EXPECT_GE(side->width(), SidePanel::PanelWidth);
}

TEST_F(MainWindowTest, SelectingOneObjectSwitchesTheSidePanelBox) {
  TPlatine* p = w->CurrentPanel();
  TBauteil* hole = p->AddObject(std::make_unique<TBohrung>());
  TBauteil* line = p->AddObject(std::make_unique<TLinie>());
  SidePanel* side = w->Side();
  // Starts from a box that the selection must leave, so the switch to the pen box can be seen.
  side->ShowBox(TSideBox::Ansicht);
  p->SelectWhere([&](TBauteil& b) { return &b == hole; }, false);
  EXPECT_EQ(side->Current(), TSideBox::Stift);
  // With the fill box in use, a hole leaves it; a line brings the pen box.
  side->ShowBox(TSideBox::Fuell);
  p->SelectWhere([&](TBauteil& b) { return &b == hole; }, false);
  // A hole does not push the fill box aside, although it replaced the view box with the pen box
  // just before: the result depends on the box in use as well as on the object.
  EXPECT_EQ(side->Current(), TSideBox::Fuell);
  p->SelectWhere([&](TBauteil& b) { return &b == line; }, false);
  EXPECT_EQ(side->Current(), TSideBox::Stift);
}


TEST_F(MainWindowTest, ImportingPanelsAppendsThemAndRefusesANewerFile) {
  WriteThreePanels(Path("three.fpl"));
  QByteArray newer = ReadAll(Path("three.fpl"));
  newer.replace(37, 4, "3,11");
  WriteAll(Path("newer.fpl"), newer);
  const QString title = w->windowTitle();
  // Answers the file dialog that the import command opens.
  prompts.files = {Path("newer.fpl").toStdString()};
  w->Action("actImportPanels")->trigger();
  // Told, and the program goes on with the project as it was.
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].kind, TPromptKind::Error);
  EXPECT_NE(prompts.log[0].text.find("3,11"), std::string::npos) << prompts.log[0].text;
  EXPECT_EQ(w->PanelCount(), 1);
  EXPECT_TRUE(w->isVisible());

  prompts.log.clear();
  prompts.files = {Path("three.fpl").toStdString()};
  w->Action("actImportPanels")->trigger();
  EXPECT_TRUE(prompts.log.empty());
  // The first tab is the panel the project began with, so the imported ones are compared from
  // index 1 on.
  EXPECT_EQ(TabTexts(w->Tabs()).mid(1), (QStringList{" Front ", " Back ", " Side && top "}));
  // One panel plus three imported ones makes four, and the last of them becomes current.
  EXPECT_EQ(w->CurrentIndex(), 3);
  EXPECT_EQ(w->windowTitle(), title);
  // As it stands, importing leaves title and modified state alone, so a change here alters whether
  // closing asks to save.
  EXPECT_FALSE(w->ProjectModified());
}

// Closes one window with its bars moved, floated and hidden, then builds two more: one in the same
// language, which must restore the places, and one in another, which must not.
TEST_F(MainWindowTest, ToolBarsAndTheWindowComeBackWhereTheyWere) {
  // English captions name the sections.
  Sprache = 1;
  w = std::make_unique<MainWindow>();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  // The lambda looks up `w` at each call, so it keeps working after the window is replaced.
  // Pointers to bars must not be kept across that, since they go with their window.
  auto bar = [this](const char* name) { return w->findChild<QToolBar*>(name); };
  ASSERT_NE(bar("ToolBar_Datei"), nullptr);
  for (QToolBar* b : ToolBarsOf(*w)) {
    EXPECT_TRUE(b->isMovable() && b->isFloatable()) << b->objectName().toStdString();
    EXPECT_EQ(b->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
  }
  EXPECT_GE(ToolBarsOf(*w).size(), 5);
  w->addToolBar(Qt::BottomToolBarArea, bar("ToolBar_Datei"));
  // The first number is the distance from the top and the second from the left, so this bar comes
  // back at QPoint(260, 180) below.
  TToolPlacement floating{"none", 180, 260, true};
  ApplyPlacement(*w, bar("Kontur_Panel"), floating);
  bar("Drehen_Panel")->hide();
  // Stored off every screen: it must come back where it can be grabbed.
  ApplyPlacement(*w, bar("Toolbar_Ansicht"), {"none", -9000, -9000, true});
  w->resize(900, 640);
  // The places are written to the settings when the window closes.
  ASSERT_TRUE(w->close());
  EXPECT_EQ(ReadToolPlacement(Settings(), "File").Parent, "Bottom_ControlBar");
  EXPECT_EQ(ReadToolPlacement(Settings(), "Contour"), floating);

  w = std::make_unique<MainWindow>();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  EXPECT_EQ(w->toolBarArea(bar("ToolBar_Datei")), Qt::BottomToolBarArea);
  EXPECT_TRUE(bar("Kontur_Panel")->isFloating());
  EXPECT_EQ(bar("Kontur_Panel")->pos(), QPoint(260, 180));
  EXPECT_TRUE(bar("Drehen_Panel")->isHidden());
  EXPECT_FALSE(bar("ToolBar_Anordnen")->isFloating());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The stored place at -9000 lies on no screen, so the restored position is moved inside the
  // available area of the primary one.
  EXPECT_TRUE(screen.contains(bar("Toolbar_Ansicht")->pos())) << bar("Toolbar_Ansicht")->pos().x();
  EXPECT_EQ(w->size(), QSize(900, 640));

  // Another language keeps its own places: these bars were never placed in German.
  Sprache = 0;
  w = std::make_unique<MainWindow>();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  EXPECT_EQ(w->toolBarArea(bar("ToolBar_Datei")), Qt::TopToolBarArea);
  EXPECT_FALSE(bar("Kontur_Panel")->isFloating());
}

// A start answered with No leaves an unnamed project. Closing it must not replace the remembered
// file with that.
TEST_F(MainWindowTest, NoToTheLastFileKeepsItForTheNextStart) {
  WriteThreePanels(Path("last.fpl"));
  Settings().WriteString("Tafelschmiede", "Editfile", Path("last.fpl").toStdString());
  w = std::make_unique<MainWindow>();
  prompts.answers = {TAnswer::No};
  w->StartProject({});
  EXPECT_EQ(w->PanelCount(), 1);
  EXPECT_TRUE(w->Projekt().HasDefaultName());
  w->show();
  ASSERT_TRUE(w->close());
  // A new IniFile on the same path reads what is on disk, so the value is proven to be in the file
  // and not just in the open settings object.
  EXPECT_EQ(IniFile(Settings().FileName()).ReadString("Tafelschmiede", "Editfile", ""),
            Path("last.fpl").toStdString());
}

TEST_F(MainWindowTest, LanguageChoiceIsForTheNextStart) {
  const int now = Sprache;
  QAction* fr = w->Action("actSpracheFrancais");
  ASSERT_NE(fr, nullptr);
  fr->trigger();
  EXPECT_EQ(Sprache, now);
  // The default of -1 tells a missing entry from a stored one; French is stored as 2.
  EXPECT_EQ(IniFile(Path("SPRACHE.INI").toStdString()).ReadInteger("Sprache", "Sprache", -1), 2);
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].kind, TPromptKind::Information);
  w->UpdateCommands();
  // The check mark follows the stored choice, although the running program goes on in the language
  // it started with.
  EXPECT_TRUE(fr->isChecked());
  EXPECT_FALSE(w->Action("actSpracheDeutsch")->isChecked());
  EXPECT_EQ(ReadSprache(), 2);
}

TEST_F(MainWindowTest, DialogsOpenTheManualAtTheirTopic) {
  SetDataDirForTests(TAFEL_SOURCE_DIR "/resources");
  std::vector<QUrl> opened;
  // The opener collects the addresses instead of starting a browser. It holds a reference to
  // `opened`, so it is taken out again before that list goes out of scope.
  SetHelpOpener([&](const QUrl& u) { opened.push_back(u); });
  InstallDialogHelp(ShellTestApp());
  w->Action("actHelpContents")->trigger();
  {
    BackupDlg dlg(w.get());
    dlg.show();
    dlg.activateWindow();
    // A key press is meant for the active window, so the dialog has to be active before F1 is
    // sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* help = dlg.findChild<QPushButton*>("HelpBtn");
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton);
    QTest::keyClick(&dlg, Qt::Key_F1);
  }
  SetHelpOpener({});
  SetDataDirForTests("");
  // One address from the Help menu, one from the dialog's button and one from F1; the last two
  // must lead to the same topic.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].fragment().toStdString(), "contents");
  EXPECT_EQ(opened[1].fragment().toStdString(), "ctx3200");
  EXPECT_EQ(opened[2].fragment().toStdString(), "ctx3200");
  // German here: the page of the language.
  EXPECT_TRUE(opened[1].toLocalFile().endsWith("help/index.de.html")) << opened[1].toString().toStdString();
  EXPECT_TRUE(QFileInfo(opened[1].toLocalFile()).isFile());
}

TEST_F(MainWindowTest, CopyOffersOurObjectsAndPicturesAndTakesAnotherInstancesObjects) {
  TPlatine* p = w->CurrentPanel();
  AddHole(*p, 1000, 1000, 300);
  AddHole(*p, 3000, 2000, 500);
  w->UpdateCommands();
  w->Action("actSelectAll")->trigger();
  w->Action("actCopy")->trigger();
  // The clipboard owns this object and drops it when new data is set, so it is read in full before
  // the other instance's copy replaces it.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const auto& stream = w->Projekt().Zwischenablage.Stream.Bytes();
  EXPECT_EQ(data->data(kObjectsMimeType),
            QByteArray(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size())));
  // The pictures show the selection alone, at 150 dpi.
  QImage png;
  ASSERT_TRUE(png.loadFromData(data->data("image/png"), "PNG"));
  const TWorldRect b = p->SelectionBounds(true);
  // Units / 50 are millimetres, / 25.4 inches, * 150 pixels. Going by the edges of the holes, x
  // runs from 850 to 3250: 2400 units are 48 mm, or about 283 pixels.
  EXPECT_NEAR(png.width(), (b.Right - b.Left) / 50 / 25.4 * 150, 2);
  // The corner lies outside both round holes, so it is transparent unless the panel was drawn as
  // well.
  EXPECT_EQ(png.pixelColor(0, 0).alpha(), 0) << "no panel behind the objects";
  EXPECT_TRUE(data->data("image/svg+xml").contains("<svg"));

  // Another instance copies a drill hole of its own: this window's paste
  // command takes it, and it follows the mouse until dropped.
  TPlatine other;
  TBohrung* foreign = AddHole(other, 500, 500, 800);
  other.SetSelected(foreign, true);
  TZwischenablage theirs;
  ASSERT_TRUE(CopySelection(other, theirs.Stream));
  QGuiApplication::clipboard()->setMimeData(MakeClipboardData(other, theirs));
  // The objects are taken over as soon as the clipboard changes, before any paste, and that is
  // what turns the Paste command on.
  EXPECT_EQ(w->Projekt().Zwischenablage.Stream.Bytes(), theirs.Stream.Bytes());
  p->DeselectAll();
  w->UpdateCommands();
  ASSERT_TRUE(w->Action("actPaste")->isEnabled());
  w->Action("actPaste")->trigger();
  const TPoint at = w->CurrentView()->WorldToClient({2500, 4000});
  // The pasted hole hangs on the mouse, so it is moved to its place first and dropped by the
  // click.
  QTest::mouseMove(w->View(), QPoint(at.X, at.Y));
  QTest::mouseClick(w->View(), Qt::LeftButton, Qt::NoModifier, QPoint(at.X, at.Y));
  ASSERT_EQ(p->Bauteile.size(), 3u);
  auto* pasted = dynamic_cast<TBohrung*>(p->Bauteile.back().get());
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->Durchmesser, 800);
  // The tolerance of 50 units is 1 mm, since the drop point is a whole pixel and cannot hit a
  // world position exactly.
  EXPECT_NEAR(double(RectCenter(pasted->GetBounds()).X), 2500, 50);
}

TEST_F(MainWindowTest, RightClickOnTheDrawingOpensTheObjectMenu) {
  // Nothing to paste, whatever an earlier test of this process copied.
  w->Projekt().Zwischenablage.Filled = false;
  TPlatine* p = w->CurrentPanel();
  AddHole(*p, 2500, 2500, 400);
  ClickWorld({2500, 2500});
  ASSERT_EQ(p->SelectionCount(), 1);
  QStringList shown;
  // The menu may hold the event loop while it is open, so a timer set beforehand looks at it from
  // within, notes its entries and closes it. Without the close the test could wait there for good.
  QTimer::singleShot(200, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) shown << a->objectName() + (a->isEnabled() ? "" : "(off)");
      menu->close();
    }
  });
  const TPoint c = w->CurrentView()->WorldToClient({2500, 2500});
  QTest::mousePress(w->View(), Qt::RightButton, Qt::NoModifier, QPoint(c.X, c.Y));
  QTest::mouseRelease(w->View(), Qt::RightButton, Qt::NoModifier, QPoint(c.X, c.Y));
  // Longer than the timer's 200 ms, so it has fired before `shown`, which it refers to, is read
  // and goes out of scope.
  QTest::qWait(400);
  // One single hole is selected: too few objects to group and no group to take apart, so both
  // commands are listed as off.
  EXPECT_EQ(shown, (QStringList{"actCut", "actCopy", "actPaste(off)", "actDelete", "actProperties", "actAddToLibrary",
                                "actToFront", "actToBack", "actGroup(off)", "actUngroup(off)", "Umbenennen1"}));
}

}  // namespace

