// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tool bars as tool windows: each floats or docks at the
// top or bottom edge ("Top_ControlBar", "Bottom_ControlBar"), and its place
// is kept in the settings section named by its caption, so every language
// keeps its own. The window's own size and place are kept the same way.
#pragma once

#include <QMainWindow>

#include "foundation/SettingsKeys.h"

class IniFile;
class QToolBar;

// The tool windows of `w` (made by MakeToolWindows), in creation order.
QList<QToolBar*> ToolBarsOf(const QMainWindow& w);
// Every tool bar at the top or bottom edge becomes a tool window: it can be
// moved, float, and dock at the top or bottom. Bars at a side stay as built.
void MakeToolWindows(QMainWindow& w);

TToolPlacement PlacementOf(const QMainWindow& w, QToolBar* bar);
// Docks or floats `bar` as `p` says; a floating place off every screen goes
// back onto the primary screen.
void ApplyPlacement(QMainWindow& w, QToolBar* bar, const TToolPlacement& p);

// Each tool bar whose caption has a section; the others stay as built.
void RestoreToolWindows(QMainWindow& w, const IniFile& ini);
bool StoreToolWindows(const QMainWindow& w, IniFile& ini);

TWindowPlacement WindowPlacementOf(const QMainWindow& w);
void ApplyWindowPlacement(QMainWindow& w, const TWindowPlacement& p);

// The screens' available areas and the primary screen's index.
std::vector<TRect> ScreenRects(std::size_t* primary);
