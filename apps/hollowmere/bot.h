#pragma once
// A player inside the runner. It looks at what a person sees (the screen stack, texts,
// which buttons are shown and pressable, the objects in the world and the guide's
// dialog, finger and arrow) and taps like one: at most one tap per look, a look every
// `lookSeconds` of game time, so transitions settle between taps.
//
//   runner::PlayerBot bot;
//   for (;;) { engine::Engine::Step(dt); bot.Tick(); }
//
// It follows the guide (the dialog's button, the object the arrow marks, the button under
// the finger); then it collects the return screen, claims finished tasks, takes offers,
// unlocks a machine or the next restaurant when the main screen's button calls for it,
// and otherwise walks the machines and departments buying upgrades it can afford twice.
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct BotReport {
  int guidesFinished = 0;
  int upgrades = 0;      // upgrade buttons pressed (machines, departments, improvements)
  int claims = 0;        // finished tasks claimed
  int offers = 0;        // pushed offers taken
  int unlocks = 0;       // machines unlocked
  int restaurantsReached = 1;
  // Game minutes from the start of the run to each milestone; none when not reached.
  std::optional<double> firstGuideMinutes, firstUnlockMinutes, secondRestaurantMinutes;
};

class PlayerBot {
 public:
  explicit PlayerBot(float lookSeconds = 0.5f);

  // Called after every frame; looks (and maybe taps) once `lookSeconds` have passed.
  void Tick();
  const BotReport& report() const { return report_; }

 private:
  void Observe();
  bool Look();
  bool FollowGuide();
  bool Collect();
  bool OnMainScreen();
  bool InUpgradeScreen(const std::string& screen);
  bool InManageScreen();
  bool InExpandScreen();
  bool InOfferDialog();
  bool TapNextObject();
  void Unlocked();

  float lookSeconds_;
  double nextLook_ = 0;
  double start_ = -1;
  BotReport report_;
  // The world objects the bot walks for upgrades, and where it is in that walk.
  size_t nextObject_ = 0;
  int pressesThisVisit_ = 0;
  std::vector<std::string> restaurantsSeen_;
};

}  // namespace runner
