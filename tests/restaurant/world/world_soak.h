#pragma once
// The fixture of the WorldSoak suite, shared by its test files (a suite has one fixture
// class): world_soak_test.cpp soaks the walking customers, world_soak_full_test.cpp the
// whole world with its cars, buses and indicators.
#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "platform/engine/math.h"
#include "support/world_fixture.h"

namespace Tovu::Restaurant {
class BusDataMGR;
class DriveVicDataMGR;
class ParkVicDataMGR;
}  // namespace Tovu::Restaurant

namespace worldsoak {

class WorldSoak : public test::WorldFixture {
 protected:
  // Ten game minutes of customers in one restaurant.
  void Soak(const char* restaurant);

  // The car spawners, the bus manager and the indicators on the logic object, all on.
  void StartTraffic();
  // Records every agent's position and when it last moved; fails a stuck or lost one.
  void Sample();
  // What an agent is doing, for a failure message.
  std::string Describe(const std::string& key) const;

  Tovu::Restaurant::DriveVicDataMGR* drive = nullptr;
  Tovu::Restaurant::ParkVicDataMGR* park = nullptr;
  Tovu::Restaurant::BusDataMGR* buses = nullptr;
  std::set<std::string> busPassengers;
  size_t maxAgents = 0;
  size_t maxEntities = 0;
  float longestStand = 0;

 private:
  struct Seen {
    engine::Vector3 pos;
    float since = 0;
  };
  std::map<std::string, Seen> agents_;
  std::set<std::string> reported_;
};

}  // namespace worldsoak
