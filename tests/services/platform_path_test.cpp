#include "services/platform_path.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "services/service_settings.h"
#include "support/engine_fixture.h"

namespace {

using engine::app::Platform;
using Paths = Tovu::PlatformPath;

class PlatformPath : public test::EngineTest {};

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

TEST_F(PlatformPath, StreamingAssetsFollowThePlatform) {
  const std::string folder = engine::app::DataPath().generic_string();
  engine::app::SetPlatform(Platform::Android);
  const std::string android = Paths::StreamingAssetPath();
  EXPECT_EQ(android, "jar:file://" + folder + "!/assets/");
  EXPECT_EQ(Paths::RuntimeAssetsPath(), android);
  for (Platform p : {Platform::Linux, Platform::IPhone, Platform::OSXPlayer, Platform::WindowsEditor}) {
    engine::app::SetPlatform(p);
    const std::string path = Paths::StreamingAssetPath();
    EXPECT_EQ(path, "file://" + folder + "/");
    EXPECT_TRUE(StartsWith(path, "file://") && EndsWith(path, "/"));
  }
}

TEST_F(PlatformPath, UpdateUrlPerPlatform) {
  const std::string host = "http://" + std::string(Tovu::Settings::kUpdateHost) + ":8000/";
  struct Case {
    Platform platform;
    std::string url;
  };
  const Case cases[] = {
      {Platform::Android, host + "android/"},
      {Platform::OSXEditor, host + "ios/"},
      {Platform::OSXPlayer, host + "ios/"},
      {Platform::WindowsPlayer, host + "windows/"},
      {Platform::WindowsEditor, "http://127.0.0.1:80/windows/"},
      {Platform::IPhone, host},  // no platform folder
      {Platform::Linux, host},
  };
  for (const Case& c : cases) {
    engine::app::SetPlatform(c.platform);
    EXPECT_EQ(Paths::UpdateURL(), c.url) << static_cast<int>(c.platform);
  }
}

}  // namespace
