// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes and questions that sit inside core algorithms. The shell answers
// them with Qt dialogs; tests script the answers.
#pragma once

#include <deque>
#include <string>
#include <vector>

enum class TPromptKind { Information, Warning, Error, Question };
enum class TAnswer { Yes, No, Cancel, Ok };

class Prompts {
 public:
  virtual ~Prompts() = default;
  virtual void Message(const std::string& caption, const std::string& text, TPromptKind kind) = 0;
  // Yes/No (cancel = true adds Cancel).
  virtual TAnswer Question(const std::string& caption, const std::string& text, bool cancel = false) = 0;
  // The short warning sound of a refused action (e.g. a node beyond the limit).
  virtual void Beep() {}
  // File choice: a name to save under (starting at `proposed`) or an existing
  // file to open (starting in `folder`); empty when cancelled. `filter` lists
  // "Caption (*.ext)" entries separated by ";;".
  virtual std::string SaveFileName(const std::string& proposed, const std::string& filter) { return {}; }
  virtual std::string OpenFileName(const std::string& folder, const std::string& filter) { return {}; }
};

// Records every prompt and answers questions from a queue (default No).
class ScriptedPrompts : public Prompts {
 public:
  struct Entry { std::string caption, text; TPromptKind kind; };
  void Message(const std::string& caption, const std::string& text, TPromptKind kind) override {
    log.push_back({caption, text, kind});
  }
  TAnswer Question(const std::string& caption, const std::string& text, bool) override {
    log.push_back({caption, text, TPromptKind::Question});
    if (answers.empty()) return TAnswer::No;
    TAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  void Beep() override { ++beeps; }
  // File choices are logged with what they started from and answered from
  // `files` (default cancelled).
  std::string SaveFileName(const std::string& proposed, const std::string&) override { return Choose(proposed); }
  std::string OpenFileName(const std::string& folder, const std::string&) override { return Choose(folder); }
  std::vector<Entry> log;
  std::deque<TAnswer> answers;
  std::vector<std::string> fileChoices;
  std::deque<std::string> files;
  int beeps = 0;

 private:
  std::string Choose(const std::string& start) {
    fileChoices.push_back(start);
    if (files.empty()) return {};
    std::string f = files.front();
    files.pop_front();
    return f;
  }
};

// For runs nobody watches (a screenshot, a batch job): messages go to standard
// error, every question is answered No, so nothing waits and nothing is saved.
class UnattendedPrompts : public Prompts {
 public:
  void Message(const std::string& caption, const std::string& text, TPromptKind kind) override;
  TAnswer Question(const std::string& caption, const std::string& text, bool cancel = false) override;
};

// The program's prompts; the shell installs its own, the default records nothing
// and answers No so headless runs never block.
Prompts& AppPrompts();
void SetAppPrompts(Prompts* p);
