#pragma once
// A fresh engine whose packaged data folder is a temporary one the test fills with a
// bundle set (BundleSet), and helpers that launch the bundle manager on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bundle_set.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "resources/asset_bundle_manager.h"
#include "support/engine_fixture.h"

namespace test {

class BundleTest : public EngineTest {
 protected:
  FixtureOptions Options() override {
    FixtureOptions o;
    o.dataPath = packaged_.path();
    return o;
  }
  // The packaged set's folder.
  std::filesystem::path Packaged() const { return packaged_.path() / "AssetBundle"; }
  std::filesystem::path Installed() const { return persistentPath() / "AssetBundle"; }

  // A set of three bundles: "shared/base" (start-up), "models/cars" (depends on it) and
  // "scenes/lot" with the scene "Lot" placing a car; plus "extra" (not native).
  static BundleSet SampleSet() {
    BundleSet s;
    s.Add("shared/base", {TemplateAsset("wheel", "Wheel")}).startup = true;
    s.Add("models/cars", {TemplateAsset("car_01", "Car01"), TemplateAsset("car_02", "Car02"),
                          TextAsset("notes", "hello")},
          {"shared/base"});
    s.Add("scenes/lot",
          {SceneAsset("assets/scenes/lot.scene", "Lot", R"([{"name":"LotRoot","children":[{"name":"Spot"}]}])"),
           TextAsset("assets/scenes/lot.sceneconfig.txt",
                     R"({"LevelName":"Lot","SceneObjects":[{"AssetName":"car_01","Position":{"x":1,"y":0,"z":2},)"
                     R"("Scale":{"x":1,"y":1,"z":1},"Rotation":{"x":0,"y":0,"z":0,"w":1},"ParentName":"Spot"}]})")});
    s.Add("extra", {TemplateAsset("ghost")}).native = false;
    s.scenes.push_back({"Lot", "assets/scenes/lot.scene", "assets/scenes/lot.sceneConfig.txt"});
    s.packages.push_back({"cars", {"car_01", "car_02"}});
    return s;
  }

  // Creates the manager and steps frames until its start-up has ended.
  Tovu::Bundle::AssetBundleManager* LaunchManager(int maxFrames = 600) {
    auto* m = Tovu::Bundle::AssetBundleManager::Instance();
    WaitReady(m, maxFrames);
    return m;
  }
  void WaitReady(Tovu::Bundle::AssetBundleManager* m, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !m->IsReady; ++i) Frame();
    ASSERT_TRUE(m->IsReady) << "the start-up did not end";
  }

  std::string ReadInstalled(const std::string& name) const {
    std::string s;
    engine::files::ReadText(Installed() / name, s);
    return s;
  }

 private:
  TempDir packaged_;
};

}  // namespace test
