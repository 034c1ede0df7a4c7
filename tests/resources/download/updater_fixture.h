#pragma once
// An installed bundle set of version 1.0.0 and an update server holding 1.1.0.
//
//   1.0.0 (packaged, installed): shared/base, models/cars, scenes/lot, old/props
//   1.1.0 (served under "v2/"):  shared/base, models/cars (changed), scenes/lot,
//                                models/trucks (new, compressed, about 120 KB)
// An update downloads models/cars and models/trucks and deletes old/props.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "download_fixture.h"
#include "resources/asset_bundle_manager.h"
#include "resources/common.h"
#include "resources/updater.h"

namespace test {

class UpdaterTest : public DownloadTest {
 protected:
  using Updater = Tovu::Bundle::Updater;
  using State = Updater::emState;

  void SetUp() override {
    DownloadTest::SetUp();
    BundleSet v1 = SampleSet();
    v1.Add("old/props", {TemplateAsset("crate")});
    v1.Write(Packaged());
    v2 = SampleSet();
    v2.version = "1.1.0";
    v2.bundles.erase(v2.bundles.begin() + 3);  // "extra"
    v2.Find("models/cars")->assets.push_back(TemplateAsset("car_03", "Car03"));
    v2.Add("models/trucks", {TemplateAsset("truck_01", "Truck01"), TextAsset("cargo", Pattern(120000))},
           {"shared/base"})
        .compress = true;
    v2.Write(served.path() / "v2/AssetBundle");
    ASSERT_NO_FATAL_FAILURE(LaunchManager());
    updater = engine::Entity::Create("Updates")->AddComponent<Updater>();
    updater->OnUpdate.Add([this](Updater& u) { seen.emplace_back(u.CurrentState, u.CurrentProgress); });
    updater->OnDone.Add([this](Updater&) { ++done; });
  }

  // Starts a run against the served 1.1.0 and steps frames until it has ended.
  void Update(const std::string& folder = "v2/") {
    seen.clear();
    ASSERT_TRUE(updater->StartUpdate(server->Url(folder)));
    EXPECT_FALSE(updater->IsDone);
    EXPECT_EQ(updater->ErrorCode, Tovu::Bundle::emErrorCode::None);
    ASSERT_TRUE(FramesUntil([&] { return updater->IsDone; })) << "the update did not end";
  }

  // Every file of the installed set but the updater's scratch folder, with its bytes.
  std::map<std::string, std::string> InstalledSet() const {
    std::map<std::string, std::string> out;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Installed(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const std::string rel = it->path().lexically_relative(Installed()).generic_string();
      if (rel.rfind("UpdaterCache", 0) == 0 || !it->is_regular_file()) continue;
      out[rel] = Read(it->path());
    }
    return out;
  }
  std::filesystem::path Scratch() const { return Installed() / "UpdaterCache"; }
  std::string ServedBundle(const std::string& name) const { return Read(served.path() / "v2/AssetBundle" / name); }

  BundleSet v2;
  Updater* updater = nullptr;
  std::vector<std::pair<State, float>> seen;  // every OnUpdate
  int done = 0;
};

}  // namespace test
