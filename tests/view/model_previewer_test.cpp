#include "view/model_previewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/singleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/render.h"
#include "support/engine_fixture.h"

namespace {

using engine::Entity;
using engine::Quaternion;
using engine::Vector3;
using engine::log::Level;
using Tovu::FGUI::DynamicPreviewInfo;
using Previewer = Tovu::FGUI::ModelPreviewer;

constexpr int kPreview = engine::layers::kModelPreview;

class ModelPreviewer : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    p = Previewer::Instance();
  }
  // A model "chef" at `at` (layer 0) with a child cube "hat" on layer 3 one unit above,
  // and a cube on the model itself unless `bare`.
  Entity* Model(Vector3 at = {5, 0, 0}, bool bare = false) {
    Entity* root = Entity::Create("chef");
    root->transform().setPosition(at);
    if (!bare) root->AddComponent<engine::MeshRenderer>();
    Entity* hat = Entity::Create("hat");
    hat->setLayer(3);
    hat->transform().SetParent(&root->transform(), false);
    hat->transform().setLocalPosition({0, 1, 0});
    if (!bare) hat->AddComponent<engine::MeshRenderer>();
    return root;
  }
  static int Layer(Entity* root, const char* child) {
    return root->transform().Find(child)->entity().layer();
  }
  engine::Camera& Cam() { return *p->renderCamera; }
  Previewer* p = nullptr;
};

TEST_F(ModelPreviewer, SitsOnItsOwnChildWithAPreviewCameraAndLight) {
  Entity& self = p->entity();
  EXPECT_EQ(self.name(), "ModelPreviewer");
  EXPECT_EQ(self.transform().parent(), &engine::find::ByName(Tovu::kManagerRootName)->transform());
  EXPECT_TRUE(self.transform().position() == Vector3(0, 0, -2));
  EXPECT_EQ(p->PreviewLayer, kPreview);

  ASSERT_TRUE(p->renderCamera);
  EXPECT_EQ(&Cam().entity(), &self);
  EXPECT_EQ(Cam().cullingMask, engine::layers::Mask(kPreview));
  EXPECT_EQ(Cam().clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_TRUE(Cam().backgroundColor == engine::Color::Clear());
  EXPECT_FLOAT_EQ(Cam().nearClipPlane, 0.0f);
  EXPECT_TRUE(Cam().orthographic);
  EXPECT_TRUE(Cam().enabled());

  ASSERT_TRUE(p->previewLight);
  engine::Light& light = *p->previewLight;
  EXPECT_EQ(light.entity().name(), "PreviewLight");
  EXPECT_EQ(light.transform().parent(), &self.transform());
  EXPECT_EQ(light.type, engine::LightType::Directional);
  EXPECT_TRUE(light.color == engine::Color(225 / 255.0f, 225 / 255.0f, 1, 1));
  EXPECT_FLOAT_EQ(light.intensity, 0.4f);
  EXPECT_EQ(light.cullingMask, engine::layers::Mask(kPreview));
  EXPECT_TRUE(light.transform().eulerAngles() == Vector3(60, 0, 0));
}

TEST_F(ModelPreviewer, OneShotPreviewsReadTheRenderBackAndCacheByKey) {
  Entity* chef = Model();
  const int liveTargets = engine::RenderTexture::LiveCount();
  auto plain = p->Preview(chef, 64, 32);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->width(), 64);
  EXPECT_EQ(plain->height(), 32);
  EXPECT_EQ(plain->picture().drawn, (std::vector<std::string>{"chef", "hat"}));
  EXPECT_EQ(plain->lastReadRect().width, 64.0f);
  EXPECT_EQ(engine::RenderTexture::LiveCount(), liveTargets);  // the render target is gone
  EXPECT_EQ(engine::RenderTexture::Active(), nullptr);

  // The model stays on the preview layer; the scene's lighting and the rig are reset.
  EXPECT_EQ(chef->layer(), kPreview);
  EXPECT_EQ(Layer(chef, "hat"), kPreview);
  EXPECT_FLOAT_EQ(engine::lighting::AmbientIntensity(), 1.0f);
  EXPECT_FALSE(Cam().enabled());
  EXPECT_FALSE(p->previewLight->enabled());
  EXPECT_EQ(Cam().targetTexture, nullptr);

  auto cached = p->Preview(chef, "chef", -1, -1, true);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->width(), 128);
  EXPECT_EQ(cached->height(), 128);
  const int renders = Cam().renderCount();
  EXPECT_EQ(p->Preview(chef, "chef", -1, -1, true), cached);
  EXPECT_EQ(Cam().renderCount(), renders);  // from the cache
  EXPECT_EQ(p->GetCachedPreviewTexture("chef"), cached);
  EXPECT_EQ(p->GetCachedPreviewTexture("other"), nullptr);

  EXPECT_EQ(p->Preview(chef, "", -1, -1, true), nullptr);  // caching needs a key
  EXPECT_EQ(p->Preview(nullptr, "x", -1, -1, true), nullptr);
  EXPECT_EQ(Cam().renderCount(), renders);
  p->RemoveCache("chef");
  EXPECT_EQ(p->GetCachedPreviewTexture("chef"), nullptr);
  EXPECT_FALSE(cached->isDestroyed());
}

TEST_F(ModelPreviewer, TheCameraFramesTheBoundsAlongItsAnglesAndNeverClipsToNothing) {
  // Pivot at (5, 0, 0); cubes at y 0 and 1 make the box centre (5, 0.5, 0).
  Entity* chef = Model();
  const int before = p->PreviewRender(chef, engine::RenderTexture::Create(8, 8), 30, 45);
  EXPECT_EQ(before, 0);
  EXPECT_FLOAT_EQ(engine::lighting::AmbientIntensity(), 0.6f);
  const Vector3 centre(5, 0.5f, 0);
  const Vector3 size(1, 2, 1);
  const float diagonal = size.Magnitude();
  EXPECT_NEAR(Cam().orthographicSize, diagonal / 2, 1e-5f);
  EXPECT_NEAR(Cam().farClipPlane, std::max(20 * 0.5f, 2 * diagonal), 1e-4f);
  const Vector3 dir = Quaternion::Euler(30, 45, 0) * Vector3::Forward();
  EXPECT_TRUE(Cam().transform().position() == centre - dir * diagonal);
  EXPECT_TRUE(Cam().transform().forward() == dir);
  EXPECT_TRUE(p->previewLight->transform().position() == Cam().transform().position());
  EXPECT_TRUE(p->previewLight->transform().rotation() == Cam().transform().rotation());
  EXPECT_EQ(engine::RenderTexture::Active(), Cam().targetTexture);
  p->CleanRender(true);

  // A pivot at the box's centre still leaves the model inside the far clip.
  Entity* ball = Entity::Create("ball");
  ball->AddComponent<engine::MeshRenderer>();
  p->PreviewRender(ball, engine::RenderTexture::Create(8, 8), 30, 45);
  EXPECT_NEAR(Cam().farClipPlane, 2 * std::sqrt(3.0f), 1e-4f);
  p->CleanRender(true);

  // Without renderers the box is a point: the camera keeps its angles, nothing is NaN.
  Entity* bare = Model({1, 2, 3}, true);
  p->PreviewRender(bare, engine::RenderTexture::Create(8, 8), 10, 20);
  EXPECT_TRUE(Cam().transform().rotation() == Quaternion::Euler(10, 20, 0));
  EXPECT_TRUE(Cam().transform().position() == Vector3(1, 2, 3));
  EXPECT_TRUE(Cam().transform().position().IsFinite());
  EXPECT_FLOAT_EQ(Cam().orthographicSize, 0.0f);
  EXPECT_FLOAT_EQ(Cam().farClipPlane, 0.01f);
  p->CleanRender(true);
  EXPECT_EQ(p->PreviewRender(nullptr, engine::RenderTexture::Create(8, 8), 0, 0), -1);
}

TEST_F(ModelPreviewer, DynamicPreviewsRenderAtMostOncePerFrameUnderOneKey) {
  Entity* chef = Model();
  auto live = p->AddDynamicPreview("row", chef, true, 64, 32);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->RenderTex->width(), 64);
  EXPECT_FLOAT_EQ(live->CameraAngleX, 30.0f);
  EXPECT_FLOAT_EQ(live->CameraAngleY, 45.0f);
  EXPECT_EQ(p->AddDynamicPreview("row", Model(), false, 8, 8, 2.0f, 1, 2), live);  // unchanged
  EXPECT_EQ(live->Go(), chef);
  EXPECT_EQ(live->RenderTex->height(), 32);
  EXPECT_EQ(p->GetDynamicPreview("row"), live);
  EXPECT_EQ(p->AddDynamicPreview("none", nullptr, true), nullptr);

  int posts = 0;
  live->OnPostRender.Add([&](DynamicPreviewInfo& info) {
    EXPECT_EQ(&info, live.get());
    ++posts;
  });
  const int renders = Cam().renderCount();
  EXPECT_EQ(renders, 1);  // rendered at once, in frame 0
  EXPECT_EQ(live->RenderTex->picture().drawn, (std::vector<std::string>{"chef", "hat"}));
  live->Render();
  EXPECT_EQ(Cam().renderCount(), 1);
  live->ForceRender();
  EXPECT_EQ(Cam().renderCount(), 2);
  EXPECT_EQ(posts, 0);

  // Each frame renders every auto-updated preview once. Work between two frames counts
  // for the next one, so the frame after an explicit render does not render again.
  auto still = p->AddDynamicPreview("still", Model(), false);
  still->IsAutoUpdate = false;
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) {
    if (i == 2) live->Render();
    Frame();
    counts.push_back(Cam().renderCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(posts, 3);
  EXPECT_EQ(live->RenderFrame, 3);
  EXPECT_EQ(still->RenderFrame, -1);
}

TEST_F(ModelPreviewer, DisposingGivesTheModelItsRootLayerBack) {
  Entity* chef = Model();
  auto live = p->AddDynamicPreview("row", chef, true);
  EXPECT_EQ(chef->layer(), kPreview);
  EXPECT_EQ(Layer(chef, "hat"), kPreview);
  EXPECT_EQ(live->OldGoLayer(), 0);
  Frame();
  EXPECT_EQ(live->OldGoLayer(), 0);  // the first layer stays remembered
  p->RemoveDynamicPreview("row");
  EXPECT_EQ(chef->layer(), 0);
  EXPECT_EQ(Layer(chef, "hat"), 0);  // the hat had 3: it gets the root's layer
  EXPECT_EQ(p->GetDynamicPreview("row"), nullptr);
  EXPECT_TRUE(live->IsDisposed());
  EXPECT_EQ(live->RenderTex, nullptr);
  p->RemoveDynamicPreview("row");  // unknown now: nothing
  p->RemoveDynamicPreview("never");

  // Restored after every render.
  Entity* cook = Model();
  cook->setLayer(4);
  auto every = p->AddDynamicPreview("every", cook, false);
  every->IsRestoreGOLayerEveryFrame = true;
  for (int i = 0; i < 2; ++i) {
    Frame();
    EXPECT_EQ(cook->layer(), 4);
    EXPECT_EQ(Layer(cook, "hat"), 4);
    EXPECT_EQ(every->OldGoLayer(), -1);
  }
}

TEST_F(ModelPreviewer, ALayerChangedByOthersIsReportedAndADeadModelOnlyLogs) {
  Entity* chef = Model();
  auto live = p->AddDynamicPreview("row", chef, true);
  chef->setLayer(2);
  Frames(2);
  EXPECT_TRUE(Logged(Level::Error, "layer 2"));
  ExpectError("layer 2");
  EXPECT_EQ(live->OldGoLayer(), 0);

  const engine::Picture last = live->RenderTex->picture();
  engine::DestroyNow(chef);
  Frame();
  EXPECT_TRUE(Logged(Level::Info, "Go is null, key = row"));
  EXPECT_EQ(live->RenderTex->picture(), last);
  live->Go(Model());  // a new model
  Frame();
  EXPECT_EQ(live->OldGoLayer(), 0);
}

TEST_F(ModelPreviewer, UiImagesAndReadableCopiesComeOnFirstReadAndGoOnDispose) {
  Entity* chef = Model();
  auto live = p->AddDynamicPreview("row", chef, false);
  const auto& img = live->Img();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->blendMode(), ui::BlendMode::None);
  EXPECT_EQ(img->texture()->native(), live->RenderTex);
  EXPECT_EQ(live->Img(), img);
  auto copy = live->Tex2D();
  EXPECT_EQ(copy->width(), 128);
  EXPECT_EQ(live->NTex()->native(), copy);
  EXPECT_EQ(copy->picture().serial, 0u);
  Frame();
  EXPECT_EQ(copy->picture().drawn, (std::vector<std::string>{"chef", "hat"}));

  auto uiImage = img;
  auto uiTex = live->NTex();
  auto target = live->RenderTex;
  p->Clear();
  EXPECT_EQ(p->GetDynamicPreview("row"), nullptr);
  EXPECT_TRUE(target->isDestroyed());
  EXPECT_TRUE(copy->isDestroyed());
  EXPECT_TRUE(uiImage->isDisposed());
  EXPECT_TRUE(uiTex->isDisposed());
  EXPECT_EQ(live->Img(), nullptr);
}

TEST_F(ModelPreviewer, AMissingLightOrCameraIsMadeAgainAtTheNextRender) {
  engine::Entity* other = Entity::Create("otherCam");
  auto* preset = other->AddComponent<engine::Camera>();
  preset->cullingMask = engine::layers::Mask(kPreview);
  engine::DestroyNow(&p->previewLight->entity());
  p->renderCamera = engine::Ref<engine::Camera>(preset);
  ASSERT_FALSE(p->previewLight);

  EXPECT_NE(p->Preview(Model(), 16, 16), nullptr);
  EXPECT_EQ(preset->renderCount(), 1);
  ASSERT_TRUE(p->previewLight);
  EXPECT_EQ(p->previewLight->entity().name(), "PreviewLight");

  engine::DestroyNow(other);
  EXPECT_NE(p->Preview(Model(), 16, 16), nullptr);
  ASSERT_TRUE(p->renderCamera);
  EXPECT_EQ(&Cam().entity(), &p->entity());
}

}  // namespace
