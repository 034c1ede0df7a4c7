#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "resources/asset_bundle_manager.h"
#include "resources/scene_resources_manager.h"
#include "support/engine_fixture.h"

namespace {

using ABM = Tovu::Bundle::AssetBundleManager;

// The set authored in data/bundles, as the build laid it out.
class PackagedBundleSet : public test::EngineTest {};

TEST_F(PackagedBundleSet, InstallsAndLoadsScene1WithItsObjectsAndTemplates) {
  ABM* m = ABM::Instance();
  for (int i = 0; i < 600 && !m->IsReady; ++i) Frame();
  ASSERT_TRUE(m->IsReady);
  ASSERT_FALSE(m->IsFailed());
  EXPECT_TRUE(m->PermanentPool().count("common/props")) << "the start-up bundle is preloaded";
  int calls = 0;
  ASSERT_TRUE(Tovu::Bundle::SceneResourcesManager::LoadSceneAsync("Scene1", [&](const std::string&) { ++calls; }));
  for (int i = 0; i < 100 && calls == 0; ++i) Frame();
  EXPECT_EQ(calls, 1);
  engine::Entity* crate = engine::find::ByName("SceneRoot/StackedCrate");
  ASSERT_TRUE(crate) << "the scene instances a template of its dependency";
  EXPECT_TRUE(crate->GetComponent<engine::MeshRenderer>());
  EXPECT_TRUE(crate->transform().Find("Lid"));
  EXPECT_TRUE(engine::find::ByName("SceneRoot/Yard/LampPost/Light")) << "the object list placed the lamp post";
  EXPECT_EQ(CountLogged(engine::log::Level::Warning, ""), 0u);
}

}  // namespace
