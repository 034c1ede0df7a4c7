#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bundle_test_fixture.h"
#include "platform/bundle/bundle.h"
#include "platform/bundle/packaged_file.h"
#include "platform/engine/files.h"
#include "resources/asset_bundle_manager.h"

namespace {

using ABM = Tovu::Bundle::AssetBundleManager;
using Tovu::Bundle::emErrorCode;
using engine::bundle::TemplateAsset;
using engine::bundle::TextAsset;
namespace fs = std::filesystem;

class AssetBundleManager : public test::BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    set = SampleSet();
    set.Write(Packaged());
  }
  test::BundleSet set;
};

TEST_F(AssetBundleManager, LoadsAssetsFromTheInstalledSetAndClosesCountedBundlesAfterwards) {
  ABM* m = LaunchManager();
  ASSERT_FALSE(m->IsFailed());
  EXPECT_EQ(m->strVersion, "1.0.0");
  EXPECT_EQ(engine::find::ByName("ManagerRoot/AssetBundleManager"), &m->entity());

  auto car = m->LoadAsset<TemplateAsset>("Car_01");
  ASSERT_TRUE(car) << "names are looked up in lower case";
  EXPECT_EQ(car->Instantiate()->name(), "Car01");
  EXPECT_TRUE(m->CachePool().empty()) << "the counted bundle is closed at once";
  EXPECT_TRUE(m->PermanentPool().count("shared/base")) << "its start-up dependency stays";
  EXPECT_TRUE(m->DependencyRecords().empty());
  EXPECT_FALSE(m->LoadAsset<TextAsset>("car_01")) << "a template is not a text";
  EXPECT_TRUE(m->CachePool().empty()) << "a load of the wrong type gives its references back too";

  EXPECT_FALSE(m->LoadAsset<TemplateAsset>("nothing"));
  ExpectWarning("AssetBundle can't find. Asset name is (nothing)!");
  EXPECT_FALSE(m->LoadAsset<TemplateAsset>("ghost")) << "a bundle that is not native is never installed";
  ExpectWarning("AssetBundle can't find. Asset name is (ghost)!");
  EXPECT_FALSE(m->LoadScene("Lot")) << "no synchronous scene loads from bundles";
}

TEST_F(AssetBundleManager, KeptLoadsAreBalancedByUnloadsThatDestroyOnTheLastOne) {
  ABM* m = LaunchManager();
  auto a = m->LoadAsset<TemplateAsset>("car_01", false);
  auto b = m->LoadAsset<TemplateAsset>("CAR_01", false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), b.get());
  ASSERT_TRUE(m->CachePool().count("models/cars"));
  EXPECT_EQ(m->CachePool().at("models/cars").RefCount, 2);
  EXPECT_EQ(m->DependencyRecords().at("car_01").RefCount, 2);

  m->UnloadAsset("Car_01");
  EXPECT_EQ(m->CachePool().at("models/cars").RefCount, 1) << "still open after the first unload";
  EXPECT_TRUE(a);
  m->UnloadAsset("car_01");
  EXPECT_FALSE(m->CachePool().count("models/cars"));
  EXPECT_FALSE(a) << "the last unload destroys what was loaded";
  EXPECT_TRUE(m->DependencyRecords().empty());
  EXPECT_TRUE(m->PermanentPool().count("shared/base")) << "a permanent bundle is never counted down";
  m->UnloadAsset("car_01");  // no record: nothing happens
}

TEST_F(AssetBundleManager, APermanentBundleIsOpenedOnceAndClosedOnlyByShutDown) {
  ABM* m = LaunchManager();
  ASSERT_TRUE(m->PermanentPool().count("shared/base"));
  const auto opened = m->PermanentPool().at("shared/base");
  auto wheel = m->LoadAsset<TemplateAsset>("wheel", false);
  m->LoadAsset<TemplateAsset>("wheel", true);
  EXPECT_EQ(m->PermanentPool().at("shared/base"), opened);
  EXPECT_FALSE(m->CachePool().count("shared/base"));
  m->UnloadAsset("wheel");
  EXPECT_TRUE(opened->isOpen());
  EXPECT_TRUE(wheel);
  m->ShutDown();
  EXPECT_FALSE(opened->isOpen());
  EXPECT_FALSE(wheel) << "ShutDown destroys the objects of every pool";
}

TEST_F(AssetBundleManager, AnAssetOfTwoBundlesComesFromTheFirstWhoseFilesAreAllThere) {
  set.Add("shared/tires", {test::TemplateAsset("tire")});
  set.Add("models/cars2", {test::TemplateAsset("car_01", "FirstCar")}, {"shared/tires"});
  std::rotate(set.bundles.begin(), set.bundles.end() - 1, set.bundles.end());  // models/cars2 listed first
  set.Write(Packaged());
  ABM* m = LaunchManager();
  EXPECT_EQ(m->LoadAsset<TemplateAsset>("car_01")->Instantiate()->name(), "FirstCar");
  engine::files::Remove(Installed() / "shared/tires");
  EXPECT_EQ(m->LoadAsset<TemplateAsset>("car_01")->Instantiate()->name(), "Car01")
      << "the first candidate lacks a dependency";
  EXPECT_FALSE(m->CanLoadAssetBundleAndDependencies("models/cars2"));
  EXPECT_TRUE(m->CanLoadAssetBundleAndDependencies("models/cars"));
}

TEST_F(AssetBundleManager, ADependencyThatCannotOpenGivesBackTheOnesTakenBeforeIt) {
  set.Add("shared/paint", {test::TemplateAsset("paint")});
  set.Find("models/cars")->deps = {"shared/paint", "shared/base"};
  set.Find("shared/base")->startup = false;
  set.Write(Packaged());
  ABM* m = LaunchManager();
  test::BundleSet::Put(Installed() / "shared/base", "broken");
  auto car = m->LoadAsset<TemplateAsset>("car_01");
  ExpectWarning("models/cars's Dependencie AssetBundle can't find. Name is (shared/base)!");
  EXPECT_TRUE(car) << "the asset still loads, without its dependencies";
  EXPECT_TRUE(m->CachePool().empty()) << "no reference is left behind";
  ExpectError("is broken");
}

TEST_F(AssetBundleManager, AsyncLoadsStepTheirProgressAndShareASyncOpenOfTheSameFile) {
  set.Add("shared/paint", {test::TemplateAsset("paint")});
  set.Find("models/cars")->deps = {"shared/paint", "shared/base"};
  set.Find("shared/base")->startup = false;
  set.Write(Packaged());
  ABM* m = LaunchManager();
  auto req = m->LoadAssetAsync("car_02");
  ASSERT_TRUE(req);
  std::vector<float> seen{req->Progress()};
  for (int i = 0; i < 30 && !req->IsDone(); ++i) {
    Frame();
    if (seen.back() != req->Progress()) seen.push_back(req->Progress());
  }
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  ASSERT_TRUE(req->AssetAs<TemplateAsset>());
  EXPECT_EQ(req->AllAssets().size(), 1u);
  EXPECT_TRUE(m->CachePool().empty());

  auto single = m->LoadAssetAsync("paint");
  std::vector<float> steps{single->Progress()};
  for (int i = 0; i < 30 && !single->IsDone(); ++i) {
    Frame();
    if (steps.back() != single->Progress()) steps.push_back(single->Progress());
  }
  EXPECT_EQ(steps, (std::vector<float>{0.0f, 0.5f, 1.0f}));

  // A synchronous load while the file is being opened asynchronously.
  auto pending = m->LoadAssetAsync("paint");
  EXPECT_TRUE(m->AsyncLoading().count("shared/paint"));
  auto now = m->LoadAsset<TemplateAsset>("paint");
  EXPECT_TRUE(now) << "the pending open is finished at once";
  for (int i = 0; i < 30 && !pending->IsDone(); ++i) Frame();
  EXPECT_TRUE(pending->Asset());
  EXPECT_TRUE(m->AsyncLoading().empty());
  EXPECT_TRUE(m->CachePool().empty());
  EXPECT_EQ(engine::bundle::Bundle::OpenBundles().size(), m->PermanentPool().size());
}

TEST_F(AssetBundleManager, ShutDownEndsLoadsInFlightAndRelaunchNeedsAnEndedStartUp) {
  ABM* m = ABM::Instance();
  EXPECT_FALSE(m->IsReady);
  EXPECT_FALSE(m->Relaunch()) << "not while the start-up runs";
  EXPECT_FALSE(m->LoadAsset<TemplateAsset>("car_01")) << "nothing loads before readiness";
  EXPECT_FALSE(m->LoadAssetAsync("car_01"));
  EXPECT_FALSE(m->LoadSceneAsync("Lot"));
  WaitReady(m);

  auto req = m->LoadAssetAsync("car_01", false);
  auto scene = m->LoadSceneAsync("Lot");
  ASSERT_TRUE(req);
  ASSERT_TRUE(scene);
  EXPECT_FALSE(m->AsyncLoading().empty());
  auto kept = m->LoadAsset<TemplateAsset>("car_02", false);
  EXPECT_TRUE(m->Relaunch());
  EXPECT_TRUE(m->AsyncLoading().empty()) << "a stopped load leaves no bundle marked as opening";
  EXPECT_TRUE(req->IsDone());
  EXPECT_TRUE(scene->IsDone());
  EXPECT_TRUE(scene->Failed());
  EXPECT_FALSE(kept) << "a relaunch destroys what the pools loaded";
  EXPECT_FALSE(m->IsReady);
  WaitReady(m);
  EXPECT_FALSE(m->IsFailed());
  auto again = m->LoadAssetAsync("car_01");
  for (int i = 0; i < 30 && !again->IsDone(); ++i) Frame();
  EXPECT_TRUE(again->Asset()) << "the bundle is not left waiting for an open that was stopped";
}

TEST_F(AssetBundleManager, BundleScenesLoadByLevelNameAndAMissingBundleEndsTheLoadFailed) {
  ABM* m = LaunchManager();
  auto req = m->LoadSceneAsync("Lot");
  ASSERT_TRUE(req);
  for (int i = 0; i < 30 && !req->IsDone(); ++i) Frame();
  EXPECT_FALSE(req->Failed());
  EXPECT_FLOAT_EQ(req->Progress(), 1.0f);
  EXPECT_TRUE(engine::scenes::IsLoaded("Lot"));
  EXPECT_TRUE(engine::find::ByName("LotRoot/Spot"));
  EXPECT_TRUE(m->CachePool().empty());
  EXPECT_FALSE(m->LoadSceneAsync("lot")) << "level names keep their case";

  auto kept = m->LoadSceneAsync("Lot", engine::scenes::LoadMode::Additive, false);
  for (int i = 0; i < 30 && !kept->IsDone(); ++i) Frame();
  EXPECT_EQ(m->DependencyRecords().at("lot").RefCount, 1);
  m->UnloadScene("LOT");
  EXPECT_TRUE(m->DependencyRecords().empty());
  EXPECT_TRUE(m->CachePool().empty());

  test::BundleSet::Put(Installed() / "scenes/lot", "corrupt");
  auto broken = m->LoadSceneAsync("Lot");
  ASSERT_TRUE(broken);
  for (int i = 0; i < 30 && !broken->IsDone(); ++i) Frame();
  EXPECT_TRUE(broken->IsDone()) << "a broken scene bundle ends the load";
  EXPECT_TRUE(broken->Failed());
  ExpectError("can't load scene (Lot)");
  ExpectError("is broken");
}

TEST_F(AssetBundleManager, QueriesAnswerFromTheManifestsAndTheInstalledFiles) {
  ABM* m = LaunchManager();
  EXPECT_TRUE(m->IsExist("models/cars"));
  EXPECT_FALSE(m->IsExist("extra"));
  EXPECT_FALSE(m->IsExist(""));
  EXPECT_FALSE(m->IsExist("../outside"));
  EXPECT_TRUE(Logged(engine::log::Level::Error, "refused the unsafe bundle name '../outside'"));
  EXPECT_TRUE(m->IsAssetExist("car_01"));
  EXPECT_FALSE(m->IsAssetExist("ghost"));
  EXPECT_TRUE(m->IsSceneExist("Lot"));
  EXPECT_FALSE(m->IsSceneExist("Nowhere"));
  EXPECT_EQ(m->FindAllAssetBundleNameByAsset("car_01"), std::vector<std::string>{"models/cars"});
  EXPECT_FALSE(m->FindAllAssetBundleNameByAsset("Car_01"));
  EXPECT_EQ(m->FindAssetBundleNameByScene("Lot"), "scenes/lot");
  EXPECT_EQ(m->FindAllAssetNames("models/cars"), (std::vector<std::string>{"car_01", "car_02", "notes"}));
  EXPECT_TRUE(m->CachePool().empty()) << "reading the names takes no lasting reference";
  EXPECT_EQ(m->FindAllAssetBundleFilesNameByPackage("cars"), std::vector<std::string>{"models/cars"});
  EXPECT_FALSE(m->FindAllAssetBundleFilesNameByPackage("none"));
  EXPECT_EQ(m->GetAllDependencies("models/cars"), std::vector<std::string>{"shared/base"});
  EXPECT_TRUE(m->HasDependencies("models/cars"));
  EXPECT_FALSE(m->HasDependencies("shared/base"));
  EXPECT_FALSE(m->GetAllDependencies(""));
  EXPECT_TRUE(m->FindLoadedAssetBundle("shared/base"));
  EXPECT_FALSE(m->FindLoadedAssetBundle("models/cars"));
  EXPECT_EQ(ABM::GetAssetBundlePath("x/y"), Installed().string() + "/x/y");
  ExpectError("refused the unsafe bundle name");

  m->LoadAsset<TemplateAsset>("car_01", false);
  m->UnloadAssetBundle("models/cars", true, false);
  EXPECT_TRUE(m->CachePool().empty());
  EXPECT_FALSE(m->PermanentPool().count("shared/base")) << "with its dependencies";
}

TEST_F(AssetBundleManager, ErrorSetsTheCodeAndLogsItsName) {
  ABM* m = LaunchManager();
  m->Error(emErrorCode::LoadNewResourcesManiFestFailed, "detail");
  EXPECT_EQ(m->ErrorCode, emErrorCode::LoadNewResourcesManiFestFailed);
  EXPECT_TRUE(m->IsFailed());
  EXPECT_TRUE(Logged(engine::log::Level::Error, "[AssetBundleManager] - LoadNewResourcesManiFestFailed\ndetail"));
  m->Error(emErrorCode::TimeOut);
  EXPECT_EQ(LogLines().back().text, "[AssetBundleManager] - TimeOut");
  EXPECT_FALSE(m->LoadAsset<TemplateAsset>("car_01")) << "a failed manager loads nothing";
  ExpectError("[AssetBundleManager] - ");
}

TEST_F(AssetBundleManager, CompareVersionOrdersDottedDecimalsAndNeverThrows) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  };
  for (const Case& c : {Case{"1.10", "1.9", 1}, {"1.2", "1.10", -1}, {"2", "2.0", -1}, {"1.0", "1.0.0", -1},
                        {"1.0.1", "1.0.1", 0}, {"", "1", -1}, {"", "", -1}, {"1", "", 1}, {"1.a", "1.0", 0},
                        {"99999999999.1", "2147483647.1", 0}, {" 1.0", "0.9", -1}, {"1..2", "1.0.2", 0}}) {
    EXPECT_EQ(ABM::CompareVersion(c.a, c.b), c.want) << c.a << " vs " << c.b;
  }
  ExpectWarning("CompareVersion: '1.a' or '1.0' is not dotted decimals");
  ExpectWarning("CompareVersion: ' 1.0' or '0.9' is not dotted decimals");
}

}  // namespace
