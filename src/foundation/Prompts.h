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
  std::vector<Entry> log;
  std::deque<TAnswer> answers;
  int beeps = 0;
};

// The program's prompts; the shell installs its own, the default records nothing
// and answers No so headless runs never block.
Prompts& AppPrompts();
void SetAppPrompts(Prompts* p);
