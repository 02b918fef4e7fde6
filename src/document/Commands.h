// SPDX-License-Identifier: GPL-3.0-or-later
// The command table: every command of the main window with what the menus and
// tool bars show of it (caption in three languages, shortcuts, icon name), what
// it does (its handler) and when it can be used (its enabled rule). The rules
// are evaluated in one place, Evaluate, after every change the window hears of;
// the shell makes one action per command and applies the results.
//
// AddStandardCommands fills a table for a project: the captions, keys and
// rules of every command, and the handlers of those the core carries out
// itself (arrange, undo, panel order). The shell adds the handlers that need a
// window (dialogs, zoom, the tool bars' values) with SetHandler. A command
// without a handler is disabled.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Texts.h"

class TPanelView;
class TProjekt;

struct TCommand {
  std::string Name;                    // object name of its action ("actOpen")
  Text3 Caption{"", "", ""};           // menu text; '&' marks the accelerator
  std::vector<std::string> Shortcuts;  // key names as "Ctrl+N", "Shift+PgUp", "F3"; the first is the main one
  std::string Icon;                    // tool-bar picture ("open"); empty: none
  bool Hint = false;                   // the caption is a tool-bar hint: shown as typed, '&' is a character
  bool Checkable = false;
  std::function<void()> Run;           // a checkable command changes the state Checked reports
  std::function<bool()> Enabled;       // empty: enabled while it has a handler
  std::function<bool()> Checked;
};

class TCommandTable {
 public:
  // Adds a command; a name given twice throws std::logic_error.
  TCommand& Add(TCommand c);
  TCommand* Find(std::string_view name);
  const TCommand* Find(std::string_view name) const;
  // Sets the handler of a command added before; throws std::logic_error for an unknown name.
  void SetHandler(std::string_view name, std::function<void()> run);
  const std::deque<TCommand>& All() const { return commands_; }

  bool IsEnabled(const TCommand& c) const;
  bool IsChecked(const TCommand& c) const { return c.Checkable && c.Checked && c.Checked(); }
  // Runs the command when it is enabled; false when it is not (or unknown).
  bool Execute(std::string_view name);

  struct TState {
    const TCommand* Command;
    bool Enabled;
    bool Checked;
  };
  // Every rule once, in table order.
  std::vector<TState> Evaluate() const;

 private:
  std::deque<TCommand> commands_;  // a deque keeps references stable as commands are added
};

// The commands of the main window for `projekt`, in menu order. `view` gives
// the window's view of the current panel (none when empty): the outline and
// filter buttons show its state.
void AddStandardCommands(TCommandTable& table, TProjekt& projekt,
                         std::function<const TPanelView*()> view = {});
