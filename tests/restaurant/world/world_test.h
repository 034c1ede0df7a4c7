#pragma once
// Tests of the world on the minimal chain's tables and a path network the test writes,
// with the economy's answers (lots, seats, service times) set by the test.
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/guide_message.h"
#include "restaurant/core/table_fixture.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/path_conf.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {
class CustomerControl;
class CustomerDataMGR;
class DyUIMGR;
}  // namespace Tovu::Restaurant

namespace worldtest {

namespace R = Tovu::Restaurant;
using R::NodeType;

inline R::NodeConf N(float x, float z, NodeType t = NodeType::NONE, bool reverse = false) {
  R::NodeConf n;
  n.pos = {x, 0, z};
  n.nodeType = t;
  n.reverse = reverse;
  return n;
}
inline R::PathConf P(std::vector<R::NodeConf> nodes) { return R::PathConf{std::move(nodes)}; }

// A network with `stalls` stalls, `seats` seats and `counters` cashier counters, every
// path long enough to walk and carrying the node types its journey needs.
R::PathsConf SmallNetwork(int stalls = 6, int seats = 4, int counters = 2);

class WorldTest : public hmtest::TableTest {
 protected:
  void SetUp() override;

  // Writes GameData/<name>.json.
  void WriteNetwork(const R::PathsConf& conf, const std::string& name = "Path_Min");
  void WriteNetworkText(const std::string& text, const std::string& name = "Path_Min");
  // Every test starts with SmallNetwork() in all three files; this takes one away.
  void RemoveNetwork(const std::string& name);

  // The economy's answers; change them before the managers ask.
  int lots = 4;
  int seats = 4;
  float serviceTime = 1.0f;
  float diningTime = 2.0f;
  int extraGuests = 0;
  int fastOrders = 0;
  int diningOrders = 0;
};

// The agents on top: a customer template with the walk flags, the customer manager on a
// logic object, and paths of the test's own that live as long as the test.
class AgentTest : public WorldTest {
 protected:
  void SetUp() override;

  // Keeps `path` for the test and returns the kept copy (its nodes' addresses are stable).
  const R::PathConf& Keep(R::PathConf path);
  // A customer spawned at the start of `path`, walking it.
  R::CustomerControl* Walker(const R::PathConf& path, bool lookAhead = false);
  engine::Vector3 Pos(const R::CustomerControl* c) const;
  // The world indicators of the minimal chain's scene on the game's UI package, on the
  // logic object.
  R::DyUIMGR* ShowIndicators();

  R::CustomerDataMGR* customers = nullptr;
  int sales = 0;
  std::vector<R::GuideMessage> guide;  // every "GUIDE_ACTION" sent, in order
  int Guided(R::GuideMessage m) const;

 private:
  std::deque<R::PathConf> kept_;
  R::EventOwner owner_;
  engine::Entity* logic_ = nullptr;
};

}  // namespace worldtest
