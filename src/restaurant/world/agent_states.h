#pragma once
// States shared by the walking agents and the cars.
namespace Tovu::Restaurant {

// Progress towards a place (counter, pick-up, dining queue, seat, parking place).
enum class OccupyState : int {
  NONE = 0,       // not there yet
  TO_SELECT = 1,  // waiting to be given a place
  SELECTED = 2,   // place given, on the way
  OCCUPYIED = 3,  // at the place
};

// Where a customer goes after eating.
enum class CustomerBackMode : int {
  NONE = 0,         // out through the exit
  BACK_PARK = 1,    // back to a surface-parked car
  BACK_UGPARK = 2,  // back to an underground-parked car
};

// The kinds of agent a collider's owner is tagged with, so a look-ahead's hit names its
// agent without a type search.
enum AgentKind : int {
  kCustomerAgent = 1,
  kCarAgent = 2,
};

}  // namespace Tovu::Restaurant
