#pragma once
// A fresh engine (EngineTest) whose layers are wired as the game's start-up wires them
// (WireLayers), for tests that build parts of the restaurant without the launcher; each
// Restart is a new run, wired again.
#include "restaurant/flow/layer_wiring.h"
#include "support/engine_fixture.h"

namespace test {

class WiredTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Tovu::Restaurant::WireLayers();
  }
  void Restart() {
    EngineTest::Restart();
    Tovu::Restaurant::WireLayers();
  }
};

}  // namespace test
