#pragma once
// Every 3D model the restaurant places at run time hangs under one root, "dyModelRoot"
// (at the origin, kept across scene loads), so a restaurant switch removes the old
// restaurant's models by destroying it (Clear). Init loads every template once: the
// placed scenery (DynModelData), cars, bus, customers, staff, one product and one
// machine template per machine row, and the effects (FxData); the templates stay for the
// run. From them it places scenery by count, machines, staff, the holders of customers,
// cars and the bus, runs the product animation along the scene's route clips, and lends
// effect copies to screens.
//
// Broken data never stops the simulation: a template that did not load is logged and
// absent (agents are then built without a model child, staff without a model), rows and
// positions beyond their lists are logged and skipped, and a product copy without its
// route clip is removed at once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"
#include "platform/engine/registry.h"
#include "platform/engine/render.h"
#include "platform/engine/timer.h"
#include "restaurant/core/game_enums.h"
#include "restaurant/core/instances.h"

namespace ui {
class Graph;
}

namespace Tovu::Restaurant {

class CustomerControl;
class EmployeeControl;
class MachineControl;

using TemplateRef = std::shared_ptr<engine::Template>;
// Where templates come from, by asset name; none for a name that cannot be loaded.
using TemplateSource = std::function<TemplateRef(const std::string& path)>;

class DyModelMGR {
 public:
  // A restaurant's end clears the models; the templates stay for the run.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Models;
  static DyModelMGR& Instance();
  // Templates come through the asset facade (ResourcesManager::Load, the source bundle
  // released at once), each kept as a copy of its own; a source set here (tests, tools)
  // replaces the facade. Cleared when the engine shuts down.
  static TemplateSource& Source();

  engine::Ref<engine::Entity> root;
  TemplateRef bus;
  std::vector<TemplateRef> cars;                // GlobalData car_models order
  std::vector<TemplateRef> customers;           // GlobalData customer_models order
  std::map<std::string, TemplateRef> machines;  // by machine ID
  // One slot per machine row, in table order; empty where the template did not load.
  std::vector<TemplateRef> products;
  std::vector<TemplateRef> employees;
  std::map<std::string, TemplateRef> dyModels;  // by DynModelData path
  std::map<std::string, TemplateRef> fxs;       // by FxData ID

  // Creates the root and loads every template (once, at the first restaurant).
  void Init();
  // Destroys the root with every model under it and makes a fresh one.
  void Clear();
  // A restaurant's end: Clear.
  void Reset() { Clear(); }

  // isAdd false: the whole set of count `num`; isAdd true: one level step to `num`.
  void LoadDyModel(ControlType type, int num, bool isAdd);
  // The model of machine `id` at its place in the current scene, with the economy's
  // MachineControl; none when the machine is not in the current restaurant's list.
  MachineControl* GenerateMachine(const std::string& id);
  // Staff member `index` of DT_SORTING or DT_CASHIER at its place; none for other types.
  EmployeeControl* GenerateEmployee(DeptType type, int index);

  // Agent holders under the root at the given pose, with their collider (layer 8) and a
  // random template copy as child, named after the copy.
  CustomerControl* CreateCustomer(const engine::Vector3& firstPos, const engine::Quaternion& rot);
  engine::Entity* CreateCarHolder(const engine::Vector3& firstPos, const engine::Quaternion& rot);
  engine::Entity* CreateBusHolder(const engine::Vector3& firstPos, const engine::Quaternion& rot);
  // The car and bus behaviours (`bcollider` set for cars).
  template <class Car>
  Car* CreateCar(const engine::Vector3& firstPos, const engine::Quaternion& rot) {
    engine::Entity* holder = CreateCarHolder(firstPos, rot);
    Car* car = holder->AddComponent<Car>();
    car->bcollider = engine::Ref<engine::BoxCollider>(holder->GetComponent<engine::BoxCollider>());
    if constexpr (requires { Car::kAgentKind; })
      if (engine::BoxCollider* col = car->bcollider.get()) col->setOwner(car, Car::kAgentKind);
    return car;
  }
  template <class Bus>
  Bus* CreateBus(const engine::Vector3& firstPos, const engine::Quaternion& rot) {
    return CreateBusHolder(firstPos, rot)->AddComponent<Bus>();
  }

  // Starts the product animation of the current restaurant (ending an earlier one): at
  // once and then every product_refresh_time seconds, one copy per unlocked machine runs
  // along its route clip and removes itself when the clip ends.
  void GenerateProductModel();
  // A copy of the effect of `type` as the content of `placeHolder`; its particle systems.
  std::vector<engine::Ref<engine::ParticleSystem>> AddFx(FxType type, ui::Graph& placeHolder);

  ~DyModelMGR();

 private:
  friend class Instances;
  DyModelMGR() = default;
  void InitRoot();
  void InitDyModels();
  void InitCars();
  void InitBus();
  void InitCustomers();
  void InitEmpolyees();
  void InitProductModels();
  void InitMachines();
  void InitFx();
  void PlaceModel(const std::string& id);
  // A holder at the pose under the root, with a copy of `model` (when there is one).
  engine::Entity* Holder(const engine::Vector3& pos, const engine::Quaternion& rot, const TemplateRef& model);
  void ProductTick(const std::vector<std::string>& machineIDs, const std::vector<std::string>& routes);

  engine::TimerHandle productTimer_;
};

}  // namespace Tovu::Restaurant
