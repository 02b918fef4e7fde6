// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the drawing modes: one checkable command per tool button
// ("actModeZoom", "actModeLinie", ...), checked while its mode is the
// editor's, and the picture import ("actImportPicture"), whose file choice
// the window supplies. `editor` gives the editor of the window's current
// panel (none: the commands are disabled).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/Commands.h"
#include "document/Editor.h"

struct TModeButton {
  const char* Command;  // "actModeZoom"
  TEditMode Mode;
  const char* Icon;     // "mode-zoom"
};
// The tool buttons in tool bar order. Paste, picture and point placing have
// none: their commands enter those modes.
const std::vector<TModeButton>& ModeButtons();

void AddModeCommands(TCommandTable& t, std::function<TEditor*()> editor);
