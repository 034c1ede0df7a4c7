#include "services/platform_path.h"

#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/engine/per_run.h"
#include "services/service_settings.h"

namespace Tovu {

namespace {
engine::PerRun<std::string> g_runtimeAssetsPath;

std::string Http(std::string_view host, int port, std::string_view folder) {
  return "http://" + std::string(host) + ":" + std::to_string(port) + "/" + std::string(folder);
}
}  // namespace

std::string PlatformPath::StreamingAssetPath() {
  using engine::app::Platform;
  const std::string folder = engine::Engine::IsStarted() ? engine::app::DataPath().generic_string() : std::string();
  std::string& path = *g_runtimeAssetsPath;
  if (engine::app::RunningPlatform() == Platform::Android)
    path = "jar:file://" + folder + "!/assets/";
  else
    path = "file://" + folder + "/";
  return path;
}

const std::string& PlatformPath::RuntimeAssetsPath() { return *g_runtimeAssetsPath; }

std::filesystem::path PlatformPath::DefaultPersistentDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hollowmere";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "hollowmere";
  return std::filesystem::path(".hollowmere");
}

std::string PlatformPath::UpdateURL() {
  using engine::app::Platform;
  switch (engine::app::RunningPlatform()) {
    case Platform::Android: return Http(Settings::kUpdateHost, Settings::kUpdatePort, "android/");
    case Platform::OSXEditor:
    case Platform::OSXPlayer: return Http(Settings::kUpdateHost, Settings::kUpdatePort, "ios/");
    case Platform::WindowsPlayer: return Http(Settings::kUpdateHost, Settings::kUpdatePort, "windows/");
    case Platform::WindowsEditor: return Http(Settings::kEditorUpdateHost, Settings::kEditorUpdatePort, "windows/");
    default: return Http(Settings::kUpdateHost, Settings::kUpdatePort, "");
  }
}

}  // namespace Tovu
