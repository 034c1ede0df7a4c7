#include "restaurant/world/dy_model_mgr.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/ui/elements.h"
#include "resources/resources_manager.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/world_tables.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "DyModel";
constexpr const char* kRootName = "dyModelRoot";

TemplateRef Load(const std::string& path) {
  if (path.empty()) return nullptr;
  if (TemplateSource& source = DyModelMGR::Source()) return source(path);
  // Our own copy: the templates stay for the run even if their bundle goes.
  const auto asset = Bundle::ResourcesManager::Load<engine::bundle::TemplateAsset>(path, true);
  return asset ? std::make_shared<engine::Template>(asset->get()) : nullptr;
}

const std::string& CurrentSceneType() { return RestarantDataMGR::Instance().GetCurrentData().conf->scene_type; }

template <class T>
const T* Entry(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

// Entry `index` of a scene's position and rotation lists; logged and at the origin when
// a list is too short.
void PlaceAt(engine::Entity& e, const std::vector<engine::Vector3>& positions,
             const std::vector<engine::Vector3>& rotations, int index, const std::string& what) {
  const engine::Vector3* p = Entry(positions, index);
  const engine::Vector3* r = Entry(rotations, index);
  if (!p || !r) engine::log::Error(what + " has no position or rotation entry " + std::to_string(index), kTag);
  e.transform().SetPositionAndRotation(p ? *p : engine::Vector3(),
                                       r ? engine::Quaternion::Euler(*r) : engine::Quaternion::Identity());
}
}  // namespace

DyModelMGR& DyModelMGR::Instance() { return Instances::Get<DyModelMGR>(); }

TemplateSource& DyModelMGR::Source() { return Instances::Get<TemplateSource>(); }

DyModelMGR::~DyModelMGR() { productTimer_.Dispose(); }

void DyModelMGR::Init() {
  if (root) {
    engine::log::Warning("DyModelMGR::Init called again; templates stay as loaded", kTag);
    return;
  }
  InitRoot();
  InitDyModels();
  InitCars();
  InitBus();
  InitCustomers();
  InitEmpolyees();
  InitProductModels();
  InitMachines();
  InitFx();
}

void DyModelMGR::InitRoot() {
  engine::Entity* r = engine::Entity::Create(kRootName);
  engine::scenes::KeepAcrossLoads(r);
  root = engine::Ref<engine::Entity>(r);
}

void DyModelMGR::Clear() {
  if (engine::Entity* r = root.getLive()) engine::Destroy(r);
  InitRoot();
}

void DyModelMGR::InitDyModels() {
  for (const auto& path : DyModelConfs::Instance().paths) {
    if (TemplateRef t = Load(path))
      dyModels[path] = std::move(t);
    else
      engine::log::Error("InitDyModels() find load model: " + path, kTag);
  }
}

void DyModelMGR::InitCars() {
  for (const auto& path : GlobalDataConf::Instance().car_models) {
    if (TemplateRef t = Load(path)) {
      t->SetRootPosition(engine::Vector3());
      cars.push_back(std::move(t));
    } else {
      engine::log::Error("InitCars() find load model: " + path, kTag);
    }
  }
}

void DyModelMGR::InitBus() {
  const std::string& path = GlobalDataConf::Instance().bus_models;
  bus = Load(path);
  if (bus)
    bus->SetRootPosition(engine::Vector3());
  else
    engine::log::Error("InitBus() find load model: " + path, kTag);
}

void DyModelMGR::InitCustomers() {
  for (const auto& path : GlobalDataConf::Instance().customer_models) {
    if (TemplateRef t = Load(path)) {
      t->SetRootLayer(engine::layers::kAgents);
      customers.push_back(std::move(t));
    } else {
      engine::log::Error("InitCustomers() find load model: " + path, kTag);
    }
  }
}

void DyModelMGR::InitEmpolyees() {
  const std::string& path = GlobalDataConf::Instance().employee_model;
  if (TemplateRef t = Load(path)) {
    engine::log::Info("InitEmpolyees:     " + path, kTag);
    employees.push_back(std::move(t));
  } else {
    engine::log::Error("InitEmpolyees() load model: " + path, kTag);
  }
}

void DyModelMGR::InitProductModels() {
  // One slot per machine row, so a template that failed does not shift later machines.
  for (const auto& m : MachineConfs::Instance().configs) {
    TemplateRef t = Load(m.product_model);
    if (t)
      engine::log::Info("InitProductModels:     " + m.product_model, kTag);
    else
      engine::log::Error("InitProductModels() load model: " + m.product_model, kTag);
    products.push_back(std::move(t));
  }
}

void DyModelMGR::InitMachines() {
  for (const auto& m : MachineConfs::Instance().configs) {
    if (TemplateRef t = Load(m.model)) {
      engine::log::Info("InitMachines:     " + m.model, kTag);
      machines[m.ID] = std::move(t);
    } else {
      engine::log::Error("InitMachines() load model: " + m.model, kTag);
    }
  }
}

void DyModelMGR::InitFx() {
  for (const auto& fx : FxConfs::Instance().confs) {
    TemplateRef t = Load(fx.path);
    if (!t) {
      engine::log::Error(" find load fx: " + fx.path, kTag);
      return;  // the effects after the first failure stay unloaded
    }
    fxs[fx.ID] = std::move(t);
  }
}

void DyModelMGR::LoadDyModel(ControlType type, int num, bool isAdd) {
  const std::string& scene = CurrentSceneType();
  const ControlConf* row = ControlConfs::Instance().Find(type, num, scene);
  if (!row) {
    engine::log::Error("can not find control :" + EnumName(type) + " " + std::to_string(num) + " " + scene, kTag);
    return;
  }
  if (!isAdd) {
    for (const auto& id : row->visible_ids) PlaceModel(id);
    return;
  }
  for (const auto& id : row->load_ids) PlaceModel(id);
  engine::Entity* r = root.getLive();
  if (!r) return;
  for (const auto& name : row->hide_ids) {
    for (engine::Transform* ch : r->transform().children())
      if (!ch->entity().isDestroying() && ch->entity().name() == name) {
        engine::Destroy(&ch->entity());
        break;
      }
  }
}

void DyModelMGR::PlaceModel(const std::string& id) {
  const DyModelConf* row = DyModelConfs::Instance().Find(id);
  if (!row) {
    engine::log::Error("LoadDyModel: no DynModelData row " + id, kTag);
    return;
  }
  const auto it = dyModels.find(row->path);
  engine::Entity* r = root.getLive();
  if (it == dyModels.end() || !r) {
    engine::log::Error("LoadDyModel: no template " + row->path + " for " + id, kTag);
    return;
  }
  engine::Entity* copy = it->second->Instantiate(&r->transform());
  if (!copy) return;
  copy->setName(id);
  copy->transform().SetPositionAndRotation(row->local_pos, engine::Quaternion::Euler(row->local_euler));
  copy->transform().setLocalScale(row->local_scale);
}

MachineControl* DyModelMGR::GenerateMachine(const std::string& id) {
  const auto& list = RestarantDataMGR::Instance().GetCurrentData().conf->machineIDs;
  const auto pos = std::find(list.begin(), list.end(), id);
  if (pos == list.end()) {
    engine::log::Error("  machine pos " + id, kTag);
    return nullptr;
  }
  const auto t = machines.find(id);
  engine::Entity* r = root.getLive();
  if (t == machines.end() || !r) {
    engine::log::Error("GenerateMachine: no template for " + id, kTag);
    return nullptr;
  }
  engine::Entity* copy = t->second->Instantiate(&r->transform());
  if (!copy) return nullptr;
  MachineControl* control = WorldAsksEconomy().addMachineControl(*copy, id);
  const int i = static_cast<int>(pos - list.begin());
  if (const SceneConf* scene = SceneConfs::Instance().Find(CurrentSceneType()))
    PlaceAt(*copy, scene->machine_pos, scene->machine_rotation, i, "machine " + id);
  return control;
}

EmployeeControl* DyModelMGR::GenerateEmployee(DeptType type, int index) {
  if (type != DeptType::DT_SORTING && type != DeptType::DT_CASHIER) {
    engine::log::Error("GenerateEmployee " + EnumName(type), kTag);
    return nullptr;
  }
  engine::Entity* r = root.getLive();
  if (!r) return nullptr;
  engine::Entity* model = nullptr;
  if (!employees.empty() && employees.front()) model = employees.front()->Instantiate(&r->transform());
  if (!model) {
    // Without a model the staff member still works, so orders are still packed.
    engine::log::Error("GenerateEmployee: no staff model for " + EnumName(type) + " " + std::to_string(index), kTag);
    model = engine::Entity::Create("Employee");
    model->transform().SetParent(&r->transform(), false);
  }
  EmployeeControl* control = model->AddComponent<EmployeeControl>();
  control->deptType = type;
  control->index = index;
  if (const SceneConf* scene = SceneConfs::Instance().Find(CurrentSceneType())) {
    if (type == DeptType::DT_SORTING)
      PlaceAt(*model, scene->sorter_pos, scene->sorter_rotation, index, "sorter");
    else
      PlaceAt(*model, scene->cashier_pos, scene->cashier_rotation, index, "cashier");
  }
  return control;
}

engine::Entity* DyModelMGR::Holder(const engine::Vector3& pos, const engine::Quaternion& rot,
                                   const TemplateRef& model) {
  engine::Entity* holder = engine::Entity::Create("holder");
  holder->transform().SetPositionAndRotation(pos, rot);
  if (engine::Entity* r = root.getLive()) holder->transform().SetParent(&r->transform(), true);
  if (model)
    if (engine::Entity* copy = model->Instantiate(&holder->transform())) holder->setName(copy->name());
  return holder;
}

namespace {
const TemplateRef* Pick(const std::vector<TemplateRef>& list) {
  return list.empty() ? nullptr : &list[engine::random::Range(0, static_cast<int>(list.size()))];
}
}  // namespace

CustomerControl* DyModelMGR::CreateCustomer(const engine::Vector3& firstPos, const engine::Quaternion& rot) {
  const TemplateRef* model = Pick(customers);
  if (!model) engine::log::Error("CreateCustomer: no customer model; the customer walks without one", kTag);
  engine::Entity* holder = Holder(firstPos, rot, model ? *model : nullptr);
  auto* col = holder->AddComponent<engine::BoxCollider>();
  col->setCenter({0, 1, 0});
  col->setSize({0.3f, 2, 0.3f});
  holder->setLayer(engine::layers::kAgents);
  auto* c = holder->AddComponent<CustomerControl>();
  c->bcollider = engine::Ref<engine::BoxCollider>(col);
  col->setOwner(c, CustomerControl::kAgentKind);
  return c;
}

engine::Entity* DyModelMGR::CreateCarHolder(const engine::Vector3& firstPos, const engine::Quaternion& rot) {
  const TemplateRef* model = Pick(cars);
  if (!model) engine::log::Error("CreateCar: no car model; the car drives without one", kTag);
  engine::Entity* holder = Holder(firstPos, rot, model ? *model : nullptr);
  auto* col = holder->AddComponent<engine::BoxCollider>();
  col->setCenter({0, 1, -1});
  col->setSize({2, 2, 5});
  holder->setLayer(engine::layers::kAgents);
  return holder;
}

engine::Entity* DyModelMGR::CreateBusHolder(const engine::Vector3& firstPos, const engine::Quaternion& rot) {
  if (!bus) engine::log::Error("CreateBus: no bus model; the bus drives without one", kTag);
  return Holder(firstPos, rot, bus);
}

void DyModelMGR::GenerateProductModel() {
  const RestarantConf* restaurant = RestarantDataMGR::Instance().GetCurrentData().conf;
  const SceneConf* scene = SceneConfs::Instance().Find(restaurant->scene_type);
  std::vector<std::string> machineIDs = restaurant->machineIDs;
  std::vector<std::string> routes = scene ? scene->route_anim_list : std::vector<std::string>{};
  productTimer_.Dispose();
  const float period = GlobalDataConf::Instance().product_refresh_time;
  if (!(std::isfinite(period) && period > 0)) {
    engine::log::Error("GenerateProductModel: product_refresh_time must be above 0, not " + std::to_string(period),
                       kTag);
    return;
  }
  productTimer_ = engine::timers::Every(
      period,
      [this, machineIDs = std::move(machineIDs), routes = std::move(routes)] { ProductTick(machineIDs, routes); },
      0.0f);
}

void DyModelMGR::ProductTick(const std::vector<std::string>& machineIDs, const std::vector<std::string>& routes) {
  engine::Entity* r = root.getLive();
  if (!r) return;
  for (const auto& id : WorldAsksEconomy().unlockedMachines()) {
    const auto at = std::find(machineIDs.begin(), machineIDs.end(), id);
    const int i = at == machineIDs.end() ? -1 : static_cast<int>(at - machineIDs.begin());
    const std::string* clip = Entry(routes, i);
    const TemplateRef* product = Entry(products, i);
    if (!clip || !product || !*product) {
      engine::log::Error("GenerateProductModel: no route clip or product for machine " + id, kTag);
      continue;
    }
    engine::Entity* copy = (*product)->Instantiate(&r->transform());
    if (!copy) continue;
    engine::AnimationPlayer* player = copy->GetComponentInChildren<engine::AnimationPlayer>(true);
    const engine::AnimationClip* c = player ? player->GetClip(*clip) : nullptr;
    if (!player)
      engine::log::Error("GenerateProductModel: can not find animation ", kTag);
    else if (!c)
      engine::log::Error("get route anim clip:" + *clip, kTag);
    if (!c) {
      // A copy that cannot travel would stay for ever: one more per machine and period.
      engine::Destroy(copy);
      continue;
    }
    player->setClip(*clip);
    engine::Ref<engine::Entity> ref(copy);
    engine::timers::Once(c->length, [ref] {
      if (engine::Entity* e = ref.getLive()) engine::Destroy(e);
    });
    player->Play();
  }
}

std::vector<engine::Ref<engine::ParticleSystem>> DyModelMGR::AddFx(FxType type, ui::Graph& placeHolder) {
  std::vector<engine::Ref<engine::ParticleSystem>> out;
  const FxConf* row = FxConfs::Instance().FindByType(type);
  const auto t = row ? fxs.find(row->ID) : fxs.end();
  if (t == fxs.end()) {
    engine::log::Error("AddFx: no effect for " + EnumName(type), kTag);
    return out;
  }
  engine::Entity* copy = t->second->Instantiate();
  if (!copy) return out;
  placeHolder.SetNativeEntity(copy);
  std::vector<engine::ParticleSystem*> found;
  copy->GetComponentsInChildren(found, true);
  for (auto* ps : found) out.emplace_back(ps);
  return out;
}

}  // namespace Tovu::Restaurant
