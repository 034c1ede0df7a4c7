#pragma once
// The developer test harness: components that scene data may carry and nothing else
// creates, so the game plays as before unless a scene asks for them.
//   Test     exercises the table reader, the big-number text, the timers, a packaged-file
//            read and the UI package (the table read on its first frame, the rest on call);
//   TestData a money cheat: its AddDollar routine adds one sale a second for ever;
//   TestUI   does nothing;
//   TestVic  the alternative launcher: on its first frame it waits for the asset bundles,
//            brings up the server replies, the game event bus and the UI framework, then
//            adds the test scene "SampleScene_Min" from the bundles.
// The money cheat, like the settings screen's commands (TestDataMGR), runs only while the
// developer tools are on (Settings::DevToolsEnabled).

#include "platform/engine/entity.h"
#include "platform/engine/routine.h"
#include "platform/engine/timer.h"

namespace Tovu::Restaurant {

class Test : public engine::Component {
  ENGINE_COMPONENT(Test)

 public:
  // x = 58 (about 10^170) is the last magnitude the unit table reaches.
  static constexpr int kLastMagnitude = 58;

  void OnFirstFrame() override { TestCsv(); }
  void OnDestroyed() override;

  // Reads "/GameData/ControlData.csv" of the packaged data folder and drops the rows.
  void TestCsv();
  // For x = 0..kLastMagnitude: v = 9.4^(3x) · 4.2 as short text, read back and printed
  // again; an information line "<text>\t<again>" each, an error line when they differ.
  void TestNumtool();
  // A periodic timer ended in the call that starts it (so "hahha" never shows), a 2 s
  // timer that logs "Dispose", and "sdfsf" once in the first frame in which the primary
  // pointer button is released.
  void TestTimers();
  // Reads "brackenfold.json" of the packaged data folder through the packaged-file
  // loader, then logs its address, the persistent data folder and the text.
  engine::Routine LoadResourceCorotine();
  // The UI package's main screen, full screen, under a new root child "UI".
  void TestGeneratUI();
  void TestAnd() {}

 private:
  engine::Routine WatchPointerRelease();
  engine::TimerHandle disposeTimer_;
};

class TestData : public engine::Component {
  ENGINE_COMPONENT(TestData)

 public:
  // Start it with StartRoutine: adds one sale (profits boost included) to the money,
  // then waits 1 s, until the component is destroyed or the developer tools are off.
  engine::Routine AddDollar();
};

class TestUI : public engine::Component {
  ENGINE_COMPONENT(TestUI)
};

class TestVic : public engine::Component {
  ENGINE_COMPONENT(TestVic)

 public:
  static constexpr const char* kSceneName = "SampleScene_Min";

  void OnFirstFrame() override;
  engine::Routine Init();
  // Yields frame by frame until the asset-bundle manager (created here when missing)
  // reports its start-up ended.
  static engine::Routine CheckAssetBundleReady();
};

// Makes the harness's component types available to scene data.
void RegisterDevHarnessComponents();

}  // namespace Tovu::Restaurant
