#include "restaurant/flow/dev_harness.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/bundle/packaged_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/gesture.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/ui/package.h"
#include "platform/ui/root.h"
#include "resources/asset_bundle_manager.h"
#include "resources/resources_manager.h"
#include "resources/loading_manager.h"
#include "resources/scene_resources_manager.h"
#include "restaurant/core/csv_tool.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/ui_framework.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/flow/login_reply.h"
#include "services/coroutine_utils.h"
#include "services/service_settings.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Test";
}  // namespace

// --- Test

void Test::OnDestroyed() { disposeTimer_.Dispose(); }

void Test::TestCsv() { (void)CSVTool::ParseCSV(engine::app::DataPath().generic_string() + "/GameData/ControlData.csv"); }

void Test::TestNumtool() {
  for (int x = 0; x <= kLastMagnitude; ++x) {
    const double v = std::pow(9.4, 3.0 * x) * 4.2;
    const std::string s0 = NumTool::ToStr(v, 0);
    const std::string s2 = NumTool::ToStr(NumTool::ToDouble(s0), 0);
    const std::string line = s0 + "\t" + s2;
    if (s0 != s2) engine::log::Error(line, kTag);
    engine::log::Info(line, kTag);
  }
}

void Test::TestTimers() {
  engine::TimerHandle never = engine::timers::Every(0.1f, [] { engine::log::Info("hahha", kTag); }, 0.0f);
  never.Dispose();
  disposeTimer_.Dispose();
  disposeTimer_ = engine::timers::Once(2.0f, [] { engine::log::Info("Dispose", kTag); });
  StartRoutine(WatchPointerRelease(), "WatchPointerRelease");
}

engine::Routine Test::WatchPointerRelease() {
  while (!engine::input::GetButtonUp(0)) co_await engine::NextFrame{};
  engine::log::Info("sdfsf", kTag);
}

engine::Routine Test::LoadResourceCorotine() {
  const std::string path = engine::app::DataPath().generic_string() + "/brackenfold.json";
  const std::shared_ptr<engine::packaged::FileRequest> request = engine::packaged::Request("file://" + path);
  while (!request->isDone()) co_await engine::NextFrame{};
  if (!request->error().empty()) engine::log::Warning(path + ": " + request->error(), kTag);
  const std::string text(request->bytes().begin(), request->bytes().end());
  request->Release();
  engine::log::Info(path, kTag);
  engine::log::Info(engine::app::PersistentDataPath().generic_string(), kTag);
  engine::log::Info(text, kTag);
}

void Test::TestGeneratUI() {
  ui::Root& root = ui::Root::Instance();
  root.SetContentScale(720, 1280, static_cast<int>(ui::ScreenMatchMode::MatchWidthOrHeight));
  auto holder = std::make_shared<ui::Component>();
  holder->setName("UI");
  root.AddChild(holder);
  ui::Package::AddPackage(UIMGR::kPackagePath);
  const std::shared_ptr<ui::Object> main = ui::Package::CreateObject(UIMGR::packgeName, "UI_FullScreen_Main");
  if (!main) {
    engine::log::Warning("no component UI_FullScreen_Main in " + UIMGR::packgeName, kTag);
    return;
  }
  main->MakeFullScreen();
  holder->AddChild(main);
}

// --- TestData

engine::Routine TestData::AddDollar() {
  while (Settings::DevToolsEnabled()) {
    DataMGR::Instance().AddDollar(MachineDataMGR::Instance().GetPrice(true));
    co_await engine::WaitSeconds{1.0f};
  }
  engine::log::Warning("developer tools are off: TestData.AddDollar ends", kTag);
}

// --- TestVic

void TestVic::OnFirstFrame() { StartRoutine(Init(), "Init"); }

engine::Routine TestVic::CheckAssetBundleReady() {
  while (!Bundle::AssetBundleManager::Instance()->WaitForLaunch()) co_await engine::NextFrame{};
}

engine::Routine TestVic::Init() {
  const engine::RoutineHandle ready = CoroutineUtils::LaunchCoroutine(CheckAssetBundleReady(), "CheckAssetBundleReady");
  co_await engine::WaitFor{ready};
  LoginReply::Register();
  EventManager::Instance()->Initialize();
  UIFrameWork::Initialize();
  Bundle::ResourcesManager::LoadPattern = std::make_shared<Bundle::AssetBundleLoadPattern>();
  Bundle::SceneResourcesManager::LoadPattern = std::make_shared<Bundle::AssetBundleLoadPattern>();
  Bundle::LoadingManager::Instance()->LoadScene(kSceneName, [] {}, false, Bundle::LoadSceneMode::Additive);
}

void RegisterDevHarnessComponents() {
  engine::registry::Register<Test>();
  engine::registry::Register<TestData>();
  engine::registry::Register<TestUI>();
  engine::registry::Register<TestVic>();
}

}  // namespace Tovu::Restaurant
