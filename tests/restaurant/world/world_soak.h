#pragma once
// The world soaks share one fixture (one test suite needs one fixture class): the
// restaurant of test::WorldFixture, with the whole traffic on top for the long run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "platform/engine/engine.h"
#include "restaurant/world/bus_control.h"
#include "restaurant/world/bus_data_mgr.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/vic_control.h"
#include "support/world_fixture.h"

namespace worldsoak {

namespace R = Tovu::Restaurant;
using engine::Vector3;

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kMinutes = 30;
// Longest an agent may stand without moving before it counts as stuck. Customers, the
// drive-through and the bus wait for a service or the one ahead; the honest waits of a
// busy restaurant stay well below. A parking car waits for a whole guest's visit (its
// driver's, or those of the cars ahead of it for a stall), so it gets longer; a parked
// car must always have its driver in the scene.
inline constexpr float kStuckSeconds = 300;
inline constexpr float kParkingStuckSeconds = 900;

class WorldSoak : public test::WorldFixture {
 protected:
  // Ten game minutes of walking customers only, from stalls, the underground and the bus.
  void Soak(const char* restaurant);

  // The logic object's car spawners and stall allocation on, as the first screens start
  // them.
  void StartTraffic() {
    drive = R::DriveVicDataMGR::Instance();
    park = R::ParkVicDataMGR::Instance();
    buses = R::BusDataMGR::Instance();
    ASSERT_TRUE(drive && park && buses);
    drive->StartAutoGenerate();
    park->StartAutoGenerate();
    park->StartChiosePark();
  }

  // Records, once a second, every agent's position and when it last moved.
  void Sample() {
    const float now = engine::time::Now();
    auto watch = [&](const std::string& key, const Vector3& p, float limit = kStuckSeconds) {
      ASSERT_TRUE(p.IsFinite()) << key << " at " << now;
      auto [it, fresh] = agents_.try_emplace(key, Seen{p, now});
      if (!fresh && Vector3::Distance(it->second.pos, p) > 1e-3f) it->second = {p, now};
      longestStand = std::max(longestStand, now - it->second.since);
      if (now - it->second.since > limit && reported_.insert(key).second)
        ADD_FAILURE() << key << " stands still since " << it->second.since << " " << Describe(key);
    };
    std::set<std::string> live;
    for (const auto* c : Customers()) {
      watch(c->id, c->transform().position());
      live.insert(c->id);
      if (c->id.rfind("cutomer_bus_", 0) == 0) busPassengers.insert(c->id);
    }
    std::set<std::string> drivers;
    for (const auto* c : Customers()) drivers.insert(c->vicID);
    for (auto* list : {&drive->controls, &park->controls})
      for (const auto& ref : *list)
        if (const R::VicControl* car = ref.getLive()) {
          const bool parking = car->vicType == R::VicType::PARK;
          const bool parked = parking && car->parkState == R::OccupyState::OCCUPYIED && !car->move;
          if (parked && !drivers.count(car->id) && reported_.insert(car->id + " driver").second)
            ADD_FAILURE() << car->id << " is parked and nobody will come back to it";
          if (!parked) watch(car->id, car->transform().position(), parking ? kParkingStuckSeconds : kStuckSeconds);
          live.insert(car->id);
          ASSERT_GE(car->curNodeIndex, 0);
          ASSERT_LT(car->curNodeIndex, static_cast<int>(car->curPathnodeList.size())) << car->id;
        }
    for (const auto& ref : buses->controls)
      if (const R::BusControl* bus = ref.getLive()) {
        watch("bus_" + std::to_string(bus->id), bus->transform().position());
        live.insert("bus_" + std::to_string(bus->id));
      }
    std::erase_if(agents_, [&](const auto& kv) { return !live.count(kv.first); });
    maxAgents = std::max(maxAgents, live.size());
    maxEntities = std::max(maxEntities, engine::Engine::EntityCount());
  }

  // What an agent is doing, for a failure message.
  std::string Describe(const std::string& key) const {
    char buf[256] = "";
    for (const auto* c : Customers())
      if (c->id == key)
        std::snprintf(buf, sizeof buf, "node %d/%zu type %d move %d block %d states %d %d %d %d vic %s", c->curNodeIndex,
                      c->curPathnodeList.size(), static_cast<int>(c->CurrentNode()->nodeType), c->move, c->block,
                      static_cast<int>(c->cashierState), static_cast<int>(c->sortingState),
                      static_cast<int>(c->dinningQueueState), static_cast<int>(c->dinningState), c->vicID.c_str());
    for (auto* list : {&drive->controls, &park->controls})
      for (const auto& ref : *list)
        if (const R::VicControl* car = ref.get(); car && car->id == key)
          std::snprintf(buf, sizeof buf, "node %d/%zu type %d move %d block %d park %d stall %d", car->curNodeIndex,
                        car->curPathnodeList.size(), static_cast<int>(car->CurrentNode()->nodeType), car->move,
                        car->block, static_cast<int>(car->parkState), car->stallIndex);
    return buf;
  }

  R::DriveVicDataMGR* drive = nullptr;
  R::ParkVicDataMGR* park = nullptr;
  R::BusDataMGR* buses = nullptr;
  std::set<std::string> busPassengers;
  size_t maxAgents = 0;
  size_t maxEntities = 0;
  float longestStand = 0;

 private:
  struct Seen {
    Vector3 pos;
    float since;
  };
  std::map<std::string, Seen> agents_;
  std::set<std::string> reported_;
};

}  // namespace worldsoak
