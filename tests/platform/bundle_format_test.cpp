#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/bundle/bundle.h"
#include "platform/bundle/digest.h"
#include "platform/bundle/format.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "support/engine_fixture.h"
#include "support/hostile_data.h"

namespace {

using namespace engine;
using namespace engine::bundle;
namespace fs = std::filesystem;

format::SourceBundle Sample() {
  format::SourceBundle b;
  b.name = "models/props";
  b.mainAsset = "crate";
  b.dependencies = {"shared/base"};
  b.assets = {
      {AssetType::Template, "crate", {}, R"({"name":"Crate","children":[{"name":"Lid"}]})"},
      {AssetType::Text, "notes", {}, "hello"},
      {AssetType::Bytes, "blob", {}, std::string("\x00\x01\x02", 3)},
      {AssetType::Settings, "tuning", {}, R"({"$type":"Tuning","speed":2})"},
      {AssetType::Scene, "assets/scenes/yard.scene", "Yard", R"({"objects":[{"name":"YardRoot"}]})"},
  };
  return b;
}

std::string Manifest(const std::vector<format::ManifestEntry>& entries) {
  format::SourceBundle m;
  m.name = "AssetBundle";
  m.assets = {{AssetType::Manifest, std::string(format::kManifestAssetName), {}, format::EncodeManifest(entries)}};
  return format::Encode(m);
}

Hash128 H(uint8_t fill) {
  Hash128 h;
  h.bytes.fill(fill);
  return h;
}

void PutU32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i) & 0xff);
}
void PutU64(std::string& s, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) s[at + i] = static_cast<char>(v >> (8 * i) & 0xff);
}

class BundleFormat : public test::Refusals<test::EngineTest> {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir.path() / name;
    EXPECT_EQ(files::WriteBytesAtomic(p, bytes.data(), bytes.size()), files::WriteResult::Ok);
    return p;
  }
  // Offset of the first asset entry of Sample() in the encoded file.
  static size_t FirstEntryOffset() {
    const auto b = Sample();
    size_t at = format::kHeaderSize + 4 + b.name.size() + 4 + b.mainAsset.size() + 4;
    for (const auto& d : b.dependencies) at += 4 + d.size();
    return at + 4;
  }
  test::TempDir dir;
};

TEST_F(BundleFormat, OpensOnlyTheTableAndLoadsTypedAssetsByNameIgnoringCase) {
  auto b = Bundle::Open(Write("props", format::Encode(Sample())));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name(), "models/props");
  EXPECT_EQ(b->dependencies(), std::vector<std::string>{"shared/base"});
  EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"crate", "notes", "blob", "tuning"}));
  EXPECT_EQ(b->GetAllScenePaths(), std::vector<std::string>{"assets/scenes/yard.scene"});
  EXPECT_EQ(LiveAssetCount(), 0u);

  auto text = b->LoadAsset<TextAsset>("NOTES");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "hello");
  ASSERT_TRUE(b->LoadAsset<BytesAsset>("blob"));
  EXPECT_EQ(b->LoadAsset<BytesAsset>("blob")->bytes(), (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_EQ(b->LoadAsset<SettingsAsset>("tuning")->settingsType(), "Tuning");
  EXPECT_FALSE(b->LoadAsset<TextAsset>("crate")) << "a template is not a text";
  EXPECT_FALSE(b->LoadAsset("missing"));
  EXPECT_FALSE(b->LoadAsset("assets/scenes/yard.scene")) << "scenes are not assets";

  auto crate = b->LoadMainAsset().As<TemplateAsset>();
  ASSERT_TRUE(crate);
  Entity* e = crate->Instantiate();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name(), "Crate");
  EXPECT_EQ(e->transform().childCount(), 1);

  EXPECT_TRUE(b->HasScene("Yard"));
  EXPECT_FALSE(b->HasScene("yard")) << "level names keep their case";
  auto scene = b->LoadSceneData("Yard");
  ASSERT_TRUE(scene);
  EXPECT_EQ((*scene)["objects"][0]["name"], "YardRoot");
}

TEST_F(BundleFormat, UnloadFalseKeepsLoadedObjectsAndTrueDestroysThem) {
  const fs::path p = Write("props", format::Encode(Sample()));
  auto b = Bundle::Open(p);
  auto crate = b->LoadAsset<TemplateAsset>("crate");
  Entity* copy = crate->Instantiate();
  b->Unload(false);
  EXPECT_FALSE(b->isOpen());
  EXPECT_TRUE(crate) << "closing the file keeps what was loaded";
  EXPECT_FALSE(b->LoadAsset("notes")) << "a closed bundle loads nothing";

  auto again = Bundle::Open(p);
  auto crate2 = again->LoadAsset<TemplateAsset>("crate");
  EXPECT_EQ(crate2.get(), crate.get()) << "a reopened file hands out the living object";
  again->Unload(true);
  EXPECT_FALSE(crate) << "handles read empty once the bundle destroyed its objects";
  EXPECT_EQ(copy->name(), "Crate") << "instances are copies and survive";
  EXPECT_EQ(LiveAssetCount(), 0u);
}

TEST_F(BundleFormat, AsyncOpenAndLoadCompleteInALaterFrameOrAtOnceOnRequest) {
  const fs::path p = Write("props", format::Encode(Sample()));
  auto open = Bundle::OpenAsync(p);
  EXPECT_FALSE(open->isDone());
  Frame();
  ASSERT_TRUE(open->isDone());
  ASSERT_TRUE(open->bundle());

  auto load = open->bundle()->LoadAssetAsync("notes");
  EXPECT_FALSE(load->isDone());
  Frame();
  ASSERT_TRUE(load->isDone());
  ASSERT_TRUE(load->assetAs<TextAsset>());
  EXPECT_EQ(load->allAssets().size(), 1u);

  auto second = Bundle::OpenAsync(p);
  second->CompleteNow();
  EXPECT_TRUE(second->isDone());
  EXPECT_TRUE(second->bundle());
  Frame();  // the pending frame finds it done and opens nothing more
  EXPECT_EQ(Bundle::OpenBundles().size(), 2u);

  auto missing = Bundle::OpenAsync(dir.path() / "nothing");
  ExpectError("can not be opened");
  Frame();
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->bundle());

  auto late = open->bundle()->LoadAssetAsync("notes");
  open->bundle()->Unload(false);
  Frame();
  EXPECT_TRUE(late->isDone());
  EXPECT_FALSE(late->asset()) << "a load finishing after the unload gives nothing";
}

TEST_F(BundleFormat, BrokenFilesOpenToNothingWithOneErrorLine) {
  ExpectError("bundle '");
  const std::string good = format::Encode(Sample());
  const size_t entry = FirstEntryOffset();
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", [] { return std::string(); }},
      {"bad magic", [&] { auto s = good; s[0] = 'X'; return s; }},
      {"other version", [&] { auto s = good; PutU32(s, 8, 2); return s; }},
      {"table larger than the file", [&] { auto s = good; PutU64(s, 16, s.size()); return s; }},
      {"huge table", [&] { auto s = good; PutU64(s, 16, ~0ull); return s; }},
      {"huge name length", [&] { auto s = good; PutU32(s, format::kHeaderSize, 0xFFFFFFFFu); return s; }},
      {"huge asset count", [&] { auto s = good; PutU32(s, entry - 4, 0xFFFFFFFFu); return s; }},
      {"unknown type", [&] { auto s = good; s[entry] = 9; return s; }},
      {"huge offset", [&] { auto s = good; PutU64(s, entry + 1 + 4 + 5 + 4, ~0ull - 2); return s; }},
      {"huge size", [&] { auto s = good; PutU64(s, entry + 1 + 4 + 5 + 4 + 8, ~0ull); return s; }},
      {"duplicate names", [] {
         auto b = Sample();
         b.assets.push_back({AssetType::Text, "Notes", {}, "again"});
         return format::Encode(b);
       }},
      {"duplicate level names", [] {
         auto b = Sample();
         b.assets.push_back({AssetType::Scene, "assets/scenes/other.scene", "Yard", "{}"});
         return format::Encode(b);
       }},
      {"scene without a level name", [] {
         auto b = Sample();
         b.assets.back().levelName.clear();
         return format::Encode(b);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    EXPECT_FALSE(Bundle::Open(Write("broken", c.bytes())));
    EXPECT_EQ(CountLogged(log::Level::Error, "bundle '"), 1u);
  }
  // Every cut of a good file is refused too: its table then claims bytes it lacks.
  for (size_t len = 0; len < good.size(); ++len) {
    ClearLog();
    EXPECT_FALSE(Bundle::Open(Write("cut", good.substr(0, len)))) << "cut at " << len;
    EXPECT_EQ(CountLogged(log::Level::Error, "bundle '"), 1u) << "cut at " << len;
  }
  EXPECT_FALSE(Bundle::Open(dir.path() / "missing"));
  EXPECT_FALSE(Bundle::Open(dir.path())) << "a folder is not a bundle";
}

TEST_F(BundleFormat, ACorruptPayloadLoadsNothingWhileTheRestLoads) {
  std::string bytes = format::Encode(Sample());
  const size_t at = bytes.find("hello");
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'J';
  auto b = Bundle::Open(Write("props", bytes));
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->LoadAsset("notes"));
  EXPECT_EQ(CountLogged(log::Level::Error, "is corrupt"), 1u);
  EXPECT_TRUE(b->LoadAsset("blob"));
  ExpectError("is corrupt");

  auto bad = Sample();
  bad.assets = {{AssetType::Template, "crate", {}, "[1, 2]"}, {AssetType::Settings, "tuning", {}, "not json"}};
  auto c = Bundle::Open(Write("bad", format::Encode(bad)));
  EXPECT_FALSE(c->LoadAsset("crate"));
  EXPECT_FALSE(c->LoadAsset("tuning"));
  ExpectError("is not a JSON object");
}

TEST_F(BundleFormat, TemplateReferencesResolveAgainstOpenBundles) {
  format::SourceBundle base;
  base.name = "shared/base";
  base.assets = {{AssetType::Template, "wheel", {}, R"({"name":"Wheel","children":[{"name":"Rim"}]})"}};
  format::SourceBundle cars;
  cars.name = "models/cars";
  cars.dependencies = {"shared/base"};
  cars.assets = {
      {AssetType::Template, "car", {},
       R"({"name":"Car","children":[{"template":"Wheel","name":"FrontWheel","position":[0,0,1],
           "children":[{"name":"Cap"}]},{"template":"ghost","name":"Spare"}]})"},
      {AssetType::Template, "loop", {}, R"({"name":"Loop","children":[{"template":"loop"}]})"},
      {AssetType::Scene, "assets/scenes/lot.scene", "Lot", R"({"objects":[{"template":"car","name":"Parked"}]})"},
  };
  auto baseBundle = Bundle::Open(Write("base", format::Encode(base)));
  auto carBundle = Bundle::Open(Write("cars", format::Encode(cars)));

  auto car = carBundle->LoadAsset<TemplateAsset>("car");
  ASSERT_TRUE(car);
  Entity* e = car->Instantiate();
  Transform* front = e->transform().Find("FrontWheel");
  ASSERT_TRUE(front) << "the referencing entity's name replaces the template's";
  EXPECT_FLOAT_EQ(front->localPosition().z, 1.0f);
  EXPECT_TRUE(front->Find("Rim")) << "the template's children come first";
  EXPECT_TRUE(front->Find("Cap")) << "the entity's own children follow";
  EXPECT_TRUE(e->transform().Find("Spare")) << "an unresolved reference keeps the entity's own data";
  ExpectWarning("template 'ghost' for 'Spare' in 'car' is in no loaded bundle");

  EXPECT_TRUE(carBundle->LoadAsset<TemplateAsset>("loop"));
  ExpectWarning("template 'loop' refers to itself through 'New Object' in 'loop'; not expanded");

  ExpectWarning("template 'ghost' for 'Spare' in 'Lot' is in no loaded bundle");
  auto op = carBundle->LoadSceneAsync("Lot", scenes::LoadMode::Single);
  ASSERT_TRUE(op);
  Frame();
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_TRUE(find::ByName("Parked/FrontWheel/Rim"));

  baseBundle->Unload(false);
  ClearLog();
  EXPECT_TRUE(carBundle->LoadSceneData("Lot"));
  // A closed bundle no longer resolves.
  ExpectWarning("template 'wheel' for 'FrontWheel' in 'Lot' is in no loaded bundle");
  EXPECT_FALSE(carBundle->LoadSceneAsync("Nowhere", scenes::LoadMode::Additive));
}

TEST_F(BundleFormat, DeepOrExplodingEntityDataIsRefusedWithOneErrorLine) {
  format::SourceBundle b;
  b.name = "hostile";
  // t0 refers to t1 ten times, t1 to t2 ten times, ...: ten million entities from 500 bytes.
  for (int i = 0; i < 7; ++i)
    b.assets.push_back({AssetType::Template, "t" + std::to_string(i), {},
                        R"({"name":"x","children":[)" +
                            test::Repeated(R"({"template":"t)" + std::to_string(i + 1) + R"("})", 10) + "]}"});
  b.assets.push_back({AssetType::Template, "t7", {}, R"({"name":"leaf"})"});
  // r0 refers to r1, r1 to r2, ... twenty deep.
  for (int i = 0; i < 20; ++i)
    b.assets.push_back({AssetType::Template, "r" + std::to_string(i), {},
                        R"({"name":"r","children":[{"template":"r)" + std::to_string(i + 1) + R"("}]})"});
  b.assets.push_back({AssetType::Template, "r20", {}, R"({"name":"end"})"});
  b.assets.push_back({AssetType::Template, "deep", {}, test::NestedEntities(100000)});
  b.assets.push_back({AssetType::Template, "tall", {}, test::NestedEntities(65)});
  b.assets.push_back({AssetType::Scene, "assets/scenes/deep.scene", "Deep",
                      R"({"objects":[)" + test::NestedEntities(100000) + "]}"});
  b.assets.push_back({AssetType::Scene, "assets/scenes/crowd.scene", "Crowd", R"({"objects":[{"template":"t0"}]})"});
  auto bundle = Bundle::Open(Write("hostile", format::Encode(b)));
  ASSERT_TRUE(bundle);
  struct Case {
    std::function<bool()> load;
    const char* line;
  };
  const Case cases[] = {
      {[&] { return bool(bundle->LoadAsset<TemplateAsset>("deep")); }, "template 'deep' is not a JSON object (nested deeper"},
      {[&] { return bool(bundle->LoadAsset<TemplateAsset>("tall")); }, "template 'tall' is refused: entities nest deeper than 64"},
      {[&] { return bool(bundle->LoadAsset<TemplateAsset>("t0")); }, "template 't0' is refused: it expands past 100000 entities"},
      {[&] { return bool(bundle->LoadAsset<TemplateAsset>("r0")); }, "template 'r0' is refused: template references nest deeper"},
      {[&] { return bool(bundle->LoadSceneData("Deep")); }, "scene 'Deep' is not a JSON object (nested deeper"},
      {[&] { return bool(bundle->LoadSceneData("Crowd")); }, "scene 'Crowd' is refused: it expands past 100000 entities"},
  };
  for (const auto& c : cases) ExpectRefused(c.load, c.line);
  auto small = bundle->LoadAsset<TemplateAsset>("t6");
  ASSERT_TRUE(small) << "ten references of one template load";
  EXPECT_EQ(small->Instantiate()->transform().childCount(), 10);
}

TEST_F(BundleFormat, MainManifestListsBundlesDependenciesAndHashes) {
  const std::string text =
      Manifest({{"models/cars", {"shared/base"}, H(0xab)}, {"shared/base", {}, H(0x01)}});
  auto b = Bundle::Open(Write("AssetBundle", text));
  auto m = b->LoadAsset<BundleManifest>("AssetBundleManifest");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetAllAssetBundles(), (std::vector<std::string>{"models/cars", "shared/base"}));
  EXPECT_EQ(m->GetAllDependencies("models/cars"), std::vector<std::string>{"shared/base"});
  EXPECT_TRUE(m->GetAllDependencies("nothing").empty());
  EXPECT_EQ(m->GetAssetBundleHash("models/cars").ToString(), "abababababababababababababababab");
  EXPECT_FALSE(m->GetAssetBundleHash("nothing").isValid());

  EXPECT_EQ(m->RemoveBundles([](const std::string& n) { return n == "shared/base"; }), 1u);
  EXPECT_TRUE(m->GetAllDependencies("models/cars").empty()) << "dependencies on a removed bundle go too";
}

TEST_F(BundleFormat, ManifestRefusesUnsafeNamesAndDropsUnknownDependencies) {
  auto b = Bundle::Open(Write("AssetBundle", Manifest({{"../escape", {}, H(1)},
                                                       {"/etc/passwd", {}, H(2)},
                                                       {"ok", {"../escape", "ghost", "ok"}, H(3)}})));
  auto m = b->LoadAsset<BundleManifest>("AssetBundleManifest");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetAllAssetBundles(), std::vector<std::string>{"ok"});
  EXPECT_TRUE(m->GetAllDependencies("ok").empty());
  EXPECT_EQ(CountLogged(log::Level::Error, "refuses the unsafe bundle name"), 2u);
  EXPECT_EQ(CountLogged(log::Level::Warning, "unknown dependency ok -> ghost"), 1u);
  ExpectWarning("drops the unknown dependency ok -> ghost");
  ExpectError("refuses the unsafe bundle name");

  const std::vector<std::pair<const char*, std::string>> broken = {
      {"not json", "{"},
      {"no list", R"({"Bundles":[]})"},
      {"entry not an object", R"({"AssetBundles":[1]})"},
      {"bad hash", R"({"AssetBundles":[{"Name":"a","Dependencies":[],"Hash":"xyz"}]})"},
      {"dependency not a name", R"({"AssetBundles":[{"Name":"a","Dependencies":[7],"Hash":")" +
                                     std::string(32, 'a') + R"("}]})"},
      {"listed twice", R"({"AssetBundles":[{"Name":"a","Dependencies":[],"Hash":")" + std::string(32, 'a') +
                           R"("},{"Name":"a","Dependencies":[],"Hash":")" + std::string(32, 'b') + R"("}]})"},
  };
  for (const auto& [what, payload] : broken) {
    SCOPED_TRACE(what);
    format::SourceBundle mb;
    mb.name = "AssetBundle";
    mb.assets = {{AssetType::Manifest, "AssetBundleManifest", {}, payload}};
    auto bb = Bundle::Open(Write(std::string("AssetBundle-") + what, format::Encode(mb)));
    ASSERT_TRUE(bb);
    EXPECT_FALSE(bb->LoadAsset<BundleManifest>("AssetBundleManifest"));
  }
  ExpectError("manifest is broken");
}

TEST(BundleDigest, Md5MatchesKnownValuesAndHashTextRoundTrips) {
  EXPECT_EQ(Md5("").ToString(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5("abc").ToString(), "900150983cd24fb0d6963f7d28e17f72");
  auto h = Hash128::Parse("900150983CD24FB0D6963F7D28E17F72");
  ASSERT_TRUE(h);
  EXPECT_EQ(*h, Md5("abc"));
  EXPECT_FALSE(Hash128::Parse("90015098"));
  EXPECT_FALSE(Hash128::Parse(std::string(31, 'a') + "g"));
  EXPECT_FALSE(Hash128{}.isValid());
  test::TempDir d;
  const fs::path p = d.path() / "f";
  std::ofstream(p) << "abc";
  EXPECT_EQ(Md5File(p), Md5("abc"));
  EXPECT_FALSE(Md5File(d.path() / "missing"));
}

}  // namespace
