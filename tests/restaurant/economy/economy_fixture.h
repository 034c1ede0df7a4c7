#pragma once
// The minimal chain (tests/fixtures/minimal_chain) on a fresh engine with the game event
// bus up, a fake local clock, no world and a recorder of the economy's events. Saves are
// written into the persistent folder before the first manager reads them.
//
// The chain's figures at a fresh start: R1 with one cashier (factor 0.5) and 6 cars a
// minute; staff 6 services a minute, 4 lots, 4 seats; M1 sells for 20; so 10.8 orders
// and 216 dollars a minute.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/obj.h"
#include "platform/engine/engine.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/local_clock.h"
#include "restaurant/core/save_info.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "support/wired_test.h"

namespace econtest {

namespace R = Tovu::Restaurant;

// Money compares to hand-computed values with a relative tolerance: 115 is really
// 114.99999761581421 because the curve's base is stored as a 32-bit float.
inline ::testing::AssertionResult Near(double actual, double expected, double rel = 1e-6) {
  const double tol = std::max(1e-9, std::abs(expected) * rel);
  if (std::abs(actual - expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}

class BusLog {
 public:
  struct Event {
    std::string name;
    std::vector<Tovu::Obj> args;
  };
  void Listen(std::initializer_list<const char*> names) {
    auto* bus = R::EventManager::Instance();
    for (const char* n : names) {
      std::string name = n;
      bus->RegisterEvent(n, owner_, R::EventHandler([this, name](const std::vector<Tovu::Obj>* a) {
                           events.push_back({name, a ? *a : std::vector<Tovu::Obj>{}});
                         }));
    }
  }
  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (const auto& e : events) n += e.name == name;
    return n;
  }
  // The arguments of every event of that name, each read as T.
  template <class T>
  std::vector<T> Args(const std::string& name) const {
    std::vector<T> out;
    for (const auto& e : events)
      if (e.name == name && !e.args.empty()) out.push_back(e.args[0].As<T>());
    return out;
  }
  std::vector<Event> events;

 private:
  R::EventOwner owner_;
};

class EconomyTest : public test::WiredTest {
 protected:
  test::FixtureOptions Options() override {
    test::FixtureOptions o;
    o.dataPath = test::FixturesPath() / "minimal_chain";
    if (WithGameResources()) {
      // The minimal chain's tables with the game's built-in resources (its UI package).
      namespace fs = std::filesystem;
      fs::create_directories(data_.path() / "GameData");
      for (const auto& e : fs::directory_iterator(o.dataPath / "GameData"))
        fs::copy_file(e.path(), data_.path() / "GameData" / e.path().filename());
      fs::copy(test::SourcePath() / "data" / "Resources", data_.path() / "Resources", fs::copy_options::recursive);
      o.dataPath = data_.path();
    }
    return o;
  }
  virtual bool WithGameResources() const { return false; }

  void SetUp() override {
    WiredTest::SetUp();
    StartGame();
  }
  // A second run of the game on the same persistent folder, clock and bus as before.
  void RestartGame() {
    Restart();
    StartGame();
  }

  // The fake local clock.
  void Advance(int64_t seconds) { now_ = R::LocalClock::AddSeconds(now_, seconds); }
  R::LocalDateTime now_{2026, 3, 1, 12, 0, 0, 0};

  // A save of a finished tutorial at the table defaults, taken now.
  R::SceneSaveInfo StartSave() const {
    R::SceneSaveInfo s;
    s.version = engine::app::Version();
    s.restarantID = "R1";
    s.firstGuideFinished = true;
    s.data.dollar = "100";
    s.offlineTimer = {now_.year, now_.month, now_.day, now_.hour, now_.minute, now_.second};
    s.machineInfos = R::DefaultMachineInfos();
    s.deptInfos = R::DefaultDeptInfos();
    for (const char* id : {"I_M1", "I_STAFF", "I_MULTI", "I_TIPS", "I_VIP"}) s.improveInfos.infos.push_back({id, 0});
    return s;
  }
  // Written where the save manager reads it on first use.
  void WriteSave(const R::SceneSaveInfo& s) {
    const auto file = persistentPath() / ("brackenfold" + engine::app::Version() + ".json");
    std::ofstream(file, std::ios::binary) << s.ToJson();
  }
  void SetDollars(double v) { R::DataMGR::Instance().dollar = v; }
  void FinishFirstGuide() {
    auto& guides = R::GuideDataMGR::Instance();
    guides.firstData = std::make_unique<R::GuideData>();
    guides.firstData->finished = true;
  }

  BusLog bus;

 private:
  test::TempDir data_;
  void StartGame() {
    // No world is built here: the economy's questions to it get what the game does
    // without one, unless a test installs its own.
    R::EventManager::Instance()->Initialize();
    R::LocalClock::SetForTests([this] { return now_; });
    bus.events.clear();
    bus.Listen({R::MESSAGE_ID::GUIDE_ACTION, R::MESSAGE_ID::REFRESH_RATING, R::MESSAGE_ID::REFRESH_SLIDEAD_LIST,
                R::MESSAGE_ID::FX_ACTION});
  }
};

// Tips of exactly 30 s of profit, with the game's UI package at hand for the tips panel.
class TipsTest : public EconomyTest {
 protected:
  bool WithGameResources() const override { return true; }
  void SetUp() override {
    EconomyTest::SetUp();
    auto& g = R::GlobalDataConf::Instance();
    g.tips_reward_min = 30;
    g.tips_reward_max = 31;
  }
  double Dollars() const { return R::DataMGR::Instance().dollar; }
};

}  // namespace econtest
