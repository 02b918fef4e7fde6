// SPDX-License-Identifier: GPL-3.0-or-later
// The window side of the drawing modes: the tool bar of mode buttons, their
// pictures, the mouse pointers of the modes, the dialog a new drill hole
// opens and the picture import. All pictures are drawn here, so the program
// needs no image files.
#pragma once

#include <functional>
#include <string>

#include <QCursor>
#include <QIcon>

#include "document/Editor.h"

class QAction;
class QMainWindow;
class QToolBar;
class QWidget;
class TBauteil;

// Pictures of the mode buttons by icon name ("mode-line", ...); null for others.
QIcon MakeModeIcon(const std::string& name);
// The pointer of a mode (magnifier, pens); false for the shapes Qt has.
bool ModeCursor(TEditorCursor c, QCursor& out);
// The "Werkzeuge" tool bar with one button per mode command.
QToolBar* BuildModeToolBar(QMainWindow& w, const std::function<QAction*(const char*)>& action);
// The dialog of a new object before it joins the panel (the drill hole's
// diameter); true for OK. Objects without one are taken as they are.
bool EditNewObject(QWidget* parent, TBauteil& b);
// File choice (AppPrompts), then ImportPictureFile.
void ImportPicture(TEditor& e);
// The picture of the file hangs at the mouse in the editor; a file that cannot
// be read is reported (AppPrompts) and changes nothing. False then.
bool ImportPictureFile(TEditor& e, const std::string& path);
