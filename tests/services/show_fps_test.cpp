#include "services/show_fps.h"

#include <gtest/gtest.h>

#include "platform/engine/render.h"
#include "support/engine_fixture.h"

namespace {

class ShowFPS : public test::EngineTest {
 protected:
  Tovu::ShowFPS* Make(bool show) {
    engine::Entity* e = engine::Entity::Create("Fps");
    text = e->AddComponent<engine::TextElement>();
    auto* fps = e->AddComponent<Tovu::ShowFPS>();
    fps->Load(engine::Json{{"show", show}});
    return fps;
  }
  engine::TextElement* text = nullptr;
};

TEST_F(ShowFPS, ShowsTheFrameRateOnceASecondWithOneDecimal) {
  auto* fps = Make(true);
  Frames(31, 1.0f / 32);  // steps a float sums exactly
  EXPECT_EQ(text->text, "");
  Frame(1.0f / 32);
  EXPECT_EQ(text->text, "32.0");
  EXPECT_EQ(fps->frameCount, 0) << "counting starts again";
  EXPECT_EQ(fps->time, 0.0f);
  Frames(64, 1.0f / 64);
  EXPECT_EQ(text->text, "64.0");
}

TEST_F(ShowFPS, WithShowOffNothingChanges) {
  auto* fps = Make(false);
  Frames(120, 1.0f / 60);
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(fps->frameCount, 0);
  EXPECT_EQ(fps->time, 0.0f);
}

}  // namespace
