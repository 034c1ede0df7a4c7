#pragma once
// The staff models of the restaurant (packers and cashiers), each carrying an
// EmployeeControl; the packing dispatch finds free packers here and the departments
// play the staff's particle effects through it.
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "restaurant/core/game_enums.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class EmployeeControl : public engine::Component {
  ENGINE_COMPONENT(EmployeeControl)
 public:
  // Every particle system of the model's first child and its descendants, taken on the
  // first frame.
  std::vector<engine::Ref<engine::ParticleSystem>> psList;
  DeptType deptType = DeptType::DT_SORTING;  // DT_SORTING (packer) or DT_CASHIER
  int index = 0;                             // packing station or counter number
  bool isWorking = false;                    // a packer packing an order

  void PlayParticle();
  void OnFirstFrame() override;
};

class EmployeeMGR {
 public:
  static constexpr Lifetime kLifetime = Lifetime::Restaurant;
  // The staff of one restaurant.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Staff;
  static EmployeeMGR& Instance();

  std::vector<engine::Ref<EmployeeControl>> controls;  // creation order

  // Places staff member `index` of the department and keeps its behaviour.
  void GenerateEmployee(DeptType type, int index);
  // Plays the effects of every staff member of that department, in list order.
  void PlayFx(DeptType type);
  // Forgets the staff (their models go with the model root).
  void Reset() { controls.clear(); }

  // The first staff member of the department that is not working / with that index.
  EmployeeControl* FirstIdle(DeptType type) const;
  EmployeeControl* Find(DeptType type, int index) const;

 private:
  friend class Instances;
  EmployeeMGR() = default;
};

}  // namespace Tovu::Restaurant
