// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the drawing area that act through the window's editor:
// paste and duplicate (the objects follow its mouse), the properties of the
// selected object, the node menu; and which of them the drawing area's
// context menu lists where the mouse is.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TBauteil;
class TCommandTable;
class TEditor;
class TProjekt;

// `editor` gives the editor of the window's current panel (null: none, and
// the commands are disabled).
void AddEditorCommands(TCommandTable& t, TProjekt& pr, std::function<TEditor*()> editor);

// The context menu's commands ("-" a separator): the node menu over a node of
// a selected object, else the object menu.
std::vector<std::string> ContextMenuCommands(const TEditor& e);

// Whether the object has a properties dialog of its own (arcs, drill holes,
// texts, dimensions, bitmaps); the others are changed through the tool bars and side panel.
bool HasPropertiesDialog(const TBauteil& b);

// Double click on the only selected object, or the properties command: its
// dialog (the editor's EditProperties) as one undo step, none when it is
// cancelled; on OK a drill hole's diameter and a text's font become the
// panel's for the next ones. False when there is nothing to edit or the
// dialog was cancelled.
bool EditSelectedProperties(TEditor& e);
