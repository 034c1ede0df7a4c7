// The first guide played in the running game by the player bot, with a press of every
// element a finger might try at each of its moments: a covered one must refuse the press,
// and after any press that lands the guide's own pointers must still lead to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "support/game_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using Labels = std::vector<std::string>;

// A shown, enabled element that takes taps, on a screen of the stack.
struct Target {
  std::string label;  // "MachineUI/button_exit"
  std::shared_ptr<ui::Component> element;
  bool reachable;  // no cover over all of it
};

void Collect(const std::shared_ptr<ui::Object>& o, const std::string& label, std::vector<Target>& out) {
  auto c = std::dynamic_pointer_cast<ui::Component>(o);
  if (!c) return;
  const test::UIView self(c, label);
  if ((dynamic_cast<ui::Button*>(c.get()) || !c->onClick().isEmpty()) && self.Visible("") && self.Enabled(""))
    out.push_back({label, c, self.Reachable("")});
  for (const auto& child : c->children()) Collect(child, label + "/" + child->name(), out);
}

// Every such element now, screen by screen from the bottom of the stack.
std::vector<Target> TargetsNow() {
  std::vector<Target> out;
  for (const auto& s : R::UIMGR::Instance().uilist())
    if (s->view) Collect(s->view, s->name, out);
  return out;
}

// A moment of the guide: a step's start, or a change of what a finger can press.
struct Moment {
  int step = -2;
  Labels reachable;
  bool operator==(const Moment&) const = default;
};

Moment MomentOf(int step, const std::vector<Target>& targets) {
  Moment m{step, {}};
  for (const Target& t : targets)
    if (t.reachable) m.reachable.push_back(t.label);
  return m;
}

class GuideDataMGR : public test::GameFixture {
 protected:
  static constexpr float kWayOnSeconds = 120;  // game seconds from a press to the end

  static const R::GuideData& First() { return *R::GuideDataMGR::Instance().firstData; }
  static std::string StepName(int step) {
    return step >= 0 && step < static_cast<int>(First().confs.size()) ? First().confs[step].ID : "the end";
  }

  // A new game: the same boot on an empty save (each run writes one at the guide's end).
  bool NewGame() {
    std::filesystem::remove(SavePath());
    return Reboot();
  }

  // The bot plays the first guide. At every moment `at` (the moment's index from 0, the
  // moment, the targets) may stop the play by returning true; false when the guide ended
  // without being stopped.
  template <class F>
  bool PlayUntil(F&& at) {
    runner::PlayerBot bot;
    int index = -1;
    Moment last;
    bool stopped = false;
    StepUntil(
        [&] {
          if (First().finished) return true;
          const std::vector<Target> targets = TargetsNow();
          Moment now = MomentOf(First().stepIndex, targets);
          if (!(now == last)) {
            last = std::move(now);
            if ((stopped = at(++index, last, targets))) return true;
          }
          bot.Tick();
          return false;
        },
        60 * 600);
    return stopped;
  }

  bool FinishWithin(float seconds) {
    runner::PlayerBot bot;
    return StepUntil(
        [&] {
          bot.Tick();
          return First().finished;
        },
        static_cast<int>(seconds * 60));
  }
};

// Every moment is played to once, from a new game, for each press that lands there; a
// press that a cover refuses changes nothing, so those are tried in the first play.
TEST_F(GuideDataMGR, EveryPressAtEveryMomentOfTheFirstGuideLeavesAWayToItsEnd) {
  ASSERT_TRUE(Boot());
  std::vector<Moment> moments;
  PlayUntil([&](int, const Moment& m, const std::vector<Target>& targets) {
    moments.push_back(m);
    for (const Target& t : targets) {
      if (!t.reachable) {
        EXPECT_FALSE(test::UIView(t.element, t.label).Click("")) << StepName(m.step);
        ExpectWarning("cannot press '" + t.label + "/': it ");
      }
    }
    return false;
  });
  ASSERT_TRUE(First().finished) << "the bot alone does not finish the guide; it stands at "
                                << StepName(First().stepIndex);
  ASSERT_GT(moments.size(), First().confs.size() / 2) << "the walk saw too little of the guide";

  for (size_t m = 0; m < moments.size(); ++m)
    for (size_t i = 0; i < moments[m].reachable.size(); ++i) {
      const std::string& label = moments[m].reachable[i];
      SCOPED_TRACE(StepName(moments[m].step) + ": " + label);
      ASSERT_TRUE(NewGame());
      const bool pressed = PlayUntil([&](int index, const Moment& now, const std::vector<Target>& targets) {
        if (index < static_cast<int>(m)) return false;
        EXPECT_EQ(now, moments[m]) << "the game did not play as it did before";
        for (const Target& t : targets)
          if (t.label == label) return test::UIView(t.element, t.label).Click("");
        return false;
      });
      ASSERT_TRUE(pressed) << "the moment did not come again";
      EXPECT_TRUE(FinishWithin(kWayOnSeconds)) << "the guide stands at " << StepName(First().stepIndex);
    }
}

}  // namespace
