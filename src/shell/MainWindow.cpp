#include "shell/MainWindow.h"

#include <cmath>

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "document/Frontplatte.h"
#include "document/Gruppieren.h"
#include "document/Projekt.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "shell/AnsichtBox.h"
#include "shell/BackupDlg.h"
#include "shell/ExportFraesenDlg.h"
#include "shell/Icons.h"
#include "shell/Lineal.h"
#include "shell/MainTexts.h"
#include "shell/QtText.h"
#include "shell/PanelView.h"
#include "shell/PlatinenDlg.h"
#include "shell/RasterDlg.h"
#include "shell/SchalttafelDlg.h"
#include "shell/VieleckDlg.h"

namespace {
constexpr const char* kProductSection = "Tafelschmiede";
}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QTr(txProgramCaption));
  resize(1120, 760);

  auto* centre = new QWidget(this);
  auto* layout = new QGridLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  area_ = new QScrollArea(centre);
  area_->setObjectName("PlatineScrollbox");
  view_ = new PanelView(area_);
  tabs_ = new QTabBar(centre);
  tabs_->setObjectName("TabSet");
  tabs_->setShape(QTabBar::RoundedSouth);
  tabs_->setExpanding(false);
  hScale_ = new Lineal(Qt::Horizontal, centre);
  hScale_->setObjectName("HScale");
  vScale_ = new Lineal(Qt::Vertical, centre);
  vScale_->setObjectName("VScale");
  einheitBtn_ = new QToolButton(centre);
  einheitBtn_->setObjectName("EinheitBtn");
  einheitBtn_->setFixedSize(Lineal::Thickness, Lineal::Thickness);
  einheitBtn_->setAutoRaise(true);
  layout->addWidget(einheitBtn_, 0, 0);
  layout->addWidget(hScale_, 0, 1);
  layout->addWidget(vScale_, 1, 0);
  layout->addWidget(area_, 1, 1);
  layout->addWidget(tabs_, 2, 0, 1, 2);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(1, 1);
  setCentralWidget(centre);

  // A click on a ruler shows that axis with the opposite sign.
  connect(hScale_, &Lineal::Clicked, this, [this] {
    InvertX = !InvertX;
    UpdateRulers();
  });
  connect(vScale_, &Lineal::Clicked, this, [this] {
    InvertY = !InvertY;
    UpdateRulers();
  });
  connect(einheitBtn_, &QToolButton::clicked, this, [this] {
    if (TPlatine* p = CurrentPanel()) p->SetEinheit(p->Einheit() == lmMM ? lmINCH : lmMM);
  });
  auto rulers = [this](int) { UpdateRulers(); };
  connect(area_->horizontalScrollBar(), &QScrollBar::valueChanged, this, rulers);
  connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, rulers);

  statusText_ = new QLabel(this);
  statusPos_ = new QLabel(this);
  statusZoom_ = new QLabel(this);
  statusBar()->addWidget(statusText_, 1);
  statusBar()->addPermanentWidget(statusPos_);
  statusBar()->addPermanentWidget(statusZoom_);

  BuildMenus();
  BuildToolBars();

  auto* dock = new QDockWidget(QTr(maintx::ViewBox), this);
  dock->setObjectName("Ansichtbox");
  viewBox_ = new AnsichtBox(projekt_.Views(), dock);
  dock->setWidget(viewBox_);
  addDockWidget(Qt::RightDockWidgetArea, dock);
  // The side panel's width.
  resizeDocks({dock}, {183}, Qt::Horizontal);
  viewBox_->CaptureView = [this] {
    view_->UpdateParentSize();
    return CurrentPanel()->CaptureView(CurrentIndex());
  };
  viewBox_->ApplyView = [this](const TAnsicht& v) {
    if (v.Panel < 0 || v.Panel >= PanelCount()) {
      AppPrompts().Message(Tr(txProgramCaption), Tr(maintx::ViewWithoutPanel), TPromptKind::Warning);
      return;
    }
    SetCurrentPanel(v.Panel);
    view_->UpdateParentSize();
    CurrentPanel()->RestoreView(v);
  };

  connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
    if (i >= 0 && i != CurrentIndex()) SetCurrentPanel(i);
  });
  connect(view_, &PanelView::SelectionChanged, this, &MainWindow::UpdateCommands);
  connect(view_, &PanelView::WorldMouseMoved, this, [this](double x, double y) {
    TPlatine* p = CurrentPanel();
    if (!p) return;
    const TPoint c = p->WorldToClient(p->MouseToWorld(p->WorldToClient({x, y})));
    hScale_->SetMarker(c.X - area_->horizontalScrollBar()->value() + 1);
    vScale_->SetMarker(c.Y - area_->verticalScrollBar()->value() + 1);
    statusPos_->setText(QString::fromStdString(CursorPositionText(*p, x, y)));
  });

  // New panels start in the library colour and with the last drill size.
  TPlatine::StartFarbe = TColor(Settings().ReadInteger(kProductSection, "LibColour", int(clSilver)));
  projekt_.BohrDurchmesser = Settings().ReadFloat(kProductSection, "BohrDM", 150.0L);

  // The tabs, the title, the view box and the drawing area follow the project.
  projekt_.SetupPanel = [this](TPlatine& p) { SetupPanel(p); };
  projektEvents_.push_back(projekt_.PanelAdded.Subscribe([this](int i) {
    const QSignalBlocker block(tabs_);
    tabs_->insertTab(i, TabCaption(*PanelAt(i)));
  }));
  projektEvents_.push_back(projekt_.PanelRemoved.Subscribe([this](int i) {
    const QSignalBlocker block(tabs_);
    tabs_->removeTab(i);
  }));
  projektEvents_.push_back(projekt_.PanelMoved.Subscribe([this](int from, int to) {
    const QSignalBlocker block(tabs_);
    tabs_->moveTab(from, to);
  }));
  projektEvents_.push_back(projekt_.Replaced.Subscribe([this] { RebuildTabs(); }));
  projektEvents_.push_back(projekt_.CurrentChanged.Subscribe([this](int) { ShowCurrentPanel(); }));
  projektEvents_.push_back(projekt_.ViewsChanged.Subscribe([this] { viewBox_->Reload(); }));
  projektEvents_.push_back(projekt_.FileNameChanged.Subscribe([this] { UpdateTitle(); }));

  // A new project lives in the writable per-user folder: the program's own
  // folder is read-only once installed.
  projekt_.SetFileName(UserDir() + Tr(txNewProjectName));
  projekt_.Reset();

  autosave_.Load(Settings());
  autosaveTimer_ = new QTimer(this);
  autosaveTimer_->setInterval(TAutosave::TickMs);
  connect(autosaveTimer_, &QTimer::timeout, this, &MainWindow::AutosaveTick);
  autosaveTimer_->start();
}

MainWindow::~MainWindow() {
  view_->SetPanel(nullptr);
  projektEvents_.clear();
}

QAction* MainWindow::MakeAction(const char* name, const char* caption, const QKeySequence& key) {
  auto* a = new QAction(QString::fromUtf8(caption), this);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}

QAction* MainWindow::MakeHintAction(const char* name, const char* hint) {
  // A hint is plain text: its '&' is a character, not a mnemonic marker.
  QAction* a = MakeAction(name, "");
  a->setText(QString::fromUtf8(hint).replace('&', "&&"));
  return a;
}

QAction* MainWindow::Action(const char* name) const { return findChild<QAction*>(name); }

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QTr(maintx::File));
  file->setObjectName("menuFile");
  QAction* neu = MakeAction("actNew", Tr(maintx::New), Qt::CTRL | Qt::Key_N);
  // Only the New command itself asks for the new panel's properties.
  connect(neu, &QAction::triggered, this, [this] {
    if (NewProject()) EditPanelProperties(false);
  });
  file->addAction(neu);
  QAction* open = MakeAction("actOpen", Tr(maintx::Open), Qt::Key_F3);
  connect(open, &QAction::triggered, this, &MainWindow::OpenDialog);
  QAction* save = MakeAction("actSave", Tr(maintx::Save), Qt::Key_F2);
  connect(save, &QAction::triggered, this, &MainWindow::Save);
  QAction* saveAs = MakeAction("actSaveAs", Tr(maintx::SaveAs), Qt::Key_F4);
  connect(saveAs, &QAction::triggered, this, &MainWindow::SaveAsDialog);
  file->addAction(open);
  file->addAction(save);
  file->addAction(saveAs);
  file->addSeparator();
  QMenu* exp = file->addMenu(QTr(maintx::Export));
  exp->setObjectName("menuExport");
  QAction* hpgl = MakeAction("actExportHpgl", Tr(maintx::ExportHpgl));
  connect(hpgl, &QAction::triggered, this, [this] {
    if (TPlatine* p = CurrentPanel()) RunExportFraesenDialog(this, *p, projekt_.FileName());
  });
  exp->addAction(hpgl);
  // Export needs something to export.
  connect(file, &QMenu::aboutToShow, this, [this, exp] {
    TPlatine* p = CurrentPanel();
    exp->setEnabled(p && !p->Bauteile.empty());
  });
  file->addSeparator();
  QAction* autosave = MakeAction("actAutosave", Tr(maintx::Autosave), Qt::CTRL | Qt::Key_B);
  connect(autosave, &QAction::triggered, this, [this] {
    BackupDlg dlg(this);
    dlg.SetValues(autosave_);
    if (dlg.exec() == QDialog::Accepted) autosave_ = dlg.Values(autosave_);
  });
  file->insertAction(exp->menuAction(), autosave);
  QAction* quit = MakeAction("actExit", Tr(maintx::Exit));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  file->addAction(quit);
  // The recent files follow the Exit item.
  recentSeparator_ = file->addSeparator();
  recent_.Load(Settings());
  RebuildRecentMenu();

  QMenu* edit = menuBar()->addMenu(QTr(maintx::Edit));
  edit->setObjectName("menuEdit");
  QAction* undo = MakeAction("actUndo", Tr(maintx::Undo), Qt::CTRL | Qt::Key_Z);
  undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
  connect(undo, &QAction::triggered, this, [this] { UndoRedo(false); });
  QAction* redo = MakeAction("actRedo", Tr(maintx::Redo), Qt::CTRL | Qt::Key_Y);
  connect(redo, &QAction::triggered, this, [this] { UndoRedo(true); });
  edit->addAction(undo);
  edit->addAction(redo);
  connect(edit, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);

  QMenu* view = menuBar()->addMenu(QTr(maintx::View));
  view->setObjectName("menuView");
  QAction* zp = MakeAction("actZoomPanel", Tr(maintx::ZoomPanel), Qt::CTRL | Qt::Key_0);
  connect(zp, &QAction::triggered, this, &MainWindow::ZoomToPanel);
  QAction* zi = MakeAction("actZoomIn", Tr(maintx::ZoomIn), QKeySequence::ZoomIn);
  connect(zi, &QAction::triggered, this, [this] { ZoomStep(true); });
  QAction* zo = MakeAction("actZoomOut", Tr(maintx::ZoomOut), QKeySequence::ZoomOut);
  connect(zo, &QAction::triggered, this, [this] { ZoomStep(false); });
  QAction* zs = MakeAction("actZoomMarked", Tr(maintx::ZoomMarked));
  connect(zs, &QAction::triggered, this, [this] { ZoomToObjects(true); });
  QAction* za = MakeAction("actZoomAll", Tr(maintx::ZoomAll));
  connect(za, &QAction::triggered, this, [this] { ZoomToObjects(false); });
  view->addAction(zp);
  view->addAction(zi);
  view->addAction(zo);
  view->addAction(zs);
  view->addAction(za);
  view->addSeparator();
  QAction* grid = MakeHintAction("actGrid", Tr(maintx::ShowGrid));
  grid->setCheckable(true);
  connect(grid, &QAction::toggled, this, [this](bool on) {
    if (TPlatine* p = CurrentPanel()) {
      p->RasterSichtbar = on;
      view_->Refresh();
    }
  });
  QAction* outline = MakeHintAction("actOutline", Tr(maintx::Outline));
  outline->setCheckable(true);
  connect(outline, &QAction::toggled, this, [this](bool on) { ToggleFilter(0, on); });
  view->addAction(grid);
  view->addAction(outline);
  // The four filters start on: everything is shown.
  const std::pair<const char*, const Text3*> filters[] = {{"actMasse", &maintx::ShowMeasures},
                                                          {"actBohren", &maintx::ShowMillings},
                                                          {"actSymbole", &maintx::ShowSymbols},
                                                          {"actGravur", &maintx::ShowEngravings}};
  int which = 1;
  for (const auto& [name, text] : filters) {
    QAction* a = MakeHintAction(name, Tr(*text));
    a->setCheckable(true);
    a->setChecked(true);
    connect(a, &QAction::toggled, this, [this, which](bool on) { ToggleFilter(which, on); });
    view->addAction(a);
    ++which;
  }

  QMenu* arrange = menuBar()->addMenu(QTr(maintx::Arrange));
  arrange->setObjectName("menuArrange");
  QAction* front = MakeAction("actToFront", Tr(maintx::ToFront), Qt::SHIFT | Qt::Key_PageUp);
  connect(front, &QAction::triggered, this, [this] { Arrange([](TPlatine& p) { p.BringToFront(); }); });
  QAction* back = MakeAction("actToBack", Tr(maintx::ToBack), Qt::SHIFT | Qt::Key_PageDown);
  connect(back, &QAction::triggered, this, [this] { Arrange([](TPlatine& p) { p.SendToBack(); }); });
  arrange->addAction(front);
  arrange->addAction(back);
  arrange->addSeparator();
  // The two mirror commands live on the tool bar only.
  QAction* mirrorV = MakeAction("actMirrorTopBottom", Tr(maintx::MirrorTopBottom));
  connect(mirrorV, &QAction::triggered, this, [this] { Arrange([](TPlatine& p) { p.MirrorSelection(true); }); });
  QAction* mirrorH = MakeAction("actMirrorLeftRight", Tr(maintx::MirrorLeftRight));
  connect(mirrorH, &QAction::triggered, this, [this] { Arrange([](TPlatine& p) { p.MirrorSelection(false); }); });
  QAction* group = MakeAction("actGroup", Tr(maintx::BuildGroup), Qt::CTRL | Qt::Key_G);
  connect(group, &QAction::triggered, this, [this] { Arrange(&GroupSelection); });
  QAction* ungroup = MakeAction("actUngroup", Tr(maintx::SplitGroup), Qt::CTRL | Qt::Key_U);
  connect(ungroup, &QAction::triggered, this, [this] { Arrange(&Ungroup); });
  QAction* combine = MakeAction("actCombine", Tr(maintx::BuildCombination), Qt::CTRL | Qt::Key_K);
  connect(combine, &QAction::triggered, this, [this] { Arrange(&CombineSelection); });
  QAction* uncombine = MakeAction("actUncombine", Tr(maintx::SplitCombination), Qt::CTRL | Qt::Key_L);
  connect(uncombine, &QAction::triggered, this, [this] { Arrange(&Uncombine); });
  arrange->addAction(group);
  arrange->addAction(ungroup);
  arrange->addAction(combine);
  arrange->addAction(uncombine);
  arrange->addSeparator();
  QAction* polygon = MakeAction("actPolygon", Tr(maintx::RegularPolygon));
  connect(polygon, &QAction::triggered, this, [this] {
    TPlatine* p = CurrentPanel();
    if (!p) return;
    const std::optional<TAutoPolygonSettings> s = RunVieleckDlg(this, p->Einheit());
    if (!s) return;
    std::string refused;
    if (!projekt_.InsertRegularPolygon(*s, &refused)) {
      AppPrompts().Message(Tr(txProgramCaption), refused, TPromptKind::Warning);
      return;
    }
    StoreAutoPolygonSettings(Settings(), *s);
    UpdateCommands();
  });
  arrange->addAction(polygon);
  connect(arrange, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);

  QMenu* panel = menuBar()->addMenu(QTr(maintx::PanelMenu));
  panel->setObjectName("menuPanel");
  QAction* props = MakeAction("actPanelProps", Tr(maintx::PanelProps), Qt::CTRL | Qt::Key_F);
  connect(props, &QAction::triggered, this, [this] { EditPanelProperties(true); });
  QAction* rename = MakeAction("actPanelRename", Tr(maintx::PanelRename));
  connect(rename, &QAction::triggered, this, [this] { EditPanelProperties(true); });
  panel->addAction(props);
  QAction* addPanel = MakeAction("actAddPanel", Tr(maintx::AddPanel), Qt::Key_F5);
  // A panel added by hand opens its properties at once (no undo step: it is new).
  connect(addPanel, &QAction::triggered, this, [this] {
    projekt_.AddPanel();
    EditPanelProperties(false);
  });
  QAction* delPanel = MakeAction("actDeletePanel", Tr(maintx::DeletePanel), Qt::Key_F7);
  connect(delPanel, &QAction::triggered, this, &MainWindow::DeleteCurrentPanel);
  QAction* dupPanel = MakeAction("actDuplicatePanel", Tr(maintx::DuplicatePanel), Qt::Key_F6);
  connect(dupPanel, &QAction::triggered, this, &MainWindow::DuplicateCurrentPanel);
  QAction* toLeft = MakeAction("actPanelToLeft", Tr(maintx::PanelToLeft));
  connect(toLeft, &QAction::triggered, this, [this] { MoveCurrentPanel(0); });
  QAction* toRight = MakeAction("actPanelToRight", Tr(maintx::PanelToRight));
  connect(toRight, &QAction::triggered, this, [this] { MoveCurrentPanel(PanelCount() - 1); });
  panel->addAction(addPanel);
  panel->addAction(dupPanel);
  panel->addAction(delPanel);
  panel->addAction(toLeft);
  panel->addAction(toRight);
  // The last panel cannot go: a project always has one.
  auto enablePanelMenu = [this, delPanel, toLeft, toRight] {
    for (QAction* a : {delPanel, toLeft, toRight}) a->setEnabled(PanelCount() > 1);
  };
  connect(panel, &QMenu::aboutToShow, this, enablePanelMenu);
  tabs_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tabs_, &QWidget::customContextMenuRequested, this,
          [this, addPanel, dupPanel, delPanel, rename, toLeft, toRight, enablePanelMenu](QPoint at) {
    enablePanelMenu();
    QMenu menu(this);
    for (QAction* a : {addPanel, dupPanel, delPanel, rename, toLeft, toRight}) menu.addAction(a);
    menu.exec(tabs_->mapToGlobal(at));
  });

  QMenu* options = menuBar()->addMenu(QTr(maintx::Options));
  options->setObjectName("menuOptions");
  QAction* gridDlg = MakeAction("actGridDlg", Tr(maintx::GridDialog), Qt::CTRL | Qt::Key_R);
  connect(gridDlg, &QAction::triggered, this, [this] {
    TPlatine* p = CurrentPanel();
    if (!p || !RunRasterDlg(this, *p)) return;
    QAction* grid = Action("actGrid");
    const QSignalBlocker block(grid);
    grid->setChecked(p->RasterSichtbar);
    view_->Refresh();
    UpdateRulers();
    UpdateCommands();
  });
  options->addAction(gridDlg);
  QAction* cut = MakeAction("actPanelCut", Tr(maintx::PanelCut), Qt::CTRL | Qt::Key_T);
  connect(cut, &QAction::triggered, this, [this] {
    if (TPlatine* p = CurrentPanel(); p && RunSchalttafelDialog(this, *p)) {
      view_->Refresh();
      UpdateCommands();
    }
  });
  options->addAction(cut);
  options->addSeparator();
  // One entry per tool bar and tool window, checked while it shows.
  QMenu* tools = options->addMenu(QTr(maintx::ShowTools));
  tools->setObjectName("menuShowTools");
  connect(tools, &QMenu::aboutToShow, this, [this, tools] {
    tools->clear();
    for (QToolBar* bar : findChildren<QToolBar*>()) tools->addAction(bar->toggleViewAction());
    for (QDockWidget* dock : findChildren<QDockWidget*>()) tools->addAction(dock->toggleViewAction());
    tools->addSeparator();
    QAction* all = tools->addAction(QTr(maintx::ShowAll));
    connect(all, &QAction::triggered, this, [this] {
      for (QToolBar* bar : findChildren<QToolBar*>()) bar->show();
      for (QDockWidget* dock : findChildren<QDockWidget*>()) dock->show();
    });
  });

  QMenu* help = menuBar()->addMenu(QTr(maintx::Help));
  help->setObjectName("menuHelp");
  QAction* info = MakeAction("actInfo", Tr(maintx::Info), Qt::Key_F10);
  connect(info, &QAction::triggered, this, [this] {
    AppPrompts().Message(Tr(txProgramCaption), Tr(txProgramCaption), TPromptKind::Information);
  });
  help->addAction(info);
}

void MainWindow::BuildToolBars() {
  const std::pair<const char*, TIcon> icons[] = {
      {"actOpen", TIcon::Open},           {"actSave", TIcon::Save},
      {"actZoomPanel", TIcon::ZoomPanel}, {"actZoomIn", TIcon::ZoomIn},
      {"actZoomOut", TIcon::ZoomOut},     {"actGrid", TIcon::Grid},
      {"actOutline", TIcon::Outline},     {"actMasse", TIcon::Measures},
      {"actBohren", TIcon::Drillings},    {"actSymbole", TIcon::Symbols},
      {"actGravur", TIcon::Engravings}};
  for (const auto& [name, icon] : icons) {
    QAction* a = Action(name);
    a->setIcon(MakeIcon(icon));
    // Menu captions carry accelerators ("&&" is a plain '&'); the button hint should not.
    a->setToolTip(a->iconText());
  }
  QToolBar* fileBar = addToolBar(QTr(maintx::FileToolbar));
  fileBar->setObjectName("ToolBar_Datei");
  fileBar->addAction(Action("actOpen"));
  fileBar->addAction(Action("actSave"));
  QToolBar* viewBar = addToolBar(QTr(maintx::ViewToolbar));
  viewBar->setObjectName("Toolbar_Ansicht");
  for (const char* n : {"actZoomPanel", "actZoomIn", "actZoomOut", "actGrid", "actOutline", "actMasse",
                        "actBohren", "actSymbole", "actGravur"})
    viewBar->addAction(Action(n));

  QToolBar* arrangeBar = addToolBar(QTr(maintx::ArrangeToolbar));
  arrangeBar->setObjectName("ToolBar_Anordnen");
  const std::pair<const char*, TIcon> arrangeIcons[] = {
      {"actGroup", TIcon::Group},     {"actUngroup", TIcon::Ungroup},
      {"actToFront", TIcon::ToFront}, {"actToBack", TIcon::ToBack},
      {"actMirrorTopBottom", TIcon::MirrorTopBottom}, {"actMirrorLeftRight", TIcon::MirrorLeftRight}};
  for (const auto& [name, icon] : arrangeIcons) {
    QAction* a = Action(name);
    a->setIcon(MakeIcon(icon));
    a->setToolTip(a->iconText());
    arrangeBar->addAction(a);
  }
  QToolBar* contour = addToolBar(QTr(maintx::ContourToolbar));
  contour->setObjectName("Kontur_Panel");
  smoothGroup_ = new QActionGroup(this);
  struct Style {
    const char* name;
    const Text3* text;
    TIcon icon;
  };
  const Style styles[] = {{"actSmoothNone", &maintx::SmoothNone, TIcon::SmoothNone},
                          {"actSmoothSpline", &maintx::SmoothSpline, TIcon::SmoothSpline},
                          {"actSmoothChamfer", &maintx::SmoothChamfer, TIcon::SmoothChamfer},
                          {"actSmoothRounding", &maintx::SmoothRounding, TIcon::SmoothRounding}};
  int tag = 0;
  for (const auto& [name, text, icon] : styles) {
    QAction* a = MakeAction(name, Tr(*text));
    a->setIcon(MakeIcon(icon));
    smoothGroup_->addAction(a);
    connect(a, &QAction::triggered, this, [this, tag] { ApplySmoothing(tag); });
    contour->addAction(a);
    ++tag;
  }
  smoothAmount_ = new QDoubleSpinBox(contour);
  smoothAmount_->setObjectName("L_Edit");
  smoothAmount_->setToolTip(QTr(maintx::SmoothAmount));
  smoothAmount_->setDecimals(2);
  smoothAmount_->setRange(0, 600);
  smoothAmount_->setSingleStep(0.5);
  smoothAmount_->setValue(2.0);
  contour->addWidget(smoothAmount_);

  QToolBar* rotate = addToolBar(QTr(maintx::RotateToolbar));
  rotate->setObjectName("Drehen_Panel");
  // The angle is held to 1 ... 180 degrees and shown with one decimal.
  angle_ = new QDoubleSpinBox(rotate);
  angle_->setObjectName("Winkel_Edit");
  angle_->setToolTip(QTr(maintx::Angle));
  angle_->setDecimals(1);
  angle_->setRange(1, 180);
  angle_->setValue(45.0);
  for (bool anticlockwise : {true, false}) {
    QAction* a = MakeAction(anticlockwise ? "actRotateLeft" : "actRotateRight",
                            Tr(anticlockwise ? maintx::RotateAnticlockwise : maintx::RotateClockwise));
    a->setIcon(MakeIcon(anticlockwise ? TIcon::RotateLeft : TIcon::RotateRight));
    connect(a, &QAction::triggered, this, [this, anticlockwise] {
      TPlatine* p = CurrentPanel();
      if (!p) return;
      const Extended deg = std::fabs(Extended(angle_->value()));
      p->RotateSelection(anticlockwise ? deg : -deg);
      view_->Refresh();
      UpdateCommands();
    });
    rotate->addAction(a);
  }
  rotate->insertWidget(Action("actRotateLeft"), angle_);
}

// ---------------------------------------------------------------------------
// Panels

QString MainWindow::TabCaption(const TPlatine& p) const {
  // A '&' in a name is a character, not a mnemonic.
  return " " + QString::fromStdString(p.Plattenname).replace('&', "&&") + " ";
}

void MainWindow::WirePanel(TPlatine& p) {
  std::erase_if(panelConnections_, [](const TConnection& c) { return !c.Connected(); });
  auto add = [this](TConnection c) { panelConnections_.push_back(std::move(c)); };
  add(p.OnChange.Subscribe([this](TPlatine& sender) {
    if (&sender == CurrentPanel()) {
      view_->ApplyPanelScroll();
      UpdateRulers();
      UpdateStatus();
    }
  }));
  add(p.OnEinheitChange.Subscribe([this](TPlatine& sender) {
    if (&sender == CurrentPanel()) UpdateRulers();
  }));
  auto refresh = [this](TPlatine& sender) {
    if (&sender == CurrentPanel()) UpdateCommands();
  };
  for (TPlatine::Event* e : {&p.OnMyClick, &p.OnBtMarkieren, &p.OnNeuesBauteil, &p.OnModified})
    add(e->Subscribe(refresh));
  add(p.OnPanelReplaced.Subscribe([this](TPlatine& sender) {
    if (&sender != CurrentPanel()) return;
    view_->Refresh();
    UpdateRulers();
    UpdateCommands();
  }));
}

void MainWindow::SetupPanel(TPlatine& p) {
  p.ParentClientWidth = area_->maximumViewportSize().width();
  p.ParentClientHeight = area_->maximumViewportSize().height();
  WirePanel(p);
  // Filters of a new panel follow the tool bar.
  p.SetMitBemassung(Action("actMasse")->isChecked());
  p.SetMitBohren(Action("actBohren")->isChecked());
  p.SetMitSymbolen(Action("actSymbole")->isChecked());
  p.SetMitGravur(Action("actGravur")->isChecked());
  p.ZoomToPanel();
}

void MainWindow::RebuildTabs() {
  const QSignalBlocker block(tabs_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  for (TPlatine* p : projekt_.Panels()) tabs_->addTab(TabCaption(*p));
}

std::string CursorPositionText(const TPlatine& panel, double x, double y) {
  // FormatLength takes millimetres and applies the ruler signs itself.
  return FormatLength(panel.Einheit(), false, (Extended(x) - panel.Ursprung.X) / WorldUnitsPerMm,
                      (Extended(y) - panel.Ursprung.Y) / WorldUnitsPerMm);
}

std::string DeletePanelQuestion(const std::string& name) {
  // The name is cut so that the text before the question's end has at most 60 characters.
  const QString head = QTr(maintx::DeletePanelHead) + " \"";
  const QString cut = QString::fromStdString(name).left(std::max<qsizetype>(0, 60 - head.size() - 1));
  return (head + cut + "\"" + QTr(maintx::DeletePanelTail)).toStdString();
}

void MainWindow::EditPanelProperties(bool snapshot) {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  // The panel's properties are edited from the resting mode.
  view_->Editor().SetEditMode(emStandard);
  if (RunPlatinenDlg(this, *p, snapshot)) tabs_->setTabText(CurrentIndex(), TabCaption(*p));
  // OK or Cancel: the view fits the panel again.
  ZoomToPanel();
  view_->Refresh();
  UpdateRulers();
  UpdateCommands();
}

void MainWindow::DuplicateCurrentPanel() {
  try {
    projekt_.DuplicateCurrent();
  } catch (const ReadError& e) {
    AppPrompts().Message(Tr(maintx::ReadErrorCaption), e.what(), TPromptKind::Error);
    return;
  }
  ZoomToPanel();
  view_->Refresh();
  UpdateCommands();
}

void MainWindow::MoveCurrentPanel(int to) { projekt_.MoveCurrent(to); }

void MainWindow::DeleteCurrentPanel() {
  TPlatine* p = CurrentPanel();
  if (PanelCount() < 2 || !p) return;
  if (AppPrompts().Question(Tr(maintx::DeletePanelCaption), DeletePanelQuestion(p->Plattenname)) != TAnswer::Yes)
    return;
  projekt_.DeleteCurrent();
}

void MainWindow::ShowCurrentPanel() {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  {
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(CurrentIndex());
  }
  view_->SetPanel(p);
  view_->ApplyPanelScroll();
  // The view tool bar shows the state of this panel.
  const std::pair<const char*, bool> states[] = {
      {"actGrid", p->RasterSichtbar}, {"actOutline", p->UmrissModus()}, {"actMasse", p->MitBemassung()},
      {"actBohren", p->MitBohren()},  {"actSymbole", p->MitSymbolen()}, {"actGravur", p->MitGravur()}};
  for (const auto& [name, on] : states) {
    QAction* a = Action(name);
    QSignalBlocker block(a);
    a->setChecked(on);
  }
  UpdateRulers();
  UpdateCommands();
}

void MainWindow::UpdateTitle() {
  setWindowTitle(QTr(txProgramCaption) + " - [" + ProjectFileName() + "]");
}

void MainWindow::UpdateStatus() {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  statusZoom_->setText(QTr(maintx::Zoom) + QString(": %1").arg(p->Zoom(), 0, 'f', 2));
  QString text = QString::fromStdString(p->StatusZeile1);
  if (!p->StatusZeile2.empty()) text += "  " + QString::fromStdString(p->StatusZeile2);
  if (p->SelectionCount() == 1) {
    // One object: what it is, as the object tree names it.
    TBauteil* b = p->Markierte.front();
    text += "  " + QString::fromStdString(b->GetName());
    if (std::string info = b->GetInfoText(); !info.empty()) text += "  " + QString::fromStdString(info);
  } else if (p->HasSelection()) {
    text += "  " + QTr(maintx::Selected).arg(p->SelectionCount());
  }
  statusText_->setText(text);
}

void MainWindow::UpdateRulers() {
  TPlatine* p = CurrentPanel();
  const QSize vs = area_->viewport()->size();
  hScale_->SetPanel(p);
  vScale_->SetPanel(p);
  hScale_->SetViewLength(vs.width());
  vScale_->SetViewLength(vs.height());
  if (p) einheitBtn_->setText(p->Einheit() == lmINCH ? "inch" : "mm");
}

void MainWindow::UpdateCommands() {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  int n = p->SelectionCount();
  Action("actZoomMarked")->setEnabled(n > 0);
  Action("actZoomAll")->setEnabled(!p->Bauteile.empty());
  Action("actToFront")->setEnabled(p->CanDeleteSelection());
  Action("actToBack")->setEnabled(p->CanDeleteSelection());
  Action("actMirrorTopBottom")->setEnabled(n > 0);
  Action("actRotateLeft")->setEnabled(n > 0);
  Action("actRotateRight")->setEnabled(n > 0);
  Action("actMirrorLeftRight")->setEnabled(n > 0);
  Action("actGroup")->setEnabled(n > 1);
  Action("actUngroup")->setEnabled(CanUngroup(*p));
  Action("actCombine")->setEnabled(CanCombineSelection(*p));
  Action("actUncombine")->setEnabled(IsCombinationSelected(*p));
  for (QAction* a : smoothGroup_->actions()) a->setEnabled(n > 0);
  Action("actUndo")->setEnabled(p->CanUndo());
  Action("actRedo")->setEnabled(p->CanRedo());
  UpdateStatus();
}

void MainWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!firstShow_) return;
  firstShow_ = false;
  // Only now does the scroll area know its size.
  ZoomToPanel();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  view_->UpdateParentSize();
  UpdateRulers();
}

// ---------------------------------------------------------------------------
// View

void MainWindow::ZoomToPanel() {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  view_->UpdateParentSize();
  p->ZoomToPanel();
  view_->ApplyPanelScroll();
  UpdateStatus();
}

void MainWindow::ZoomToObjects(bool selectedOnly) {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  view_->UpdateParentSize();
  p->ZoomToObjects(selectedOnly);
  view_->ApplyPanelScroll();
  UpdateStatus();
}

void MainWindow::ZoomStep(bool in) {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  view_->UpdateParentSize();
  QSize vs = area_->viewport()->size();
  TPoint centre{area_->horizontalScrollBar()->value() + vs.width() / 2,
                area_->verticalScrollBar()->value() + vs.height() / 2};
  p->ZoomAt(centre, PanelView::ZoomStepFactor, in);
  view_->ApplyPanelScroll();
  UpdateStatus();
}

void MainWindow::ToggleFilter(int which, bool on) {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  switch (which) {
    case 0: p->SetUmrissModus(on); break;
    case 1: p->SetMitBemassung(on); break;
    case 2: p->SetMitBohren(on); break;
    case 3: p->SetMitSymbolen(on); break;
    case 4: p->SetMitGravur(on); break;
  }
  view_->Refresh();
  UpdateCommands();
}

// ---------------------------------------------------------------------------
// Arrange and contour

void MainWindow::Arrange(void (*op)(TPlatine&)) {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  op(*p);
  view_->Refresh();
  UpdateCommands();
}

void MainWindow::UndoRedo(bool redo) {
  TPlatine* p = CurrentPanel();
  if (!p) return;
  // The panel's own events repaint, move the rulers and enable the commands.
  if (redo) p->Redo();
  else p->Undo();
}

void MainWindow::ApplySmoothing(int style) {
  TPlatine* p = CurrentPanel();
  if (!p || !p->HasSelection()) return;
  // SetSmoothing takes its own undo snapshot.
  p->SetSmoothing(style, Extended(smoothAmount_->value()) * WorldUnitsPerMm);
  view_->Refresh();
}

// ---------------------------------------------------------------------------
// Files

void MainWindow::StartProject(const QStringList& args) {
  const QString chosen = StartProjectFile(args);
  if (chosen.isEmpty() || !OpenFile(chosen)) return;
  if (chosen == args.join(' ') && !unattended_) AddRecent(chosen);
  // The project's first saved view, if any, is where work resumes.
  if (!projekt_.Views().empty()) {
    viewBox_->Ansichtliste->setCurrentRow(0);
    viewBox_->ApplyRow(0);
  }
}

QString MainWindow::StartProjectFile(const QStringList& args) {
  // All arguments joined with blanks: a path with blanks given without quotes
  // is rebuilt this way.
  const QString given = args.join(' ');
  if (!given.isEmpty() && QFileInfo(given).isFile()) return given;
  QString last = QString::fromStdString(Settings().ReadString(kProductSection, "Editfile", ""));
  if (last.isEmpty()) {
    static constexpr Text3 example{"FPL/Beispiele.fpl", "FPL/Examples.fpl", "FPL/Exemples.fpl"};
    QString path = QString::fromStdString(FindCaseInsensitive(DataDir(), Tr(example)));
    return QFileInfo(path).isFile() ? path : QString();
  }
  lastFileName_ = last;
  if (!QFileInfo(last).isFile()) {
    lastFileName_ = QFileInfo(last).absolutePath() + "/" + QTr(txNewProjectName);
    return {};
  }
  QString question = QTr(maintx::LoadLast) + " \"" + QFileInfo(last).fileName() + "\" ?";
  if (AppPrompts().Question(Tr(txProgramCaption), question.toStdString()) == TAnswer::Yes) return last;
  return {};
}

bool MainWindow::ProjectModified() const { return projekt_.Modified(); }

void MainWindow::SetUnattended(bool on) {
  unattended_ = on;
  if (on) autosaveTimer_->stop();
  else autosaveTimer_->start();
}

bool MainWindow::AskSaveChanges() {
  if (!ProjectModified()) return true;
  // Nobody is there to answer: nothing is saved and nothing kept back.
  if (unattended_) return true;
  switch (AppPrompts().Question(Tr(txProgramCaption), Tr(maintx::SaveChanges), true)) {
    case TAnswer::Cancel: return false;
    case TAnswer::Yes:
      // A failed or cancelled save keeps the project open rather than losing it.
      return projekt_.HasDefaultName() ? SaveAsDialog() : SaveFile(ProjectFileName());
    default: return true;
  }
}

bool MainWindow::NewProject() {
  if (!AskSaveChanges()) return false;
  projekt_.Reset();
  ZoomToPanel();
  return true;
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (!AskSaveChanges()) {
    e->ignore();
    return;
  }
  if (unattended_) {
    e->accept();
    return;
  }
  if (!lastFileName_.isEmpty()) Settings().WriteString(kProductSection, "Editfile", lastFileName_.toStdString());
  autosave_.Store(Settings());
  e->accept();
}

void MainWindow::OpenDialog() {
  if (!AskSaveChanges()) return;
  QString dir = QFileInfo(ProjectFileName()).absolutePath();
  QString filter = QTr(maintx::FilterFpl) + ";;" + QTr(maintx::FilterLib);
  QString name = QString::fromStdString(AppPrompts().OpenFileName(dir.toStdString(), filter.toStdString()));
  if (!name.isEmpty() && OpenFile(name)) AddRecent(name);
}

void MainWindow::AddRecent(const QString& path) {
  recent_.Add(QFileInfo(path).absoluteFilePath().toStdString(), Settings());
  RebuildRecentMenu();
}

void MainWindow::RebuildRecentMenu() {
  QMenu* file = findChild<QMenu*>("menuFile");
  for (QAction* a : recentActions_) {
    file->removeAction(a);
    delete a;
  }
  recentActions_.clear();
  int n = 0;
  for (const std::string& entry : recent_.Entries()) {
    const QString path = QString::fromStdString(entry);
    auto* a = new QAction(QString("&%1 %2").arg(++n).arg(QString(path).replace('&', "&&")), this);
    a->setObjectName(QString("actRecent%1").arg(n - 1));
    // A missing file is passed over silently; the entry stays.
    connect(a, &QAction::triggered, this, [this, path] {
      if (QFileInfo(path).isFile() && AskSaveChanges()) OpenFile(path);
    });
    file->addAction(a);
    recentActions_.push_back(a);
  }
  recentSeparator_->setVisible(n > 0);
}

void MainWindow::Save() {
  if (projekt_.HasDefaultName())
    SaveAsDialog();
  else
    SaveFile(ProjectFileName());
}

bool MainWindow::SaveAsDialog() {
  QString name = QString::fromStdString(AppPrompts().SaveFileName(projekt_.FileName(), Tr(maintx::FilterFpl)));
  if (name.isEmpty()) return false;
  if (QFileInfo(name).suffix().isEmpty()) name += ".fpl";
  if (!SaveFile(name)) return false;
  AddRecent(name);
  return true;
}

bool MainWindow::OpenFile(const QString& path) {
  const TLoadResult res = projekt_.Open(path.toStdString());
  if (res.Usable()) view_->Refresh();
  if (res.Status == TLoadStatus::Ok) {
    lastFileName_ = ProjectFileName();
    return true;
  }
  // A damaged or foreign file never ends the program: what was read is shown
  // under the default name, or the open project stays as it was.
  std::string caption = res.Caption.empty() ? Tr(maintx::ReadErrorCaption) : res.Caption;
  std::string text;
  if (res.VersionConflict)
    text = res.Message;
  else if (res.NotProjectFile)
    text = ("\"" + path + "\"\n").toStdString() + res.Message;
  else
    text = QTr(maintx::ReadErrorText).arg(path, QString::fromStdString(res.Message)).toStdString();
  AppPrompts().Message(caption, text, TPromptKind::Error);
  return false;
}

void MainWindow::AutosaveTick() {
  if (!autosave_.Tick()) return;
  // Written whether or not anything changed; the modified state stays.
  const std::string backup = BackupFileName(projekt_.FileName());
  lastFileName_ = ProjectFileName();
  TSaveResult res = projekt_.WriteCopy(backup);
  // A failing backup is told once, not every few minutes, until one succeeds.
  const bool tell = !res.Ok && !backupFailed_;
  backupFailed_ = !res.Ok;
  if (tell)
    AppPrompts().Message(Tr(maintx::WriteErrorCaption),
                         QTr(maintx::WriteErrorText)
                             .arg(QString::fromStdString(backup), QString::fromStdString(res.Message))
                             .toStdString(),
                         TPromptKind::Error);
}

bool MainWindow::SaveFile(const QString& path) {
  TSaveResult res = projekt_.Save(path.toStdString());
  if (res.Ok) {
    lastFileName_ = ProjectFileName();
    return true;
  }
  AppPrompts().Message(Tr(maintx::WriteErrorCaption),
                       QTr(maintx::WriteErrorText).arg(path, QString::fromStdString(res.Message)).toStdString(),
                       TPromptKind::Error);
  return false;
}
