#include "services/sound_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using Sound = Tovu::SoundMGR;

// The built-in clips, copied into a data folder of the test's own.
class SoundMGR : public test::EngineTest {
 protected:
  test::FixtureOptions Options() override {
    std::filesystem::create_directories(clipsDir());
    std::filesystem::copy(test::SourcePath() / "data" / "Resources" / "Sound", clipsDir(),
                          std::filesystem::copy_options::recursive);
    test::FixtureOptions o;
    o.dataPath = data_.path();
    return o;
  }
  std::filesystem::path clipsDir() const { return data_.path() / "Resources" / "Sound"; }
  Sound* Make() { return Entity::Create("LogicNew")->AddComponent<Sound>(); }
  static int Count(const std::string& clip, bool oneShot) {
    int n = 0;
    for (const auto& r : audio::Recording()) n += r.clip == clip && r.oneShot == oneShot;
    return n;
  }
  static AudioSource* Music(const Sound& s) {
    for (const auto& c : s.entity().components())
      if (auto* a = dynamic_cast<AudioSource*>(c.get()); a && a->loop) return a;
    return nullptr;
  }

  test::TempDir data_;
};

TEST_F(SoundMGR, MusicLoopsFromTheFirstFrameWithoutAnyRequest) {
  Sound* s = Make();
  EXPECT_EQ(Sound::Instance(), s) << "the instance is set on creation";
  EXPECT_TRUE(audio::Recording().empty()) << "nothing plays before the first frame";
  Frame();
  ASSERT_EQ(Count("bgm", false), 1);
  EXPECT_TRUE(audio::Recording().front().loop);
  AudioSource* music = Music(*s);
  ASSERT_NE(music, nullptr);
  RunFor(300.0f, 0.5f);  // far beyond the clip's length
  EXPECT_TRUE(music->isPlaying()) << "repeats without a gap";
  EXPECT_EQ(Count("bgm", false), 1) << "never restarted";
}

TEST_F(SoundMGR, OneShotsOverlapAndNeverCutOffTheMusic) {
  Sound* s = Make();
  Frame();
  Sound::PlayEarning();
  Sound::PlayEarning();
  Sound::PlayUpGrade();
  EXPECT_EQ(Count("earning", true), 2) << "two requests in one frame both sound";
  EXPECT_EQ(Count("upGrade", true), 1);
  for (int i = 0; i < 120; ++i) {  // ten a second for twelve seconds
    Sound::PlayEarning();
    if (i % 2) Sound::PlayUpGrade();
    Frames(6);
  }
  EXPECT_EQ(Count("earning", true), 122);
  EXPECT_EQ(Count("upGrade", true), 61);
  EXPECT_TRUE(Music(*s)->isPlaying());
  EXPECT_EQ(Count("bgm", false), 1);
}

TEST_F(SoundMGR, RequestsWithoutALiveComponentDoNothing) {
  Sound::PlayEarning();  // no component at all
  Sound* s = Make();
  Sound::PlayUpGrade();  // before its first frame
  EXPECT_TRUE(audio::Recording().empty());
  Frame();
  Destroy(&s->entity());
  EXPECT_EQ(Sound::Instance(), nullptr) << "gone from the destroy request on";
  Sound::PlayEarning();
  Frame();
  Sound::PlayEarning();
  EXPECT_EQ(Count("earning", true), 0);
  EXPECT_EQ(Count("bgm", false), 1);
}

TEST_F(SoundMGR, MissingClipsAreReportedAndPlayNothing) {
  std::filesystem::remove_all(clipsDir());
  Make();
  Frame();
  for (const char* clip : {"bgm", "earning", "upGrade"}) ExpectWarning(std::string("SoundMGR: no clip Sound/") + clip);
  Sound::PlayEarning();
  Frame();
  EXPECT_EQ(audio::PlayCount(), 0u);
}

}  // namespace
