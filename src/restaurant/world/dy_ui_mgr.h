#pragma once
// The world indicators: small UI panels standing in the scene above the service points
// (money pop-ups, service timers, pick-up markers, the tips button), built for the
// current restaurant from the InSceneUIData rows of its scene type, all under the root
// "dyUIRoot", which survives scene loads and goes with Reset on a restaurant switch.
// The serving agents call one operation per event.
//
// An event for a panel the scene lacks, or for a counter index beyond its points, shows
// nothing and is reported once per panel until the next Init; the caller's sale, queue
// and routine carry on.
#include <set>
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/math.h"
#include "restaurant/core/game_enums.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class EarnMoneyUI;
class PickUI;
class DeptTimerUI;

class DyUIMGR : public engine::Component {
  ENGINE_COMPONENT(DyUIMGR)

 public:
  static constexpr const char* kRootName = "dyUIRoot";
  // World units of one UI unit.
  static constexpr float kPanelScale = 0.05f;

  // A restaurant's end resets it (the logic object stays).
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Indicators;

  static DyUIMGR* Instance();

  engine::Ref<engine::Entity> root;
  engine::Ref<EarnMoneyUI> tipsEarning;
  engine::Ref<EarnMoneyUI> payEarning;
  std::vector<engine::Ref<EarnMoneyUI>> cashierEarnings;  // by pos_cashier
  engine::Ref<DeptTimerUI> orderDeptTimer;
  engine::Ref<DeptTimerUI> payDeptTimer;
  std::vector<engine::Ref<DeptTimerUI>> sortingDeptTimer;  // by pos_sorting
  std::vector<engine::Ref<DeptTimerUI>> cashierDeptTimer;  // by pos_cashier
  engine::Ref<engine::Entity> tips;
  engine::Ref<PickUI> pickUpDine;
  engine::Ref<PickUI> pickUpDrive;

  // Builds the root and every panel of the current restaurant. A second Init without a
  // Reset rebuilds (with a warning).
  void Init();
  // Destroys the root with every panel.
  void Reset();
  // A panel object named `path` at `pos` under the root, showing the package component
  // `path`, 0.05 world units per UI unit, facing the camera's view direction; its
  // behaviour by `type` (none for IS_NONE or an unknown type).
  engine::Entity* CreateInSceneUI(const std::string& path, const engine::Vector3& pos, InSceneUIType type,
                                  bool opaque);

  // The pop-up of a sale: DT_PAY at the pay window, DT_CASHIER at counter `index`.
  void EarnMoney(DeptType type, double v, int index);
  void EarnMoneyTips(double v);
  // A service countdown of v seconds: DT_ORDER, DT_PAY, DT_SORTING `index`, DT_CASHIER
  // `index`.
  void DeptTimer(DeptType type, float v, int index);
  // IS_PICKUP_DRIVETHRU or IS_PICKUP_DINNING.
  void PickUp(InSceneUIType type);

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  template <class T>
  T* Resolve(const engine::Ref<T>& panel, const char* what);
  template <class T>
  T* ResolveAt(const std::vector<engine::Ref<T>>& panels, int index, const char* what);
  void AddBehaviour(engine::Entity& panel, InSceneUIType type);
  std::set<std::string> reported_;
};

}  // namespace Tovu::Restaurant
