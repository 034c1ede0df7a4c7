#pragma once
// A player inside the runner. It looks at what a person sees (the screen stack, texts,
// which buttons are shown and pressable, the objects in the world and the guide's
// dialog, finger and arrow) and taps like one: at most one tap per look, a look every
// `lookSeconds` of game time, so transitions settle between taps. Every press goes
// through the driver's hit-tested press: only what a finger could reach.
//
//   runner::PlayerBot bot;
//   for (;;) { engine::Engine::Step(dt); bot.Tick(); }
//
// It follows the guides (the dialog's button, the object the arrow marks, the button
// under the finger); then it collects the return screen (x3 with diamonds), claims
// finished tasks, taps the tips jar, takes offers, unlocks a machine or the next
// restaurant when the main screen's button calls for it, buys improvements with its
// diamonds, takes the boost when none runs, and otherwise walks the machines and
// departments buying upgrades it can afford twice.
//
// Its report is what the game did: claims are the tasks the game records claimed,
// upgrades, improvements and unlocks the managers' "LEVEL_UP" and "UNLOCKED" events.
#include <optional>
#include <string>
#include <vector>

#include "restaurant/core/event_manager.h"

namespace runner {

struct Milestone {
  std::string name;               // "first guide", "first unlock", "restaurant R2"...
  std::optional<double> minutes;  // game minutes from the start of the run; none: before this run
};

struct BotReport {
  int guidesFinished = 0;      // guides finished in this run
  int upgrades = 0;            // machine and department levels bought
  int improvements = 0;        // improvement levels bought
  int claims = 0;              // tasks claimed in this run
  int offers = 0;              // pushed offers taken
  int unlocks = 0;             // machines unlocked
  int tips = 0;                // tips jar taps that paid
  int boosts = 0;              // boosts taken on the boost screen
  int tripleCollects = 0;      // return screens collected x3
  int restaurantsReached = 1;  // the furthest restaurant's place in the chain (R3: 3)
  // Reached in order; the ones a resumed save had already reached come first, without minutes.
  std::vector<Milestone> milestones;

  // The milestone of that name; none when not reached.
  const Milestone* Find(const std::string& name) const;
};

class PlayerBot {
 public:
  explicit PlayerBot(float lookSeconds = 0.5f);
  ~PlayerBot();
  PlayerBot(const PlayerBot&) = delete;
  PlayerBot& operator=(const PlayerBot&) = delete;

  // Called after every frame; looks (and maybe taps) once `lookSeconds` have passed.
  void Tick();
  const BotReport& report() const { return report_; }

 private:
  void Listen();
  void OnLevelUp(const std::vector<Tovu::Obj>* args);
  void OnUnlocked(const std::vector<Tovu::Obj>* args);
  void Observe();
  void Reached(const std::string& milestone);
  bool Look();
  bool FollowGuide();
  bool Collect();
  bool OnMainScreen();
  bool TapTips();
  bool InUpgradeScreen(const std::string& screen);
  bool InListScreen(const char* screen, const char* list, const char* button);
  bool InBoostScreen();
  bool InOfferDialog();
  bool TapNextObject();

  float lookSeconds_;
  double nextLook_ = 0;
  double start_ = -1;
  BotReport report_;
  // What the game had done before this run, taken once the world is built.
  bool baseline_ = false;
  int guidesBefore_ = 0, claimsBefore_ = 0;
  // The world objects the bot walks for upgrades, and where it is in that walk.
  size_t nextObject_ = 0;
  int pressesThisVisit_ = 0;
  // Game time of the next visit of the improvement, boost and settings screens.
  double nextImprove_ = 0, nextBoost_ = 0;
  bool settingsSeen_ = false;
  int boostTabsTaken_ = 0;  // bits of the boost screen's tabs pressed this visit
  std::vector<std::string> restaurantsSeen_;
  Tovu::Restaurant::EventOwner owner_;
  const Tovu::Restaurant::EventManager* listeningTo_ = nullptr;
};

}  // namespace runner
