/*
 * Checks that all particle systems below an object play and stop together, either through a list
 * handed to FxMGR or through an FxControl that collects its own. Frame() separates the steps,
 * since destruction and the component's first-frame work happen there.
 */
#include "restaurant/core/fx_mgr.h"

#include <gtest/gtest.h>

#include "platform/engine/render.h"
#include "support/wired_test.h"

namespace {

using namespace engine;
using Tovu::Restaurant::FxControl;
using Tovu::Restaurant::FxList;
using Mgr = Tovu::Restaurant::FxMGR;

class FxMGR : public test::WiredTest {
 protected:
  // An effect copy: a system on the root, one on a child and one on a grandchild.
  Entity* MakeEffect() {
    Entity* root = Entity::Create("fx");
    root->AddComponent<ParticleSystem>();
    Entity* a = Entity::Create("a");
    a->transform().SetParent(&root->transform(), false);
    a->AddComponent<ParticleSystem>();
    Entity* b = Entity::Create("b");
    b->transform().SetParent(&a->transform(), false);
    b->AddComponent<ParticleSystem>();
    return root;
  }
};

TEST_F(FxMGR, PlaysAndStopsEveryListedSystemSkippingDestroyedOnes) {
  Entity* fx = MakeEffect();
  FxList list = Tovu::Restaurant::ParticlesUnder(*fx);
  ASSERT_EQ(list.size(), 3u);
  Mgr::Instance().PlayFx(list);
  for (const auto& ps : list) EXPECT_TRUE(ps->isPlaying());
  // The list keeps its entry, which tests false after the frame, so PlayFx and StopFx have to skip
  // it.
  Destroy(&list[1]->entity());
  Frame();
  Mgr::Instance().StopFx(list);
  Mgr::Instance().PlayFx(list);
  EXPECT_FALSE(list[1]) << "gone with its object";
  EXPECT_EQ(list[0]->playCount(), 2);
  Mgr::Instance().PlayFx({});
}

TEST_F(FxMGR, AnEffectCopyPlaysEverySystemBelowItFromItsFirstFrameOrEarlier) {
  Entity* fx = MakeEffect();
  auto* control = fx->AddComponent<FxControl>();
  // Playing this early makes the control collect its systems at once; its first frame must then
  // not append them again.
  control->PlayParticle();  // before the first frame: finds the systems now
  ASSERT_EQ(control->psList.size(), 3u);
  Frame();
  EXPECT_EQ(control->psList.size(), 3u) << "not collected twice";
  control->PlayParticle();
  // One play came before the frame and one after it, so the frame itself adds none.
  for (const auto& ps : control->psList) EXPECT_EQ(ps->playCount(), 2);

  auto* empty = Entity::Create("empty")->AddComponent<FxControl>();
  Frame();
  // With no systems below it, playing does nothing and the list stays empty.
  empty->PlayParticle();
  EXPECT_TRUE(empty->psList.empty());
}

}  // namespace
