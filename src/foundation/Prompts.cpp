// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Prompts.h"

#include <cstdio>

namespace {
// Keeps the process-wide prompt handler, with a shared scripted one standing in while none is
// installed, and gives unattended runs their fixed answers.
ScriptedPrompts& Silent() {
  static ScriptedPrompts p;
  return p;
}
// Not owned: an installed handler must outlive its use, or be replaced first.
Prompts* g_prompts = nullptr;
}  // namespace

Prompts& AppPrompts() { return g_prompts ? *g_prompts : Silent(); }
void SetAppPrompts(Prompts* p) { g_prompts = p; }

void UnattendedPrompts::Message(const std::string& caption, const std::string& text, TPromptKind) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

TAnswer UnattendedPrompts::Question(const std::string& caption, const std::string& text, bool) {
  std::fprintf(stderr, "%s: %s -> No\n", caption.c_str(), text.c_str());
  return TAnswer::No;
}
