// The economy on the real world: the game's packaged tables and bundle templates, the
// scene-model manager and the staff registry, with the economy's calls bound to them as
// they are in the game.
#include <gtest/gtest.h>

#include "platform/engine/render.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/machine_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/employee_mgr.h"
#include "support/world_fixture.h"

namespace {

namespace R = Tovu::Restaurant;

class EconomyInTheWorld : public test::WiredTest {
 protected:
  void SetUp() override {
    WiredTest::SetUp();
    R::EventManager::Instance()->Initialize();
    templates = std::make_unique<test::BundleTemplates>(test::PackagedDataPath() / "AssetBundle");
    R::DyModelMGR::Source() = [t = templates.get()](const std::string& name) { return t->Load(name); };
    R::DyModelMGR::Instance().Init();
    R::ImproveDataMGR::Instance().Init();
  }
  void TearDown() override {
    templates.reset();
    EngineTest::TearDown();
  }
  static int Plays(engine::Entity& model) {
    std::vector<engine::ParticleSystem*> systems;
    model.GetComponentsInChildren(systems, true);
    int n = 0;
    for (auto* ps : systems) n += ps->playCount();
    return n;
  }
  std::unique_ptr<test::BundleTemplates> templates;
};

TEST_F(EconomyInTheWorld, MachinesArePlacedAndPlayTheirParticles) {
  auto& machines = R::MachineDataMGR::Instance();
  machines.LoadModel();
  auto& controls = R::MachineMGR::Instance().controls;
  ASSERT_EQ(controls.size(), 1u);
  R::MachineControl* m1 = controls[0].getLive();
  ASSERT_NE(m1, nullptr);
  EXPECT_EQ(m1->id, "M1");
  Frame();
  ASSERT_FALSE(m1->psList.empty());

  R::DataMGR::Instance().dollar = 1e12;
  machines.Find("M1")->UpLevel();
  EXPECT_EQ(Plays(m1->entity()), static_cast<int>(m1->psList.size()));
  machines.Unlock();
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[1]->id, "M2");
}

TEST_F(EconomyInTheWorld, DepartmentsPlaceTheirPlacesAndStaff) {
  auto& depts = R::DeptDataMGR::Instance();
  depts.LoadModel();
  auto& staff = R::EmployeeMGR::Instance().controls;
  EXPECT_EQ(staff.size(), 2u);  // R1: one packer, one cashier
  const R::DeptData& dining = *depts.Find(R::DeptType::DT_DINING);
  const int seats = dining.getNum();
  Frame();

  // Each new dining level places the models of its new seats.
  R::DataMGR::Instance().dollar = 1e12;
  const size_t before = R::DyModelMGR::Instance().root->transform().children().size();
  depts.Find(R::DeptType::DT_DINING)->UpLevel();
  EXPECT_GT(dining.getNum(), seats);
  EXPECT_GT(R::DyModelMGR::Instance().root->transform().children().size(), before);

  // A staff level plays the packers' and cashiers' effects.
  depts.Find(R::DeptType::DT_STAFFS)->UpLevel();
  for (const auto& s : staff) EXPECT_GT(Plays(s->entity()), 0) << s->entity().name();
}

}  // namespace
