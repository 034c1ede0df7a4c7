#include <gtest/gtest.h>

#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/world_tables.h"
#include "restaurant/world/cached_objects_manager.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/employee_mgr.h"
#include "support/world_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
class WorldContent : public test::WorldFixture {};

// Each restaurant built from the shipped tables, networks, templates and scenes, with all
// of its machines unlocked: nothing is missing and no line is logged above information.
TEST_F(WorldContent, EveryRestaurantBuildsWholeFromTheShippedContent) {
  for (const char* id : {"R1", "R2", "R3"}) {
    SCOPED_TRACE(id);
    const R::RestarantConf* row = R::RestarantConfs::Instance().Find(id);
    ASSERT_NE(row, nullptr);
    test::WorldOptions o;
    o.restaurant = id;
    o.unlockedMachines = row->machine_num;
    o.parkingLevel = row->parking_maxlv;
    o.diningLevel = row->seat_maxlv;
    BuildRestaurant(o);
    Frames(3);  // the first product tick

    auto& models = R::DyModelMGR::Instance();
    EXPECT_EQ(models.customers.size(), R::GlobalDataConf::Instance().customer_models.size());
    EXPECT_EQ(models.cars.size(), R::GlobalDataConf::Instance().car_models.size());
    EXPECT_TRUE(models.bus);
    for (const auto& p : models.products) EXPECT_TRUE(p);
    EXPECT_EQ(models.fxs.size(), R::FxConfs::Instance().confs.size());
    for (const auto& toggle : row->machineToglles) EXPECT_NE(engine::find::ByName(toggle), nullptr) << toggle;
    for (const auto& dept : R::DeptsConfs::Instance().confs)
      for (const auto& toggle : dept.toggle_names) EXPECT_NE(engine::find::ByName(toggle), nullptr) << toggle;
    auto* cache = R::CachedObjectsManager::Instance();
    cache->Initialize();
    EXPECT_NE(cache->Get(R::CachedObjectsManager::SCENE_CUSTOM_OBJECTS_ROOT), nullptr);
    EXPECT_NE(cache->Get(R::CachedObjectsManager::SCENE_ROTATE_HELPER), nullptr);
    // Staff carry particles under their first child, as their effects need.
    for (const auto& staff : R::EmployeeMGR::Instance().controls) EXPECT_FALSE(staff->psList.empty());
    for (const auto& l : LogLines()) EXPECT_EQ(l.level, engine::log::Level::Info) << l.text;
    Restart();
  }
}

}  // namespace
