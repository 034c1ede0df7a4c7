/*
 * Checks cameras, render textures, the shader table and the interface pass through what the engine
 * records, not through pixels. Rendering yields a picture that holds a background, a serial and
 * the names of the drawn entities. With a target set, that picture also lands in the render
 * texture, from which a readable texture takes it in two steps, ReadPixels and then Apply.
 * Interface callbacks are counted by a small component that subscribes itself when created.
 * Several tests call Restart to show that state set in one run does not reach the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/gui_pass.h"
#include "platform/engine/layers.h"
#include "platform/engine/material.h"
#include "platform/engine/render.h"
#include "platform/engine/texture.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// A mesh on `layer` named `name`.
Entity* Model(const char* name, int layer) {
  // The name is what appears in a picture's drawn list, so it is how a test tells which models
  // were rendered.
  Entity* e = Entity::Create(name);
  e->setLayer(layer);
  e->AddComponent<MeshRenderer>();
  return e;
}

class CameraRender : public test::EngineTest {};

TEST_F(CameraRender, DrawsTheRenderersOnItsLayersIntoItsTarget) {
  Model("preview", layers::kModelPreview);
  // This one and "off" are on the masked layer, so only the inactive entity and the disabled
  // renderer can keep them out. "world" is the reverse: able to draw, but on another layer.
  Entity* hidden = Model("hidden", layers::kModelPreview);
  hidden->SetActive(false);
  Model("world", layers::kDefault);
  Entity* off = Model("off", layers::kModelPreview);
  off->GetComponent<MeshRenderer>()->setEnabled(false);

  Camera* cam = Entity::Create("cam")->AddComponent<Camera>();
  cam->cullingMask = layers::Mask(layers::kModelPreview);
  cam->backgroundColor = Color::Clear();
  auto rt = engine::RenderTexture::Create(64, 32);
  cam->targetTexture = rt;
  cam->Render();
  EXPECT_EQ(cam->renderCount(), 1);
  EXPECT_EQ(rt->picture().drawn, (std::vector<std::string>{"preview"}));
  EXPECT_TRUE(rt->picture().background == Color::Clear());
  EXPECT_EQ(rt->picture(), cam->lastPicture());

  // Without a target the picture is the camera's own; the target keeps its last one.
  cam->targetTexture = nullptr;
  // With the mask open to all layers "world" joins in, while the inactive entity and the disabled
  // renderer still stay out.
  cam->cullingMask = layers::kAllLayers;
  cam->Render();
  EXPECT_EQ(cam->lastPicture().drawn, (std::vector<std::string>{"preview", "world"}));
  EXPECT_EQ(rt->picture().drawn.size(), 1u);
  // A later render has a higher serial, which shows that the target still holds the older picture.
  EXPECT_GT(cam->lastPicture().serial, rt->picture().serial);
}

TEST_F(CameraRender, AmbientIntensityIsSceneWideAndResetWithTheEngine) {
  EXPECT_FLOAT_EQ(lighting::AmbientIntensity(), 1.0f);
  lighting::SetAmbientIntensity(0.6f);
  EXPECT_FLOAT_EQ(lighting::AmbientIntensity(), 0.6f);
  // The 0.6 set above must fall back to the default of 1 with the new run.
  Restart();
  EXPECT_FLOAT_EQ(lighting::AmbientIntensity(), 1.0f);
}

// The fixture's name hides the engine's class of the same name here, so the tests have to write
// engine::RenderTexture in full.
class RenderTexture : public test::EngineTest {};

TEST_F(RenderTexture, KeepsItsSettingsAndBecomesInertWhenDestroyed) {
  // The count is compared with its value at the start, so textures alive from elsewhere do not
  // matter.
  const int before = engine::RenderTexture::LiveCount();
  auto rt = engine::RenderTexture::Create(128, 64, 24, RenderTextureFormat::ARGB32);
  EXPECT_EQ(rt->width(), 128);
  EXPECT_EQ(rt->height(), 64);
  EXPECT_EQ(rt->depth(), 24);
  EXPECT_EQ(rt->format(), RenderTextureFormat::ARGB32);
  EXPECT_EQ(rt->antiAliasing, 1);
  EXPECT_EQ(rt->filterMode, FilterMode::Bilinear);
  EXPECT_EQ(rt->anisoLevel, 0);
  EXPECT_FALSE(rt->useMipMap);
  EXPECT_EQ(engine::RenderTexture::LiveCount(), before + 1);
  rt->Destroy();
  // Destroying twice must lower the live count once: before + 1 goes back to before, not to before
  // - 1.
  rt->Destroy();
  EXPECT_TRUE(rt->isDestroyed());
  EXPECT_EQ(engine::RenderTexture::LiveCount(), before);
  // A destroyed texture ignores a new picture: serial 7 is offered and the serial stays 0.
  rt->SetPicture({7, Color::White(), {"x"}});
  EXPECT_EQ(rt->picture().serial, 0u);
  // A width of 0 is raised to 1 instead of making the creation fail.
  EXPECT_EQ(engine::RenderTexture::Create(0, -3)->width(), 1);
}

TEST_F(RenderTexture, AReadableTextureCopiesTheActiveTargetOnApply) {
  Model("m", layers::kDefault);
  Camera* cam = Entity::Create("cam")->AddComponent<Camera>();
  auto rt = engine::RenderTexture::Create(16, 16);
  cam->targetTexture = rt;
  cam->Render();

  auto tex = ReadableTexture::Create(16, 16);
  tex->ReadPixels({0, 0, 16, 16}, 0, 0);
  EXPECT_EQ(tex->readCount(), 0);  // nothing active: nothing read
  ExpectWarning("ReadPixels without an active render target; nothing read");

  engine::RenderTexture::SetActive(rt);
  tex->ReadPixels({0, 0, 16, 16}, 0, 0);
  // ReadPixels fills only the read side. The texture's own picture keeps serial 0 until Apply
  // copies it over.
  EXPECT_EQ(tex->readPicture(), rt->picture());
  EXPECT_EQ(tex->picture().serial, 0u);  // shown only after Apply
  tex->Apply();
  EXPECT_EQ(tex->picture(), rt->picture());
  EXPECT_EQ(tex->lastReadRect().width, 16.0f);

  const int live = ReadableTexture::LiveCount();
  tex->Destroy();
  EXPECT_EQ(ReadableTexture::LiveCount(), live - 1);
  Restart();
  EXPECT_EQ(engine::RenderTexture::Active(), nullptr);  // the active target goes with the engine
}

// Within this fixture's tests plain Shader means the fixture, so the body needs its using
// declaration to reach the engine's class and its Find.
class Shader : public test::EngineTest {};

TEST_F(Shader, BuiltInShadersAreFoundByNameAndTheTableComesBackWithTheEngine) {
  using engine::Shader;
  EXPECT_EQ(Shader::Find("Particles/Additive")->name(), "Particles/Additive");
  EXPECT_EQ(Shader::Find("Nope"), nullptr);
  // One built-in is removed and one custom shader added, so Restart has to undo a change in each
  // direction.
  shaders::Remove("Particles/Additive");
  shaders::Add("Custom/Glow");
  EXPECT_EQ(Shader::Find("Particles/Additive"), nullptr);
  EXPECT_NE(Shader::Find("Custom/Glow"), nullptr);
  Restart();
  EXPECT_NE(Shader::Find("Particles/Additive"), nullptr);
  EXPECT_EQ(Shader::Find("Custom/Glow"), nullptr);
}

// Counts the interface passes that reach it. The subscription names the component as owner, and
// the pass goes by that owner's state when it decides whether to call.
class Sketch : public Component {
 public:
  void OnCreate() override {
    token = gui::Subscribe(this, [this] {
      // Counted before the throw, so a pass that fails still shows up in draws.
      ++draws;
      if (fail) throw std::runtime_error("broken brush");
    });
  }
  gui::Token token = 0;
  int draws = 0;
  bool fail = false;
};

class InterfacePass : public test::EngineTest {};

TEST_F(InterfacePass, RunsOncePerFrameAndOnDemandForLiveEnabledOwners) {
  auto* a = Entity::Create("a")->AddComponent<Sketch>();
  auto* b = Entity::Create("b")->AddComponent<Sketch>();
  Frame();
  // The frame has already run one pass, and this call adds a second, hence 2 for both.
  gui::RunPass();
  EXPECT_EQ(a->draws, 2);
  EXPECT_EQ(b->draws, 2);

  b->setEnabled(false);
  // The callback of a throws in this frame: its count still goes from 2 to 3, and the error ends
  // up in the log instead of leaving Frame.
  a->fail = true;
  Frame();
  EXPECT_EQ(a->draws, 3);
  EXPECT_EQ(b->draws, 2);
  EXPECT_TRUE(Logged(log::Level::Error, "broken brush"));
  ExpectError("broken brush");

  a->fail = false;
  gui::Unsubscribe(a->token);
  // Enabled again, so that only the pending destroy can explain why b is skipped below.
  b->setEnabled(true);
  Destroy(&b->entity());
  gui::RunPass();  // b waits for its destroy: skipped
  EXPECT_EQ(b->draws, 2);
  Frame();
  Frame();
  EXPECT_EQ(a->draws, 3);
}

TEST_F(InterfacePass, ATokenFromAnEarlierRunNeverUnsubscribesOneOfThisRun) {
  const gui::Token old = Entity::Create("a")->AddComponent<Sketch>()->token;
  Restart();
  auto* fresh = Entity::Create("a")->AddComponent<Sketch>();
  // The new subscription is made just as the old one was. If tokens were numbered afresh in each
  // run, the old one could match it and silence it.
  gui::Unsubscribe(old);
  Frame();
  EXPECT_EQ(fresh->draws, 1);
}

}  // namespace
