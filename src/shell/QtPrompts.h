// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes and questions of the core, answered with Qt dialogs.
#pragma once

#include "foundation/Prompts.h"

// Implements the core's Prompts interface, so the core can ask the user something without
// depending on Qt.
class QWidget;

class QtPrompts : public Prompts {
 public:
  explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Message(const std::string& caption, const std::string& text, TPromptKind kind) override;
  TAnswer Question(const std::string& caption, const std::string& text, bool cancel = false) override;
  void Beep() override;
  std::string SaveFileName(const std::string& proposed, const std::string& filter) override;
  std::string OpenFileName(const std::string& folder, const std::string& filter) override;

 private:
  // Not owned; call SetParent before this widget is destroyed. Null gives dialogs without a
  // parent.
  QWidget* parent_;
};
