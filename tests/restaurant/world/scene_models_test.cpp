#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/layers.h"
#include "platform/ui/elements.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/world/cached_objects_manager.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/dy_model_mgr.h"
#include "world_test.h"

namespace {

using namespace worldtest;
using engine::log::Level;
// The fixture bears the name of the class under test, so inside it and its tests the manager has
// to be written R::DyModelMGR.
class DyModelMGR : public AgentTest {
 protected:
  // Looked up on each call rather than stored, because one test frees the instance and then
  // carries on through M().
  R::DyModelMGR& M() { return R::DyModelMGR::Instance(); }
  // Names of the root's children that are not being destroyed, in order.
  std::vector<std::string> Placed(const std::string& prefix = "") {
    // An entity marked for destruction can still be listed under the root until a frame has
    // passed, hence the isDestroying check. Calling rfind with position 0 tests whether the name
    // starts with the prefix, and the empty default prefix accepts any name.
    std::vector<std::string> out;
    for (engine::Transform* ch : M().root->transform().children())
      if (!ch->entity().isDestroying() && ch->entity().name().rfind(prefix, 0) == 0) out.push_back(ch->entity().name());
    return out;
  }
  void Unlock(std::vector<std::string> ids) {
    // The list is captured by value because the hook is called long after this function's
    // parameter is gone.
    R::WorldAsksEconomy().unlockedMachines = [ids] { return ids; };
  }
};
class CachedObjectsManager : public test::WiredTest {};

struct FakeCar : engine::Component {
  ENGINE_COMPONENT(FakeCar)
 public:
  // CreateCar stores the holder's new collider here. FakeBus has no such field because a bus
  // holder gets no collider.
  engine::Ref<engine::BoxCollider> bcollider;
};
struct FakeBus : engine::Component {
  ENGINE_COMPONENT(FakeBus)
};

TEST_F(DyModelMGR, ScenerySetsOfACountAndOneLevelStep) {
  // Ids within a cell are separated by semicolons, and an empty last cell hides nothing. Row k3
  // has the same type and count as k1 but another scene, so Lot_05 turning up would mean that the
  // scene column was ignored.
  WriteTable("ControlData", "ID,scene,type,current_num,load_ids,hide_ids",
             {"k1,Min,CT_PARKING_LOTS,1,Lot_01;Lot_02,", "k2,Min,CT_PARKING_LOTS,2,Lot_03,Lot_01;Lot_09",
              "k3,Mid,CT_PARKING_LOTS,1,Lot_05,"});
  M().LoadDyModel(R::ControlType::CT_PARKING_LOTS, 1, false);
  EXPECT_EQ(Placed(), (std::vector<std::string>{"Lot_01", "Lot_02"}));
  engine::Entity* lot = engine::find::ByName("Lot_02");
  ASSERT_NE(lot, nullptr);
  EXPECT_EQ(lot->transform().position(), engine::Vector3(-6, 0, -8));  // the DynModelData row
  // With true, the row for count 2 is applied as a step on top of what stands: Lot_03 is added and
  // Lot_01 hidden, which turns {Lot_01, Lot_02} into {Lot_02, Lot_03}.
  M().LoadDyModel(R::ControlType::CT_PARKING_LOTS, 2, true);           // Lot_09 has no copy: ignored
  Frame();
  EXPECT_EQ(Placed(), (std::vector<std::string>{"Lot_02", "Lot_03"}));

  ExpectError("can not find control :CT_DINING_SEATS 99 Min");
  M().LoadDyModel(R::ControlType::CT_DINING_SEATS, 99, false);
  // A count without a row is reported once and leaves the two standing lots as they were.
  EXPECT_EQ(CountLogged(Level::Error, "can not find control :"), 1u);
  EXPECT_EQ(Placed().size(), 2u);
}

TEST_F(DyModelMGR, AgentHoldersCarryTheirColliderLayerAndModel) {
  const engine::Vector3 at(3, 0, 4);
  const engine::Quaternion facing = engine::Quaternion::Euler(0, 90, 0);
  R::CustomerControl* customer = M().CreateCustomer(at, facing);
  FakeCar* car = M().CreateCar<FakeCar>(at, facing);
  FakeBus* bus = M().CreateBus<FakeBus>(at, facing);
  // The center and size are compared only for a holder that has a collider, so the bus row leaves
  // them empty.
  struct Case {
    engine::Entity* holder;
    bool collider;
    engine::Vector3 center, size;
    int layer;
    const char* model;
  };
  const Case cases[] = {
      {&customer->entity(), true, {0, 1, 0}, {0.3f, 2, 0.3f}, 8, "Models/Customer/Customer0"},
      {&car->entity(), true, {0, 1, -1}, {2, 2, 5}, 8, "Models/Car/Car0"},
      {&bus->entity(), false, {}, {}, 0, "Models/Bus/Bus01"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    EXPECT_EQ(k.holder->transform().parent(), &M().root->transform());
    EXPECT_EQ(k.holder->transform().position(), at);
    EXPECT_EQ(k.holder->transform().rotation(), facing);
    EXPECT_EQ(k.holder->layer(), k.layer);
    // The comparison is by prefix, so "Models/Car/Car0" accepts Car01 as well as any other model
    // whose name begins that way.
    EXPECT_EQ(k.holder->name().rfind(k.model, 0), 0u);  // named after its model copy
    // Has to stop the test on failure, since the next line reads child 0.
    ASSERT_EQ(k.holder->transform().childCount(), 1);
    EXPECT_EQ(k.holder->transform().GetChild(0)->localPosition(), engine::Vector3());
    auto* col = k.holder->GetComponent<engine::BoxCollider>();
    ASSERT_EQ(col != nullptr, k.collider);
    if (col) {
      EXPECT_EQ(col->center(), k.center);
      EXPECT_EQ(col->size(), k.size);
    }
  }
  // The agent's own reference must be the collider on its holder, not a second one made elsewhere.
  EXPECT_EQ(customer->bcollider.get(), customer->entity().GetComponent<engine::BoxCollider>());
  EXPECT_EQ(car->bcollider.get(), car->entity().GetComponent<engine::BoxCollider>());
  // The layer has to reach the model below the holder too, not just the holder that the table
  // checks.
  EXPECT_EQ(customer->entity().transform().GetChild(0)->entity().layer(), engine::layers::kAgents);
}

TEST_F(DyModelMGR, FailedTemplatesAreLoggedAndLeaveTheirSlots) {
  // The instance is dropped so that Init below fills its template lists through the failing
  // source.
  R::Instances::Free<R::DyModelMGR>();
  // This is a copy taken before the hook is replaced. If the wrapper called Source() itself, it
  // would reach the wrapper again without end.
  auto stand_in = R::DyModelMGR::Source();
  R::DyModelMGR::Source() = [stand_in](const std::string& name) -> R::TemplateRef {
    if (name == "Models/Product/M2" || name == "Models/Car/Car01" || name == "Fx/ExplodeMoneyBig") return nullptr;
    return stand_in(name);
  };
  for (const char* e : {"InitCars() find load model: Models/Car/Car01",
                        "InitProductModels() load model: Models/Product/M2", " find load fx: Fx/ExplodeMoneyBig"})
    ExpectError(e);
  M().Init();
  EXPECT_EQ(M().cars.size(), 1u);
  // A product's index is its machine's row, so the failed M2 must stay as an empty slot at 1.
  // Closing the gap would move M3 from 2 to 1 and pair it with the wrong machine.
  ASSERT_EQ(M().products.size(), 3u);  // one slot per machine row
  EXPECT_TRUE(M().products[0]);
  EXPECT_FALSE(M().products[1]);
  EXPECT_EQ(M().products[2]->name(), "Models/Product/M3");
  EXPECT_EQ(M().fxs.size(), 2u);  // the effects stop at the first failure
  EXPECT_TRUE(Logged(Level::Info, "InitMachines:     Models/Machine/M1"));
  EXPECT_TRUE(Logged(Level::Info, "InitProductModels:     Models/Product/M1"));
  // The layer is read from the template's own data, with 0 taking its place when the key is
  // absent.
  EXPECT_EQ(M().customers[0]->data().value("layer", 0), engine::layers::kAgents);
}

TEST_F(DyModelMGR, MachinesStandAtTheirPlaceInTheRestaurantsList) {
  std::vector<std::string> attached;
  // Takes the place of the economy side: it notes which machine it was asked to equip and hands
  // back no control.
  R::WorldAsksEconomy().addMachineControl = [&](engine::Entity&, const std::string& id) -> R::MachineControl* {
    attached.push_back(id);
    return nullptr;
  };
  M().GenerateMachine("M2");
  ASSERT_EQ(M().root->transform().childCount(), 1);
  engine::Entity* model = &M().root->transform().GetChild(0)->entity();
  EXPECT_EQ(model->name(), "Models/Machine/M2");
  EXPECT_EQ(model->transform().position(), engine::Vector3(-2, 0, 2));
  EXPECT_EQ(model->transform().rotation(), engine::Quaternion::Euler(0, 180, 0));
  EXPECT_EQ(attached, std::vector<std::string>{"M2"});
  ExpectError("  machine pos M3");  // the first restaurant lists M1 and M2 only
  EXPECT_EQ(M().GenerateMachine("M3"), nullptr);
}

TEST_F(DyModelMGR, ProductsTravelTheirRoutesOncePerPeriod) {
  // Both machines are unlocked, so each tick sends out two products.
  Unlock({"M1", "M2"});
  M().GenerateProductModel();
  EXPECT_TRUE(Placed("Models/Product/").empty());  // the first tick comes with the next frame
  Frame();
  EXPECT_EQ(Placed("Models/Product/"), (std::vector<std::string>{"Models/Product/M1", "Models/Product/M2"}));
  RunFor(2.1f);  // M1's route clip is 2 s long, M2's 3 s
  EXPECT_EQ(Placed("Models/Product/"), std::vector<std::string>{"Models/Product/M2"});
  RunFor(1);
  EXPECT_TRUE(Placed("Models/Product/").empty());
  // The clock now stands at about 10.1 s (2.1 + 1 + 7), just past the start of the second period,
  // so both products are on their routes again.
  RunFor(7);  // the period is 10 s
  EXPECT_EQ(Placed("Models/Product/").size(), 2u);

  // Starting again ends the earlier timer: still one copy per machine per period.
  M().GenerateProductModel();
  // Copies sent out before the restart are gone after 3 s at the latest, so this wait keeps them
  // out of the count below.
  RunFor(10);
  int most = 0;
  // Taking the largest number seen over many frames catches an overlap that a single look could
  // miss. If the earlier timer were still alive, its copies would push the maximum above two.
  for (int i = 0; i < 600; ++i) {
    Frame();
    most = std::max<int>(most, static_cast<int>(Placed("Models/Product/").size()));
  }
  EXPECT_EQ(most, 2);
}

TEST_F(DyModelMGR, AProductThatCanNotTravelIsRemovedAtOnce) {
  R::RestarantDataMGR::Instance().curID = "R2";  // M1, M2, M3; the stand-in has no Route_M3
  // The two bad ids fail differently: M3 is a machine of R2 without a route clip, while M9 is
  // reported as lacking a clip or product. Neither may stop M1 and M2 from setting out.
  Unlock({"M1", "M2", "M3", "M9"});
  ExpectError("get route anim clip:Route_M3");
  ExpectError("GenerateProductModel: no route clip or product for machine M9");
  M().GenerateProductModel();
  Frame();
  Frame();
  // M1 and M2 are still on their way at this point, so M3's absence comes from its missing clip
  // and not from a finished trip.
  EXPECT_EQ(Placed("Models/Product/"), (std::vector<std::string>{"Models/Product/M1", "Models/Product/M2"}));
}

TEST_F(DyModelMGR, ARefreshTimeOfZeroStartsNoTimer) {
  Unlock({"M1"});
  R::GlobalDataConf::Instance().product_refresh_time = 0;
  ExpectError("GenerateProductModel: product_refresh_time must be above 0");
  // Counted beforehand so that timers started elsewhere do not affect the result.
  const size_t timers = engine::timers::ActiveCount();
  M().GenerateProductModel();
  EXPECT_EQ(engine::timers::ActiveCount(), timers);
  Frames(10);
  EXPECT_TRUE(Placed("Models/Product/").empty());
}

TEST_F(DyModelMGR, EffectsAreLentToAScreensGraph) {
  auto graph = std::make_shared<ui::Graph>();
  const auto list = M().AddFx(R::FxType::FT_EARN_MONEY, *graph);
  ASSERT_NE(graph->nativeEntity(), nullptr);
  EXPECT_EQ(graph->nativeEntity()->name(), "Fx/EarnMoney");
  EXPECT_EQ(list.size(), 2u);  // every particle system of the copy and its children
  const auto again = M().AddFx(R::FxType::FT_EARN_MONEY, *graph);
  EXPECT_NE(again[0].get(), list[0].get());  // a new copy each call

  // With the templates gone the lookup has to fail, and the caller gets an empty list along with
  // the logged error.
  M().fxs.clear();
  ExpectError("AddFx: no effect for FT_IMPROVE");
  EXPECT_TRUE(M().AddFx(R::FxType::FT_IMPROVE, *graph).empty());
}

TEST_F(DyModelMGR, ClearMakesAFreshRootAndKeepsTheTemplates) {
  M().LoadDyModel(R::ControlType::CT_DINING_SEATS, 4, false);
  // A Ref reads as false once its entity is destroyed, which shows that Clear replaced the root
  // instead of just emptying it.
  engine::Ref<engine::Entity> old = M().root;
  M().Clear();
  Frame();
  EXPECT_FALSE(old);
  ASSERT_TRUE(M().root);
  EXPECT_EQ(M().root->name(), "dyModelRoot");
  EXPECT_EQ(M().root->scene(), engine::scenes::kPersistentScene);
  EXPECT_TRUE(Placed().empty());
  EXPECT_FALSE(M().customers.empty());
  // The same set is loaded a second time on purpose: nothing remembered from before Clear may make
  // the manager think that the four seats still stand.
  M().LoadDyModel(R::ControlType::CT_DINING_SEATS, 4, false);
  EXPECT_EQ(Placed().size(), 4u);
}

TEST_F(CachedObjectsManager, CachesSceneObjectsByPathAndTag) {
  // The scene is built before Initialize is called because that call looks the objects up by their
  // paths.
  engine::Json scene = engine::Json::array(
      {{{"name", "SceneRoot"}, {"children", {{{"name", "Custom"}}, {{"name", "RotateHelper"}, {"tag", "Helper"}}}}},
       {{"name", "Lamp"}, {"tag", "Light"}}});
  engine::BuildEntities(scene, nullptr, engine::scenes::ActiveScene());
  auto* cache = R::CachedObjectsManager::Instance();
  cache->Initialize();
  ASSERT_NE(cache->Get(R::CachedObjectsManager::SCENE_CUSTOM_OBJECTS_ROOT), nullptr);
  EXPECT_EQ(cache->Get("SceneRoot/Custom")->name(), "Custom");
  EXPECT_EQ(cache->Get("SceneRoot/RotateHelper")->name(), "RotateHelper");
  EXPECT_EQ(cache->entity().name(), "ManagerRoot");

  cache->RegisterByTag("Light", false);  // switched off, and cached
  engine::Entity* lamp = cache->Get("Light");
  ASSERT_NE(lamp, nullptr);
  EXPECT_FALSE(lamp->activeSelf());
  // A tag that no object carries leaves nothing to find, and Get answers null for it.
  cache->RegisterByTag("Nothing");
  EXPECT_EQ(cache->Get("Nothing"), nullptr);

  // A name registered again keeps the first object; a destroyed one reads as none.
  cache->RegisterByTag("Helper");
  engine::Entity* helper = cache->Get("Helper");
  ASSERT_NE(helper, nullptr);
  // After the retagging a fresh search for the tag would find Other alone, so getting helper back
  // proves that the first entry was kept.
  helper->setTag("Untagged");
  engine::Entity::Create("Other")->setTag("Helper");
  cache->RegisterByTag("Helper");
  EXPECT_EQ(cache->Get("Helper"), helper);
  // Custom goes down with its parent, at once and without a frame. The cache is not told, so Get
  // itself has to notice that the object is dead.
  engine::DestroyNow(engine::find::ByName("SceneRoot"));
  EXPECT_EQ(cache->Get("SceneRoot/Custom"), nullptr);
  cache->Clear();
  EXPECT_TRUE(cache->cachaeBjectsDic.empty());
}

}  // namespace
