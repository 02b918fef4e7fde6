// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ToolWindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include "foundation/IniFile.h"

namespace {
constexpr const char* kTop = "Top_ControlBar";
constexpr const char* kBottom = "Bottom_ControlBar";
}  // namespace

QList<QToolBar*> ToolBarsOf(const QMainWindow& w) {
  QList<QToolBar*> bars;
  for (QToolBar* bar : w.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    if (bar->property("toolWindow").toBool()) bars << bar;
  return bars;
}

void MakeToolWindows(QMainWindow& w) {
  for (QToolBar* bar : w.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    // A bar at a side edge is part of the window (the drawing tools), not a tool window.
    const Qt::ToolBarArea area = w.toolBarArea(bar);
    if (area != Qt::TopToolBarArea && area != Qt::BottomToolBarArea) continue;
    bar->setProperty("toolWindow", true);
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  }
}

std::vector<TRect> ScreenRects(std::size_t* primary) {
  std::vector<TRect> rects;
  *primary = 0;
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (QScreen* s : screens) {
    if (s == QGuiApplication::primaryScreen()) *primary = rects.size();
    const QRect r = s->availableGeometry();
    rects.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  }
  return rects;
}

TToolPlacement PlacementOf(const QMainWindow& w, QToolBar* bar) {
  TToolPlacement p;
  if (bar->isFloating()) {
    p.Parent = TToolPlacement::Floating;
  } else {
    p.Parent = w.toolBarArea(bar) == Qt::BottomToolBarArea ? kBottom : kTop;
  }
  const QPoint at = bar->isWindow() ? bar->pos() : bar->mapToGlobal(QPoint(0, 0));
  p.Left = at.x();
  p.Top = at.y();
  // A tool bar hidden by the user stays hidden; one of a hidden window counts as shown.
  p.Visible = !bar->isHidden();
  return p;
}

void ApplyPlacement(QMainWindow& w, QToolBar* bar, const TToolPlacement& p) {
  if (p.Parent == kTop || p.Parent == kBottom) {
    const Qt::ToolBarArea area = p.Parent == kBottom ? Qt::BottomToolBarArea : Qt::TopToolBarArea;
    // Already there: left alone, so the bars keep their order and the layout its size.
    if (bar->isWindow() || w.toolBarArea(bar) != area) {
      if (bar->isWindow()) bar->setWindowFlags(Qt::Widget);
      w.addToolBar(area, bar);
    }
  } else {
    // Floating as Qt floats a tool bar: a frameless tool window, which the
    // main window's layout passes over.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar->adjustSize();
    std::size_t primary = 0;
    const std::vector<TRect> screens = ScreenRects(&primary);
    const TPoint at = KeepOnScreen({p.Left, p.Top}, {bar->width(), bar->height()}, screens, primary);
    bar->move(at.X, at.Y);
  }
  bar->setVisible(p.Visible);
}

void RestoreToolWindows(QMainWindow& w, const IniFile& ini) {
  for (QToolBar* bar : ToolBarsOf(w)) {
    const std::string caption = bar->windowTitle().toStdString();
    // Never placed in this language: it stays docked where the window put it,
    // rather than all floating on one spot.
    if (ini.SectionExists(caption)) ApplyPlacement(w, bar, ReadToolPlacement(ini, caption));
  }
}

bool StoreToolWindows(const QMainWindow& w, IniFile& ini) {
  bool ok = true;
  for (QToolBar* bar : ToolBarsOf(w))
    ok = WriteToolPlacement(ini, bar->windowTitle().toStdString(), PlacementOf(w, bar)) && ok;
  return ok;
}

TWindowPlacement WindowPlacementOf(const QMainWindow& w) {
  TWindowPlacement p;
  p.Maximized = w.isMaximized();
  // The size and place it would have when not maximised.
  const QRect r = w.isMaximized() ? w.normalGeometry() : w.geometry();
  const QRect f = w.isMaximized() ? r : w.frameGeometry();
  p.Left = f.left();
  p.Top = f.top();
  p.Width = r.width();
  p.Height = r.height();
  return p;
}

void ApplyWindowPlacement(QMainWindow& w, const TWindowPlacement& p) {
  w.resize(p.Width, p.Height);
  if (!(p.Left == -1 && p.Top == -1)) {
    std::size_t primary = 0;
    const std::vector<TRect> screens = ScreenRects(&primary);
    const TPoint at = KeepOnScreen({p.Left, p.Top}, {p.Width, p.Height}, screens, primary);
    w.move(at.X, at.Y);
  }
  if (p.Maximized) w.setWindowState(w.windowState() | Qt::WindowMaximized);
}
