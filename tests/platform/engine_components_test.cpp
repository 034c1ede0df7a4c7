#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/registry.h"
#include "platform/engine/render.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Each test gets its own packaged data folder, for built-in resources.
class EngineComponents : public test::EngineTest {
 protected:
  test::TempDir data;
  test::FixtureOptions Options() override {
    files::CreateDirectories(data.path() / "Resources");
    return {data.path(), 1};
  }
  void WriteResource(const std::string& path, const std::string& text) {
    files::WriteTextAtomic(data.path() / "Resources" / (path + ".json"), text);
  }
  Entity* Build(const char* text) {
    auto roots = BuildEntities(Json::parse(text), nullptr, scenes::ActiveScene());
    return roots.empty() ? nullptr : roots.front();
  }
  Camera* MakeCamera(bool ortho, const Vector3& at, const Vector3& euler, const char* tag = "MainCamera") {
    Entity* e = Entity::Create("cam");
    e->setTag(tag);
    e->transform().setPosition(at);
    e->transform().setEulerAngles(euler);
    auto* c = e->AddComponent<Camera>();
    c->orthographic = ortho;
    c->orthographicSize = 8;
    c->fieldOfView = 50;
    return c;
  }
};

float DistanceToRay(const Ray& r, const Vector3& p) {
  const Vector3 d = p - r.origin;
  return (d - r.direction * Vector3::Dot(d, r.direction)).Magnitude();
}

TEST_F(EngineComponents, CameraScreenGeometryRoundTrips) {
  for (bool ortho : {true, false}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera* cam = MakeCamera(ortho, {2, 20, -18}, {55, -30, 0});
    const Vector3 fwd = cam->transform().forward();
    // The screen centre looks straight ahead, from the near plane.
    const Ray centre = cam->ScreenPointToRay({360, 640});
    EXPECT_TRUE(centre.direction == fwd) << centre.direction.ToString();
    EXPECT_NEAR(Vector3::Dot(centre.origin - cam->transform().position(), fwd), cam->nearClipPlane, 1e-4f);
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(-4, 1, 3), Vector3(5, -2, 9)}) {
      const Vector3 s = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(s.z, Vector3::Dot(world - cam->transform().position(), fwd), 1e-3f) << "depth in front";
      EXPECT_LT(DistanceToRay(cam->ScreenPointToRay({s.x, s.y}), world), 1e-3f) << world.ToString();
      EXPECT_LT((cam->ScreenToWorldPoint(s) - world).Magnitude(), 1e-3f) << world.ToString();
    }
    DestroyNow(&cam->entity());
  }
  // Orthographic: the view is 2 * size high and 2 * size * aspect wide.
  Camera* flat = MakeCamera(true, {0, 10, 0}, {90, 0, 0});
  const Vector3 topRight = flat->ScreenToWorldPoint({720, 1280, 10});
  EXPECT_NEAR(topRight.x, 8 * 720.0f / 1280.0f, 1e-4f);
  EXPECT_NEAR(topRight.z, 8, 1e-4f);
  EXPECT_TRUE(flat->CameraToWorldDirection({0, 0, 1}) == -flat->transform().forward());
}

TEST_F(EngineComponents, TheMainCameraIsTheFirstActiveEnabledTaggedOne) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* other = MakeCamera(true, {}, {}, "Untagged");
  EXPECT_EQ(Camera::Main(), nullptr) << "untagged";
  Camera* off = MakeCamera(true, {}, {});
  off->setEnabled(false);
  Camera* hidden = MakeCamera(true, {}, {});
  hidden->entity().SetActive(false);
  Camera* main = MakeCamera(true, {}, {});
  Camera* second = MakeCamera(true, {}, {});
  EXPECT_EQ(Camera::Main(), main);
  Destroy(&main->entity());
  EXPECT_EQ(Camera::Main(), second) << "a camera waiting for its destroy is no longer main";
  off->setEnabled(true);
  EXPECT_EQ(Camera::Main(), off);
  (void)other;
}

TEST_F(EngineComponents, SceneDataCarriesEveryStandIn) {
  WriteResource("Sound/bgm", R"({"$type": "AudioClip", "length": 42.5})");
  Entity* e = Build(R"({"name": "Stage", "components": [
      {"type": "Camera", "orthographic": true, "orthographicSize": 12, "fieldOfView": 40,
       "nearClipPlane": 0.5, "farClipPlane": 300, "depth": 2, "cullingMask": ["Default", "UI"]},
      {"type": "Light", "lightType": "Spot", "color": [1, 0.5, 0.25], "intensity": 2, "cullingMask": 64,
       "enabled": false},
      {"type": "Animator", "bools": {"walking": true, "idling": false}},
      {"type": "AnimationPlayer", "clips": [{"name": "route1", "length": 2.5}, {"name": "route2", "length": 1}],
       "clip": "route2"},
      {"type": "ParticleSystem"},
      {"type": "AudioSource", "clip": "Sound/bgm", "loop": true, "volume": 0.5},
      {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]], "startWidth": 0.05, "endWidth": 0.1,
       "startColor": [1, 0, 0], "endColor": [0, 1, 0, 0.5], "useWorldSpace": false,
       "sortingLayerName": "UI", "sortingOrder": -1},
      {"type": "MeshRenderer", "center": [0, 1, 0], "size": [2, 2, 4]}]})");
  ASSERT_NE(e, nullptr);
  auto* cam = e->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 12);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 300);
  EXPECT_FLOAT_EQ(cam->depth, 2);
  EXPECT_EQ(cam->cullingMask, layers::Mask(layers::kDefault) | layers::Mask(layers::kUI));
  auto* light = e->GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->type, LightType::Spot);
  EXPECT_TRUE(light->color == Color(1, 0.5f, 0.25f, 1));
  EXPECT_FLOAT_EQ(light->intensity, 2);
  EXPECT_EQ(light->cullingMask, 64);
  EXPECT_FALSE(light->enabled());
  EXPECT_TRUE(e->GetComponent<Animator>()->GetBool("walking"));
  EXPECT_TRUE(e->GetComponent<Animator>()->HasParameter("idling"));
  auto* player = e->GetComponent<AnimationPlayer>();
  ASSERT_NE(player->clip(), nullptr);
  EXPECT_EQ(player->clip()->name, "route2");
  EXPECT_FLOAT_EQ(player->GetClip("route1")->length, 2.5f);
  EXPECT_NE(e->GetComponent<ParticleSystem>(), nullptr);
  auto* source = e->GetComponent<AudioSource>();
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip->name, "bgm");
  EXPECT_FLOAT_EQ(source->clip->length, 42.5f);
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  auto* line = e->GetComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_TRUE(line->GetPosition(1) == Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
  EXPECT_TRUE(line->endColor == Color(0, 1, 0, 0.5f));
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_EQ(line->sortingLayerName, "UI");
  EXPECT_EQ(line->sortingOrder, -1);
  EXPECT_TRUE(e->GetComponent<MeshRenderer>()->localBounds.size() == Vector3(2, 2, 4));
}

TEST_F(EngineComponents, BrokenStandInDataKeepsDefaultsAndSaysSo) {
  Entity* e = Build(R"({"name": "Odd", "components": [
      {"type": "Light", "lightType": "Area", "color": "red", "intensity": "bright"},
      {"type": "Camera", "fieldOfView": null, "cullingMask": {"a": 1}},
      {"type": "AudioSource", "clip": "Sound/missing"},
      {"type": "AnimationPlayer", "clips": [{"length": 2}, {"name": "ok", "length": -5}], "clip": "nope"}]})");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetComponent<Light>()->type, LightType::Directional);
  ExpectWarning("light 'Odd' has an unknown type 'Area'; kept");
  EXPECT_TRUE(e->GetComponent<Light>()->color == Color::White());
  EXPECT_FLOAT_EQ(e->GetComponent<Light>()->intensity, 1);
  EXPECT_FLOAT_EQ(e->GetComponent<Camera>()->fieldOfView, 60);
  EXPECT_EQ(e->GetComponent<Camera>()->cullingMask, layers::kAllLayers);
  EXPECT_FALSE(e->GetComponent<AudioSource>()->clip);
  ExpectWarning("audio clip 'Sound/missing' of 'Odd' not found");
  auto* player = e->GetComponent<AnimationPlayer>();
  EXPECT_EQ(player->clip(), nullptr);
  ASSERT_NE(player->GetClip("ok"), nullptr);
  EXPECT_FLOAT_EQ(player->GetClip("ok")->length, 0);
}

TEST_F(EngineComponents, AnimatorBoolsAndAnimationClipsByName) {
  Entity* e = Entity::Create("customer");
  auto* anim = e->AddComponent<Animator>();
  EXPECT_FALSE(anim->GetBool("walking"));
  EXPECT_FALSE(anim->HasParameter("walking"));
  anim->SetBool("walking", true);
  anim->SetBool("idling", false);
  EXPECT_TRUE(anim->GetBool("walking"));
  EXPECT_FALSE(anim->GetBool("idling"));
  anim->SetBool("walking", false);
  EXPECT_FALSE(anim->GetBool("walking"));

  auto* player = e->AddComponent<AnimationPlayer>();
  EXPECT_EQ(player->GetClip("route1"), nullptr);
  player->Play();
  EXPECT_FALSE(player->isPlaying()) << "no clip, nothing plays";
  player->AddClip("route1", 1.0f);
  EXPECT_FALSE(player->setClip("route9"));
  EXPECT_FALSE(player->Play("route9"));
  EXPECT_EQ(player->clip(), nullptr);
  ASSERT_TRUE(player->setClip("route1"));
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  RunFor(0.9f, 0.1f);
  EXPECT_TRUE(player->isPlaying());
  RunFor(0.2f, 0.1f);
  EXPECT_FALSE(player->isPlaying()) << "over once the clip's length has passed";
  EXPECT_TRUE(player->Play("route1"));
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->playCount(), 2);
}

// Starts the music on its first frame and plays effects on request.
class Jukebox : public Component {
  ENGINE_COMPONENT(Jukebox)
 public:
  AudioSource* music = nullptr;
  AudioSource* effects = nullptr;
  std::shared_ptr<const AudioClip> earning = std::make_shared<AudioClip>(AudioClip{"earning", 0.4f});
  void OnFirstFrame() override {
    music = entity().AddComponent<AudioSource>();
    music->clip = std::make_shared<AudioClip>(AudioClip{"bgm", 30});
    music->loop = true;
    music->Play();
    effects = entity().AddComponent<AudioSource>();
  }
};

TEST_F(EngineComponents, AudioSourcesRecordWhatTheyPlay) {
  auto* box = Entity::Create("sound")->AddComponent<Jukebox>();
  Frame();
  box->effects->PlayOneShot(box->earning);
  box->effects->PlayOneShot(box->earning);
  box->effects->PlayOneShot(nullptr);
  Frame();
  auto rec = audio::Recording();
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[0].clip, "bgm");
  EXPECT_TRUE(rec[0].loop);
  EXPECT_FALSE(rec[0].oneShot);
  EXPECT_EQ(rec[0].frame, 0);
  for (int i : {1, 2}) {
    EXPECT_EQ(rec[i].clip, "earning");
    EXPECT_TRUE(rec[i].oneShot);
    EXPECT_EQ(rec[i].frame, 1) << "both sound, overlapping";
  }
  RunFor(60);
  EXPECT_TRUE(box->music->isPlaying()) << "a loop plays on";
  EXPECT_FALSE(box->effects->isPlaying());
  box->music->Stop();
  EXPECT_FALSE(box->music->isPlaying());
  audio::ClearRecording();
  EXPECT_TRUE(audio::Recording().empty());
  EXPECT_EQ(audio::PlayCount(), 0u);
  box->music->loop = false;
  box->music->Play();
  RunFor(29.9f, 0.1f);
  EXPECT_TRUE(box->music->isPlaying());
  RunFor(0.2f, 0.1f);
  EXPECT_FALSE(box->music->isPlaying());
  EXPECT_EQ(audio::PlayCount(), 1u);
}

TEST_F(EngineComponents, TheRecordingKeepsTheNewestPlays) {
  auto* src = Entity::Create("s")->AddComponent<AudioSource>();
  for (size_t i = 0; i < audio::kMaxRecords + 5; ++i)
    src->PlayOneShot(std::make_shared<AudioClip>(AudioClip{std::to_string(i), 1}));
  auto rec = audio::Recording();
  ASSERT_EQ(rec.size(), audio::kMaxRecords);
  EXPECT_EQ(rec.front().clip, "5");
  EXPECT_EQ(audio::PlayCount(), audio::kMaxRecords + 5);
  Restart();
  EXPECT_TRUE(audio::Recording().empty()) << "the recording ends with the engine";
}

TEST_F(EngineComponents, RendererBoundsFollowTheirEntities) {
  Entity* parent = Entity::Create("root");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setLocalScale({2, 2, 2});
  Entity* e = Entity::Create("model");
  e->transform().SetParent(&parent->transform(), false);
  e->transform().setLocalEulerAngles({0, 90, 0});
  auto* mesh = e->AddComponent<MeshRenderer>();
  mesh->localBounds = Bounds({0, 1, 0}, {2, 2, 4});
  const Bounds b = mesh->bounds();
  EXPECT_TRUE(b.center == Vector3(10, 2, 0)) << b.center.ToString();
  EXPECT_TRUE(b.size() == Vector3(8, 4, 4)) << b.size().ToString();

  auto* line = e->AddComponent<LineRenderer>();
  EXPECT_TRUE(line->bounds().size() == Vector3::Zero());
  line->SetPositions({{0, 0, 0}, {1, 0, 0}});
  line->useWorldSpace = true;
  EXPECT_TRUE(line->bounds().max() == Vector3(1, 0, 0));
  line->useWorldSpace = false;
  EXPECT_TRUE(line->bounds().min() == Vector3(10, 0, -2)) << line->bounds().min().ToString();
  line->setPositionCount(3);
  line->SetPosition(2, {0, 5, 0});
  line->SetPosition(7, {9, 9, 9});
  EXPECT_TRUE(line->GetPosition(2) == Vector3(0, 5, 0));
  EXPECT_TRUE(line->GetPosition(7) == Vector3::Zero());
  line->setPositionCount(-1);
  EXPECT_EQ(line->positionCount(), 0);

  std::vector<Renderer*> all;
  parent->GetComponentsInChildren<Renderer>(all);
  EXPECT_EQ(all.size(), 2u);
}

TEST_F(EngineComponents, ParticleSystemsCountTheirPlays) {
  auto* fx = Entity::Create("coin")->AddComponent<ParticleSystem>();
  EXPECT_FALSE(fx->isPlaying());
  fx->Play();
  fx->Play();
  EXPECT_TRUE(fx->isPlaying());
  fx->Stop();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->playCount(), 2);
}

}  // namespace
