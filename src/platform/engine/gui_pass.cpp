#include "platform/engine/gui_pass.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine_internal.h"
#include "platform/engine/per_run.h"

namespace engine::gui {

namespace {
struct Entry {
  Token token;
  Ref<Component> owner;
  std::function<void()> draw;  // empty once unsubscribed
};

struct State {
  std::vector<Entry> entries;
  Token next = 1;
  int64_t passes = 0;
  int depth = 0;
  bool installed = false;  // the frame hook, placed on the first subscription of a run
};

PerRun<State> g_state;
State& S() { return *g_state; }

void Install(State& s) {
  if (s.installed) return;
  s.installed = true;
  Engine::AddFrameHook(FramePhase::AfterLateFrame, [](float) { RunPass(); });
}
}  // namespace

Token Subscribe(Component* owner, std::function<void()> draw) {
  State& s = S();
  Install(s);
  const Token t = detail::RunScopedId(s.next++);
  if (owner && draw) s.entries.push_back({t, Ref<Component>(owner), std::move(draw)});
  return t;
}

void Unsubscribe(Token token) {
  for (Entry& e : S().entries)
    if (e.token == token) e.draw = nullptr;
}

void RunPass() {
  State& s = S();
  ++s.passes;
  ++s.depth;
  const size_t n = s.entries.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = s.entries[i].owner.get();
    if (!c || !s.entries[i].draw || c->isDestroying() || !c->isActiveAndEnabled()) continue;
    auto draw = s.entries[i].draw;  // the callback may unsubscribe itself
    try {
      draw();
    } catch (...) {
      LogCallbackError("interface drawing", c->typeName(), std::current_exception());
    }
  }
  if (--s.depth == 0) std::erase_if(s.entries, [](const Entry& e) { return !e.draw || !e.owner; });
}

int64_t PassCount() { return S().passes; }

}  // namespace engine::gui
