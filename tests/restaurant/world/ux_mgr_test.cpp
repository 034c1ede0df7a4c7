#include "restaurant/world/ux_mgr.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "driver/ui_driver.h"
#include "platform/engine/gesture.h"
#include "platform/engine/log.h"
#include "presentation_fixture.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/screens/dept_ui.h"
#include "restaurant/screens/machine_ui.h"
#include "restaurant/screens/screens.h"
#include "restaurant/world/camera_mgr.h"
#include "restaurant/world/dy_model_mgr.h"

namespace {

using namespace engine;
using Tovu::Restaurant::DeptType;
using Tovu::Restaurant::UIMGR;
using Tovu::Restaurant::UIMode;
using Tap = Tovu::Restaurant::UxMGR;

constexpr float kDt = 1.0f / 60.0f;
const Vector2 kCentre{360, 640};

// A screen below the one a tap opens, recording whether it was hidden.
struct Below : Tovu::Restaurant::BaseUI {
  bool hidden = false;
  Below() { name = "MainUI"; }
  void Hide() override { hidden = true; }
};

// Minimal chain, restaurant R1: M1 (toggle "Toggle_M1") unlocked, M2 ("Toggle_M2") to
// unlock; departments "Toggle_Order" ... "Toggle_Staffs".
class UxMGR : public hmtest::PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    Tovu::Restaurant::RegisterScreens();
    // The effects the machine and department screens place.
    auto& models = Tovu::Restaurant::DyModelMGR::Instance();
    for (const char* id : {"Fx_ClickButton", "Fx_Improve"})
      models.fxs[id] = Template::FromJson(id, Json::parse(R"({"name": "fx", "components": [{"type": "ParticleSystem"}]})"));
    // The department screen asks the world for its free places, whose path networks this
    // fixture leaves out.
    for (const char* line : {"loadText: no such file", "sceninfo file not exit", "GetPathsConf: no path network"})
      AllowError(line);
    // Nor the machine screen's icon.
    AllowWarning("loader 'loader_icon': nothing at 'ui://Hollowmere/m1_big'");
  }
  void Start(bool guideFinished = true) {
    cam = MakeMainCamera();
    Entity* logic = Entity::Create("LogicNew");
    camera = logic->AddComponent<Tovu::Restaurant::CameraMGR>();
    taps = logic->AddComponent<Tap>();
    SetFirstGuideFinished(guideFinished);
    below = std::make_shared<Below>();
    UIMGR::Instance().Push(below, UIMode::NONE);
    RunFor(0.25f, kDt);  // first frame, then the 0.2 s until taps are bound
  }
  Entity* Toggle(const std::string& name, Vector3 pos) {
    Entity* e = Entity::Create(name);
    e->transform().setPosition(pos);
    return e;
  }
  Vector3 LookAt() const {
    return Tovu::Restaurant::MathUtil::GetLinePlaneCrossPoint(cam->transform().forward(), cam->transform().position(),
                                                              Vector3::Up(), Vector3::Zero());
  }
  std::shared_ptr<Tovu::Restaurant::BaseUI> Top() const {
    const auto& list = UIMGR::Instance().uilist();
    return list.empty() ? nullptr : list.back();
  }
  Camera* cam = nullptr;
  Tovu::Restaurant::CameraMGR* camera = nullptr;
  Tap* taps = nullptr;
  std::shared_ptr<Below> below;
};

TEST_F(UxMGR, ATapOnAnUnlockedMachineGlidesTheCameraThereAndOpensItsScreen) {
  Start();
  Entity* grill = Toggle("Toggle_M1", {5, 0, 5});
  ASSERT_TRUE(gestures::Tap(kCentre, grill));
  auto screen = std::dynamic_pointer_cast<Tovu::Restaurant::MachineUI>(Top());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->name, "MachineUI");
  EXPECT_EQ(screen->ID, "M1");
  EXPECT_TRUE(below->hidden) << "pushed with HIDE";
  RunFor(0.25f, kDt);
  EXPECT_NE(LookAt(), Vector3(5, 0, 5)) << "eased, not a jump";
  RunFor(0.3f, kDt);
  EXPECT_EQ(LookAt(), Vector3(5, 0, 5));
}

TEST_F(UxMGR, ATapOnADepartmentLogsItsTypeGlidesAndOpensItsScreen) {
  Start();
  Entity* dining = Toggle("Toggle_Dining", {-4, 0, 6});
  ASSERT_TRUE(gestures::Tap(kCentre, dining));
  auto screen = std::dynamic_pointer_cast<Tovu::Restaurant::DeptUI>(Top());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->name, "DeptUI");
  EXPECT_EQ(screen->deptType, DeptType::DT_DINING);
  EXPECT_TRUE(below->hidden);
  EXPECT_TRUE(Logged(log::Level::Info, "tap dept DT_DINING"));
  RunFor(0.55f, kDt);
  EXPECT_EQ(LookAt(), Vector3(-4, 0, 6));
}

TEST_F(UxMGR, AMachineThatIsNotUnlockedOpensOnlyADepartmentOfTheSameName) {
  SetCell("DeptData", "toggle_name", "Toggle_Pay;Toggle_M3", 1);
  Start();
  struct Case {
    const char* toggle;
    bool opens;
    DeptType dept;
  } cases[] = {{"Toggle_M2", false, DeptType::DT_NONE},  // to unlock
               {"Toggle_M3", true, DeptType::DT_PAY},    // not in R1, but a department lists it
               {"Fence", false, DeptType::DT_NONE}};     // neither
  for (const auto& c : cases) {
    Entity* e = Toggle(c.toggle, {1, 0, 1});
    const size_t before = UIMGR::Instance().uilist().size();
    gestures::Tap(kCentre, e);
    EXPECT_EQ(UIMGR::Instance().uilist().size(), before + c.opens) << c.toggle;
    if (c.opens) {
      EXPECT_EQ(std::dynamic_pointer_cast<Tovu::Restaurant::DeptUI>(Top())->deptType, c.dept);
    }
  }
  EXPECT_TRUE(Logged(log::Level::Info, "TryGetTypeByToggle failed: Fence"));
}

TEST_F(UxMGR, TapsAtTheScreenEdgeOverTheUIOrOnNothingAreIgnored) {
  Start();
  Entity* grill = Toggle("Toggle_M1", {5, 0, 5});
  const Vector2 positions[] = {{0, 640}, {360, 0}, {0, 0}};  // fraction 0 on an axis
  for (const Vector2& p : positions) gestures::Tap(p, grill);
  gestures::Tap(kCentre, nullptr);  // picked nothing
  for (float f : {1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    gestures::Gesture g;
    g.screenFraction = {f, 0.5f};
    g.picked = grill;
    taps->OnTap(g);
  }
  auto cover = TouchOnUI();
  gestures::Tap(kCentre, grill);  // on a button, with the machine below it
  EXPECT_EQ(UIMGR::Instance().uilist().size(), 1u);
  EXPECT_FALSE(below->hidden);
}

// The test driver's world tap: a finger where the object shows, which a UI element over
// that spot takes instead.
TEST_F(UxMGR, TheDriversWorldTapReachesTheObjectUnlessTheUIIsOverIt) {
  Start();
  Toggle("Toggle_M1", {5, 0, 5});
  auto cover = std::make_shared<ui::Component>();
  cover->MakeFullScreen();
  cover->setOpaque(true);
  ui::Root::Instance().AddChild(cover);
  EXPECT_TRUE(test::UIDriver::TapWorld("Toggle_M1"));
  EXPECT_EQ(UIMGR::Instance().uilist().size(), 1u) << "the finger was on the cover";
  cover->Dispose();
  EXPECT_TRUE(test::UIDriver::TapWorld("Toggle_M1"));
  ASSERT_TRUE(std::dynamic_pointer_cast<Tovu::Restaurant::MachineUI>(Top()));
  ExpectError("cannot tap 'Nowhere'");
  EXPECT_FALSE(test::UIDriver::TapWorld("Nowhere"));
}

TEST_F(UxMGR, DuringTheFirstGuideOnlyTheStepsObjectMayBeTapped) {
  Start(false);
  Entity* grill = Toggle("Toggle_M1", {5, 0, 5});
  Entity* dining = Toggle("Toggle_Dining", {-4, 0, 6});
  auto& guide = Tovu::Restaurant::GuideDataMGR::Instance();
  gestures::Tap(kCentre, grill);  // no step running: nothing may be tapped
  Tovu::Restaurant::GuideConf step;
  step.enableToggle = "Toggle_Dining";
  guide.firstData->confs = {step};
  guide.firstData->stepIndex = 0;
  guide.curData = guide.firstData.get();
  gestures::Tap(kCentre, grill);
  EXPECT_EQ(UIMGR::Instance().uilist().size(), 1u);
  gestures::Tap(kCentre, dining);
  ASSERT_TRUE(std::dynamic_pointer_cast<Tovu::Restaurant::DeptUI>(Top()));
}

TEST_F(UxMGR, TapsAreAnsweredFromAFifthOfASecondAfterTheFirstFrameUntilTheComponentGoes) {
  MakeMainCamera();
  SetFirstGuideFinished(true);
  Tap* t = Entity::Create("LogicNew")->AddComponent<Tap>();
  Entity* grill = Toggle("Toggle_M1", {5, 0, 5});
  EXPECT_EQ(Tap::Instance(), t);
  Frame(kDt);
  RunFor(0.15f, kDt);
  gestures::Tap(kCentre, grill);
  EXPECT_TRUE(UIMGR::Instance().uilist().empty()) << "not bound yet";
  RunFor(0.1f, kDt);
  gestures::Tap(kCentre, grill);
  EXPECT_EQ(UIMGR::Instance().uilist().size(), 1u);
  UIMGR::Instance().Clear();
  Destroy(&t->entity());
  Frame(kDt);
  EXPECT_EQ(Tap::Instance(), nullptr);
  gestures::Tap(kCentre, grill);
  EXPECT_TRUE(UIMGR::Instance().uilist().empty()) << "unbound";
}

}  // namespace
