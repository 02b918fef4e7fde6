// SPDX-License-Identifier: GPL-3.0-or-later
// What ties the pen and the fill box to the main window. The box shows the
// window's current set after every change of the sets (another box may make
// one) and after a tab change; a newly selected object's set becomes the
// current one, so new objects take it. The font box hands a set's pen and fill
// on with its own changes, so it is kept up to date with both.
#pragma once

#include <functional>
#include <string>

class MainWindow;
class QObject;
class TBauteil;
class TPlatine;
struct TCurrentSets;

void LinkSideBox(MainWindow& window, QObject* box, std::function<void()> show,
                 std::function<void(const TBauteil&, TCurrentSets&)> take);
// The window's answer to a box's change: `apply` (the core's rule) gets the
// current panel, then the font box takes the sets, the view repaints and the
// commands' states follow. Without a panel `store` only keeps the set.
void AssignBoxChange(MainWindow& window, const std::function<void(TCurrentSets&, TPlatine&)>& apply,
                     const std::function<void(TCurrentSets&)>& store);
// The font box's set takes the window's current pen and fill.
void KeepFontboxPenFill(MainWindow& window);
// Makes the settings folder on a first start; the caller writes the file.
void MakeSettingsFolder(const std::string& path);
