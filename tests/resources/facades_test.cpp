#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bundle_test_fixture.h"
#include "view/fgui_frame_work.h"
#include "view/view_manager.h"
#include "platform/engine/files.h"
#include "resources/asset_bundle_manager.h"
#include "resources/resources_manager.h"
#include "resources/scene_loaders.h"
#include "resources/scene_resources_manager.h"
#include "services/coroutine_utils.h"

namespace {

using ABM = Tovu::Bundle::AssetBundleManager;
using RM = Tovu::Bundle::ResourcesManager;
using SRM = Tovu::Bundle::SceneResourcesManager;
using Tovu::Bundle::AssetBundleLoadPattern;
using Tovu::Bundle::OriginalResourcesLoadPattern;
using Tovu::Bundle::DefaultLoadPattern;
using engine::bundle::TemplateAsset;
using engine::bundle::TextAsset;
namespace fs = std::filesystem;

// A packaged folder with the sample bundle set, a built-in template, text and scene.
class FacadeTest : public test::BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    set = SampleSet();
    set.Write(Packaged());
    const fs::path data = Packaged().parent_path();
    engine::files::WriteTextAtomic(data / "Resources/Models/crate.json", R"({"$type":"Template","name":"BuiltInCrate"})");
    engine::files::WriteTextAtomic(data / "Resources/Notes/readme.txt", "read me");
    engine::files::WriteTextAtomic(data / "Scenes/Menu.json", R"({"$type":"Scene","objects":[{"name":"MenuRoot"}]})");
  }
  // Steps frames until `done` or a bound.
  template <class Pred>
  void Until(Pred done, int frames = 200) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
  }
  test::BundleSet set;
};

// ---------------------------------------------------------------- ResourcesManager

class ResourcesManager : public FacadeTest {};

TEST_F(ResourcesManager, TheLoadPatternChoosesBundlesBuiltInResourcesOrBoth) {
  LaunchManager();
  // Each bundle lookup that finds nothing says so.
  ExpectWarning("AssetBundle can't find. Asset name is (models/crate)!");
  EXPECT_TRUE(RM::Load<TemplateAsset>("Models/crate")) << "the default pattern falls back to built-in resources";
  EXPECT_TRUE(RM::Load<TemplateAsset>("car_01"));

  RM::LoadPattern = std::make_shared<AssetBundleLoadPattern>();
  EXPECT_TRUE(RM::Load<TemplateAsset>("car_01"));
  EXPECT_FALSE(RM::Load<TemplateAsset>("Models/crate")) << "bundles only, though a built-in resource has the name";
  EXPECT_TRUE(ABM::Instance()->CachePool().empty()) << "templates keep no bundle open";

  RM::LoadPattern = std::make_shared<OriginalResourcesLoadPattern>();
  EXPECT_FALSE(RM::Load<TemplateAsset>("car_01"));
  auto crate = RM::Load<TemplateAsset>("Assets/Resources/Models/crate.prefab");
  ASSERT_TRUE(crate) << "the prefix and the extension are dropped";
  EXPECT_EQ(crate->Instantiate()->name(), "BuiltInCrate");
  EXPECT_EQ(RM::Load<TemplateAsset>("Models/crate").get(), crate.get()) << "a built-in resource is loaded once";
  EXPECT_EQ(RM::Load<TextAsset>("Notes/readme")->text(), "read me");

  ABM::Instance()->LoadAsset<TemplateAsset>("car_01", false);
  RM::Unload("car_01");
  EXPECT_EQ(ABM::Instance()->DependencyRecords().count("car_01"), 1u) << "Original unloads nothing";
  RM::LoadPattern = std::make_shared<DefaultLoadPattern>();
  RM::Unload("car_01");
  EXPECT_TRUE(ABM::Instance()->DependencyRecords().empty());
}

TEST_F(ResourcesManager, ReadsWholeFiles) {
  const std::string file = (Packaged().parent_path() / "Notes.bin").string();
  engine::files::WriteTextAtomic(file, "abc");
  EXPECT_EQ(RM::LoadTextFile(file), "abc");
  EXPECT_EQ(RM::LoadByteFile(file)->size(), 3u);
  EXPECT_FALSE(RM::LoadTextFile(""));
  EXPECT_FALSE(RM::LoadByteFile(file + ".missing"));
  EXPECT_EQ(RM::ResourcePath("Assets/Resources/Sound/bgm.mp3"), "Sound/bgm");
  EXPECT_EQ(RM::ResourcePath("Sound/bgm"), "Sound/bgm");
}

// ---------------------------------------------------------------- SceneResourcesManager

class SceneResourcesManager : public FacadeTest {};

TEST_F(SceneResourcesManager, ABundleSceneIsPlacedAndCallsBackOnce) {
  LaunchManager();
  engine::Entity::Create("OldObject");
  std::vector<std::string> calls;
  SRM::LoadPattern = std::make_shared<AssetBundleLoadPattern>();
  ASSERT_TRUE(SRM::LoadSceneAsync("Lot", [&](const std::string& s) { calls.push_back(s); }));
  EXPECT_TRUE(engine::find::ByName("CoroutineExecutor"));
  Until([&] { return !calls.empty(); });
  Frames(3);
  EXPECT_EQ(calls, std::vector<std::string>{"Lot"}) << "the watch survived the scene it loaded alone";
  EXPECT_FALSE(engine::find::ByName("OldObject"));
  engine::Entity* car = engine::find::ByName("LotRoot/Spot/Car01");
  ASSERT_TRUE(car) << "the listed template is placed under its parent";
  EXPECT_FLOAT_EQ(car->transform().position().z, 2.0f);
  EXPECT_FALSE(engine::find::ByName("CoroutineExecutor")) << "the executor removes itself";
  EXPECT_TRUE(ABM::Instance()->CachePool().empty());

  EXPECT_FALSE(SRM::LoadSceneAsync("Menu", [&](const std::string&) { calls.push_back("x"); }))
      << "with bundles only, a built-in scene is not a bundle scene";
  EXPECT_FALSE(SRM::LoadSceneAsync("Nowhere"));
}

TEST_F(SceneResourcesManager, BuiltInScenesLoadWithTheDefaultPatternAndUnknownNamesFail) {
  LaunchManager();
  std::shared_ptr<Tovu::Bundle::SceneLoadRequest> req;
  int calls = 0;
  ASSERT_TRUE(SRM::LoadSceneAsync(req, "Menu", [&](const std::string&) { ++calls; },
                                  engine::scenes::LoadMode::Additive));
  ASSERT_TRUE(req);
  Until([&] { return calls > 0; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(engine::find::ByName("MenuRoot"));
  EXPECT_FALSE(SRM::LoadSceneAsync(req, "Nowhere"));
  EXPECT_FALSE(req);
}

TEST_F(SceneResourcesManager, ListedObjectsThatCannotLoadAreSkippedAndTheCallbackStillRuns) {
  set.Find("scenes/lot")->assets[1] = test::TextAsset(
      "assets/scenes/lot.sceneconfig.txt",
      R"({"LevelName":"Lot","SceneObjects":[)"
      R"({"AssetName":"missing","Position":{"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1},"Rotation":{"x":0,"y":0,"z":0,"w":1}},)"
      R"({"AssetName":"car_02","Position":{"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1},"Rotation":{"x":0,"y":0,"z":0,"w":1},"ParentName":"NoSuchParent"}]})");
  set.Write(Packaged());
  LaunchManager();
  int calls = 0;
  SRM::LoadSceneAsync("Lot", [&](const std::string&) { ++calls; });
  Until([&] { return calls > 0; });
  EXPECT_EQ(calls, 1);
  ExpectWarning("AssetBundle can't find. Asset name is (missing)!");
  ExpectWarning("GenerateSceneObject: 'missing' of scene 'Lot' can not be loaded; not placed");
  engine::Entity* car = engine::find::ByName("Car02");
  ASSERT_TRUE(car);
  EXPECT_FALSE(car->transform().parent()) << "an unknown parent leaves it at the top level";
}

TEST_F(SceneResourcesManager, AnObjectListHeldByNoBundlePlacesNothing) {
  set.Find("scenes/lot")->assets.pop_back();
  set.Write(Packaged());
  LaunchManager();
  int calls = 0;
  SRM::LoadSceneAsync("Lot", [&](const std::string&) { ++calls; });
  Until([&] { return calls > 0; });
  EXPECT_EQ(calls, 1);
  ExpectWarning("AssetBundle can't find. Asset name is (assets/scenes/lot.sceneconfig.txt)!");
  EXPECT_FALSE(engine::find::ByName("Car01"));
}

TEST_F(SceneResourcesManager, ABrokenSceneBundleEndsWithoutCallbackOrExecutor) {
  LaunchManager();
  test::BundleSet::Put(Installed() / "scenes/lot", "broken");
  int calls = 0;
  ASSERT_TRUE(SRM::LoadSceneAsync("Lot", [&](const std::string&) { ++calls; }));
  Frames(30);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(engine::find::ByName("CoroutineExecutor"));
  ExpectError("is broken");
  ExpectError("can't load scene (Lot)");
}

TEST_F(SceneResourcesManager, AThrowingCallbackStillRemovesTheExecutor) {
  LaunchManager();
  SRM::LoadSceneAsync("Lot", [](const std::string&) { throw std::runtime_error("handler broke"); });
  Frames(30);
  EXPECT_FALSE(engine::find::ByName("CoroutineExecutor"));
  ExpectError("handler broke");
}

// ---------------------------------------------------------------- CoroutineExecutor

engine::Routine TwoFrames(int* steps) {
  ++*steps;
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  ++*steps;
}

class CoroutineExecutor : public FacadeTest {};

TEST_F(CoroutineExecutor, CallsBackOnceTheWorkEndsAndRemovesItself) {
  using X = Tovu::Bundle::CoroutineExecutor;
  int steps = 0, calls = 0;
  X::Create(TwoFrames(&steps), [&] { ++calls; });
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(calls, 0);
  Frames(3);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(calls, 1);
  X::Create(std::shared_ptr<engine::scenes::LoadOperation>(), [&] { ++calls; });
  EXPECT_EQ(calls, 2) << "missing work counts as done";
  X::Create(std::shared_ptr<Tovu::Bundle::SceneLoadRequest>(), {});
  Frame();
  EXPECT_FALSE(engine::find::ByName("CoroutineExecutor"));
}

// ---------------------------------------------------------------- LoadMGR

class LoadMGR : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    set.Add("scenes/yard", {test::SceneAsset("assets/scenes/yard.scene", "Yard", R"([{"name":"YardRoot"}])")});
    set.scenes.push_back({"Yard", "assets/scenes/yard.scene", "assets/scenes/yard.sceneConfig.txt"});
    set.Write(Packaged());
    LaunchManager();
    ClearLog();
    AllowWarning("AssetBundle can't find. Asset name is (assets/scenes/yard.sceneconfig.txt)!");  // no object list
  }
};

TEST_F(LoadMGR, ChainedLoadsCallEachHandlerOnce) {
  auto& mgr = Tovu::Bundle::LoadMGR::Instance();
  int inner = 0, outer = 0;
  mgr.LoadScene("Lot", [&] {
    ++inner;
    mgr.LoadScene("Yard", [&] { ++outer; }, false, engine::scenes::LoadMode::Additive);
  });
  Frames(60);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer, 1);
  EXPECT_TRUE(engine::scenes::IsLoaded("Lot"));
  EXPECT_TRUE(engine::scenes::IsLoaded("Yard"));
}

TEST_F(LoadMGR, OverlappingLoadsEachCallTheirOwnHandler) {
  auto& mgr = Tovu::Bundle::LoadMGR::Instance();
  int first = 0, second = 0;
  mgr.LoadScene("Lot", [&] { ++first; });
  mgr.LoadScene("Yard", [&] { ++second; }, false, engine::scenes::LoadMode::Additive);
  EXPECT_TRUE(mgr.finishHandler) << "the latest handler is kept for readers";
  Frames(60);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  mgr.LoadScene("Nowhere", [&] { ++first; });
  Frames(5);
  EXPECT_EQ(first, 1) << "a scene that cannot be loaded calls nothing";
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "Nowhere"), 1u);
  ExpectError("LoadMGR: can't load scene (Nowhere)!");
}

// ---------------------------------------------------------------- LoadingManager

class LoadingManager : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    LaunchManager();
    Tovu::Bundle::LoadingManager::SetCameraStackHook([this] { ++stacked; });
    // A loading view on the view stack, for the loads that close it.
    engine::files::WriteTextAtomic(Packaged().parent_path() / "Resources/FGUI/Loading.json",
                                   R"({"$type": "UIPackage", "name": "Loading", "components": {"Bar": {}}})");
    Tovu::FGUI::FGUIFrameWork::Initialize();
    Tovu::FGUI::ViewSkinLibrary::Instance()->RegistViewSkin<LoadingView>(
        std::make_shared<Tovu::FGUI::ViewSkinFGUI>("FGUI/Loading", "Loading", "Bar"));
  }
  struct LoadingView : Tovu::FGUI::BaseViewFGUI {};
  static Tovu::FGUI::ViewManager& Views() { return *Tovu::FGUI::ViewManager::Instance(); }
  int stacked = 0;
};

TEST_F(LoadingManager, ProgressRampsToOneAfterTheSceneIsInThenTheCompletionStepsRun) {
  auto* lm = Tovu::Bundle::LoadingManager::Instance();
  EXPECT_EQ(&lm->entity(), engine::find::ByName("ManagerRoot")) << "on the root itself";
  EXPECT_FLOAT_EQ(lm->Progress(), 1.0f) << "idle";
  int calls = 0;
  auto loading = Views().Push<LoadingView>();
  ASSERT_TRUE(loading);
  lm->LoadScene("Lot", [&] { ++calls; }, true);
  EXPECT_TRUE(lm->isLoading);
  EXPECT_FLOAT_EQ(lm->Progress(), 0.0f);
  bool sceneIn = false;
  int rampFrames = 0;
  float last = 0.0f;
  for (int i = 0; i < 200 && calls == 0; ++i) {
    Frame();
    const float p = lm->Progress();
    EXPECT_LE(p, 1.0f);
    if (engine::scenes::IsLoaded("Lot") && lm->isLoading) {
      if (sceneIn) {
        EXPECT_GE(p, 0.5f);
      }
      sceneIn = true;
      ++rampFrames;
    }
    EXPECT_GE(p, last) << "never falls back while loading";
    last = lm->isLoading ? p : 0.0f;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_GE(rampFrames, 50) << "0.01 a frame from 0.5";
  EXPECT_FALSE(lm->isLoading);
  EXPECT_FLOAT_EQ(lm->Progress(), 1.0f);
  EXPECT_EQ(stacked, 1);
  EXPECT_EQ(Views().StackCount(), 0) << "the loading view is popped";
  EXPECT_TRUE(loading->IsDisposed());

  Views().Push<LoadingView>();
  lm->LoadScene("Lot", {}, false);
  Frames(100);
  EXPECT_EQ(stacked, 2);
  EXPECT_EQ(Views().StackCount(), 1) << "without the loading view the view stack is left alone";
}

TEST_F(LoadingManager, ANameThatCannotLoadLeavesItIdleAndStoppingKeepsTheLastProgress) {
  auto* lm = Tovu::Bundle::LoadingManager::Instance();
  int calls = 0;
  lm->LoadScene("Nowhere", [&] { ++calls; }, true);
  EXPECT_FALSE(lm->isLoading);
  EXPECT_FLOAT_EQ(lm->Progress(), 1.0f);
  Frames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "Nowhere"), 1u);
  ExpectError("LoadingManager: can't load scene (Nowhere)!");

  lm->LoadScene("Lot", [&] { ++calls; }, false);
  Frames(3);
  Tovu::CoroutineUtils::KillAllCoroutine();
  const float kept = lm->Progress();
  Frames(100);
  EXPECT_TRUE(lm->isLoading) << "a stopped load stays marked as loading";
  EXPECT_FLOAT_EQ(lm->Progress(), kept);
  EXPECT_EQ(calls, 0);
}

TEST_F(LoadingManager, OverlappingLoadsEachCallTheirOwnHandlerOnce) {
  auto* lm = Tovu::Bundle::LoadingManager::Instance();
  int first = 0, second = 0;
  Views().Push<LoadingView>();
  Views().Push<LoadingView>();  // the single view on the stack twice
  ExpectWarning("_isInitialized is true warning");
  lm->LoadScene("Lot", [&] { ++first; }, true);
  lm->LoadScene("Lot", [&] { ++second; }, false, engine::scenes::LoadMode::Additive);
  Frames(200);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Views().StackCount(), 1) << "each load keeps its own loading-view flag";
}

}  // namespace
