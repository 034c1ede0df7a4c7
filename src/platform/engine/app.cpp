// The application around the game: its folders and settings, pause, resume and quit.
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/prefs.h"

namespace engine {

namespace {
struct AppState {
  EngineOptions options;
  app::Platform platform = app::Platform::Linux;
  app::Reachability reachability = app::Reachability::ViaLocalArea;
  int targetFrameRate = -1;
  int sleepTimeout = 0;
  bool paused = false;
  bool quitting = false;
  int screenWidth = 720, screenHeight = 1280;
};
std::unique_ptr<AppState> g_app;

AppState& A() {
  detail::RequireStarted();
  return *g_app;
}

// To every active, enabled component (one told so by OnEnable: not one built from data
// that waits for its OnCreate), each reached through a handle: a callback may destroy or
// disable the others.
void Broadcast(const std::function<void(Component*)>& fn, const char* what) {
  std::vector<Ref<Component>> targets;
  for (auto& e : detail::ObjectRegistry::Entities())
    if (!e->isDestroying() && e->activeInHierarchy())
      for (auto& comp : e->components())
        if (!comp->isDestroying() && detail::EntityTree::ToldEnabled(comp.get()))
          targets.emplace_back(comp.get());
  for (auto& r : targets)
    if (Component* comp = r.getLive(); comp && detail::EntityTree::ToldEnabled(comp))
      ENGINE_GUARD(what, comp->typeName(), fn(comp));
}
}  // namespace

namespace detail {
void Application::Begin(const EngineOptions& options) {
  g_app = std::make_unique<AppState>();
  g_app->options = options;
  g_app->screenWidth = options.screenWidth;
  g_app->screenHeight = options.screenHeight;
  std::error_code ec;
  if (!options.persistentPath.empty()) std::filesystem::create_directories(options.persistentPath, ec);
}

void Application::End() { g_app.reset(); }
}  // namespace detail

namespace app {
const std::string& Version() { return A().options.version; }
const std::filesystem::path& DataPath() { return A().options.dataPath; }
const std::filesystem::path& PersistentDataPath() { return A().options.persistentPath; }
Platform RunningPlatform() { return g_app ? g_app->platform : Platform::Linux; }
void SetPlatform(Platform p) { A().platform = p; }
Reachability NetworkReachability() { return g_app ? g_app->reachability : Reachability::NotReachable; }
void SetNetworkReachability(Reachability r) { A().reachability = r; }
int TargetFrameRate() { return g_app ? g_app->targetFrameRate : -1; }
void SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
int SleepTimeout() { return g_app ? g_app->sleepTimeout : 0; }
void SetSleepTimeout(int timeout) { A().sleepTimeout = timeout; }
int ScreenWidth() { return g_app ? g_app->screenWidth : 0; }
int ScreenHeight() { return g_app ? g_app->screenHeight : 0; }
void SetScreenSize(int width, int height) {
  A().screenWidth = width;
  A().screenHeight = height;
}

void Pause() {
  if (A().paused) return;
  A().paused = true;
  Broadcast([](Component* c) { c->OnPause(true); }, "OnPause");
}

void Resume() {
  if (!A().paused) return;
  A().paused = false;
  Broadcast([](Component* c) { c->OnPause(false); }, "OnPause");
}

bool IsPaused() { return g_app && g_app->paused; }

void Quit() {
  if (A().quitting) return;
  A().quitting = true;
  Broadcast([](Component* c) { c->OnQuit(); }, "OnQuit");
  prefs::Save();
}

bool IsQuitting() { return g_app && g_app->quitting; }
}  // namespace app

}  // namespace engine
