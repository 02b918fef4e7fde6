#include "foundation/Prompts.h"

namespace {
ScriptedPrompts& Silent() {
  static ScriptedPrompts p;
  return p;
}
Prompts* g_prompts = nullptr;
}  // namespace

Prompts& AppPrompts() { return g_prompts ? *g_prompts : Silent(); }
void SetAppPrompts(Prompts* p) { g_prompts = p; }
