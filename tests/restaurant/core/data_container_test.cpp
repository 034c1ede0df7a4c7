/*
 * Runs the keyed item containers, and the decoding functions under them, on real encoded tables.
 * The fixture copies the tables into a temporary folder and gives that folder to the engine as its
 * data path, so a test can delete, cut or replace recipes.bytes before anything reads it. A shared
 * container reads its table once and keeps the result, so a test must damage the file before it
 * asks for items, and needs Restart to get an unbuilt container again. Containers made from bytes
 * go through the same decoding without touching the file.
 */
#include "restaurant/core/data_container.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "keyed_records.pb.h"
#include "restaurant/core/data_access.h"
#include "services/utils.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace rec = hmtest::records;
namespace R = Tovu::Restaurant;
using Recipes = R::DataContainer<std::string, rec::Recipe>;
using Levels = R::DataContainer<int32_t, rec::LevelRow>;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector and no error, so callers that depend on the
// content check its size first.
Bytes ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncation matters when the new content is shorter than the old, which would otherwise leave its
// tail behind. The temporary stream closes at the end of the statement, so the bytes are in the
// file when this returns.
void WriteAll(const fs::path& p, const Bytes& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
}

// Takes serialized protobuf data as well as plain text: the view carries its length, so zero bytes
// inside are kept.
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Keeps order and repeats, so one comparison checks the file order and that rows with equal keys
// stay in the list.
std::vector<std::string> Names(const std::vector<rec::Recipe>& items) {
  std::vector<std::string> out;
  for (const auto& r : items) out.push_back(r.name());
  return out;
}

// The packaged data folder of each test: a copy of the tables protoc encoded from
// tests/records, which a test may overwrite.
class KeyedDataTest : public test::EngineTest {
 protected:
  // Copies first, so the tables are in place before the engine learns the path. This works once
  // for each fixture object, because a second copy onto the existing files would throw.
  test::FixtureOptions Options() override {
    fs::copy(fs::path(HM_KEYED_DATA) / "KeyedData", data_.path() / "KeyedData", fs::copy_options::recursive);
    test::FixtureOptions o;
    o.dataPath = data_.path();
    return o;
  }
  fs::path RecipesFile() const { return data_.path() / "KeyedData" / "recipes.bytes"; }

  // The engine's data path and RecipesFile both point into this folder, so what a test writes
  // there is what the containers read.
  test::TempDir data_;
};

using DataContainer = KeyedDataTest;
using DataAccess = KeyedDataTest;

// Four rows give three keys, so one key occurs twice. The list keeps all four rows, while the map
// keeps the later of the two and IDs names each key once; R1 therefore answers with the third row,
// Soup.
TEST_F(DataContainer, ReadsTheItemsInFileOrderAndTheLaterOfTwoEqualKeysWins) {
  Recipes& recipes = Recipes::Instance();
  EXPECT_EQ(recipes.keyName(), "ID");
  EXPECT_EQ(Names(recipes.Items()), (std::vector<std::string>{"Grilled cheese", "Fries", "Soup", "Shake"}));
  ASSERT_NE(recipes.ItemMap(), nullptr);
  EXPECT_EQ(recipes.ItemMap()->size(), 3u);
  ASSERT_NE(recipes.Item("R1"), nullptr);
  EXPECT_EQ(recipes.Item("R1")->name(), "Soup");
  EXPECT_EQ(recipes["R2"]->code(), "fries");
  EXPECT_EQ(recipes.IDs(), (std::vector<std::string>{"R1", "R2", "R3"}));
  EXPECT_TRUE(recipes.Contains("R3"));
  EXPECT_FALSE(recipes.Contains("R9"));
  EXPECT_EQ(recipes.Item("R9"), nullptr);
  EXPECT_TRUE(Logged(engine::log::Level::Info, "KeyedData/recipes.bytes"));
  // Built once: a changed file is not read again.
  fs::remove(RecipesFile());
  EXPECT_EQ(recipes.Items().size(), 4u);
  EXPECT_EQ(&Recipes::Instance(), &recipes);
}

TEST_F(DataContainer, TheSharedContainerKeepsTheKeyNameItWasMadeWith) {
  EXPECT_EQ(Recipes::Instance().keyName(), "ID");
  // The container already exists at this point, so the key name passed here has no effect.
  Recipes& again = Recipes::GetInstance("Code");
  EXPECT_EQ(&again, &Recipes::Instance());
  EXPECT_EQ(again.keyName(), "ID");
  // "soup" is a value of Code, as the second half shows, so not finding it proves that the map is
  // still built on ID.
  EXPECT_FALSE(again.Contains("soup"));

  Restart();  // a new run: the first request decides the key
  Recipes& byCode = Recipes::GetInstance("Code");
  EXPECT_EQ(byCode.keyName(), "Code");
  ASSERT_NE(byCode.Item("soup"), nullptr);
  EXPECT_EQ(byCode.Item("soup")->id(), "R1");
  EXPECT_EQ(Recipes::Instance().keyName(), "Code");
}

TEST_F(DataContainer, ACreatedContainerDecodesItsOwnBytesApartFromTheSharedOne) {
  rec::Recipe_ARRAY array;
  rec::Recipe* r = array.add_items();
  r->set_id("X1");
  r->set_name("Pancakes");
  std::string wire;
  // A serialized array message has the same form as the content of a table file, so it can serve
  // as a container's source.
  ASSERT_TRUE(array.SerializeToString(&wire));

  auto own = Recipes::CreateInstace(Text(wire), "ID");
  EXPECT_EQ(Names(own->Items()), (std::vector<std::string>{"Pancakes"}));
  EXPECT_TRUE(own->Contains("X1"));
  EXPECT_EQ(Recipes::Instance().Items().size(), 4u);
  EXPECT_FALSE(Recipes::Instance().Contains("X1"));
  EXPECT_NE(own.get(), &Recipes::Instance());
  // The bytes are read once and dropped; new bytes count only for an unbuilt list.
  own->SetSource(Bytes{});
  // Items was called above, so the list is built and stays at 1. Decoding the empty source now
  // would give 0.
  EXPECT_EQ(own->Items().size(), 1u);
}

TEST_F(DataContainer, NumberKeysAndItemTypesWithoutTheKeyMember) {
  Levels& byLevel = Levels::GetInstance("level");
  // The keys come back in ascending order, although the first row of the file is the one labelled
  // "third".
  EXPECT_EQ(byLevel.IDs(), (std::vector<int32_t>{1, 2, 3}));
  ASSERT_NE(byLevel.Item(2), nullptr);
  EXPECT_EQ(byLevel.Item(2)->label(), "second");

  // LevelRow has no "ID": no map, so nothing is found, without an error.
  std::string wire;
  rec::LevelRow_ARRAY array;
  *array.add_items() = *byLevel.Item(1);
  ASSERT_TRUE(array.SerializeToString(&wire));
  auto byID = Levels::CreateInstace(Text(wire), "ID");
  EXPECT_EQ(byID->Items().size(), 1u);
  // Null means that the item type has no member of that name. A member of the wrong type gives a
  // map that exists but is empty, so callers of ItemMap have to tell the two apart.
  EXPECT_EQ(byID->ItemMap(), nullptr);
  EXPECT_FALSE(byID->Contains(1));
  EXPECT_EQ(byID->Item(1), nullptr);
  EXPECT_TRUE(byID->IDs().empty());
}

TEST_F(DataContainer, AKeyMemberOfAnotherKindLogsOneErrorAndMapsNothing) {
  // "name" is text, the key a number; "tags" is a list.
  auto byName = R::DataContainer<int32_t, rec::Recipe>::CreateInstace(ReadAll(RecipesFile()), "name");
  EXPECT_EQ(byName->Items().size(), 4u);
  ASSERT_NE(byName->ItemMap(), nullptr);
  EXPECT_TRUE(byName->ItemMap()->empty());
  auto& byTags = R::DataContainer<std::string, rec::LevelRow>::GetInstance("tags");
  EXPECT_FALSE(byTags.Contains("a"));
  // Items and ItemMap were called several times, yet the misfit is logged once: the map is not
  // attempted again on each call.
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "hmtest.records.Recipe: key name does not fit the key type"), 1u);
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "hmtest.records.LevelRow: key tags is a list"), 1u);
  ExpectError("does not fit the key type");
  ExpectError("is a list");
}

// Each broken data file gives one error line and an empty container; so do the same
// bytes given as a container's source.
TEST_F(DataContainer, ABrokenDataFileLeavesTheContainerEmptyWithOneError) {
  const Bytes good = ReadAll(RecipesFile());
  // The cases below cut at byte 7 and at one before the end. An unread file would give an empty
  // vector, for which those iterator ranges are invalid.
  ASSERT_GT(good.size(), 10u);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool asSource;  // the file's bytes can also be given as a source
  };
  const std::vector<Case> cases = {
      {"missing", [](const fs::path& f) { fs::remove(f); }, false},
      {"a folder", [](const fs::path& f) { fs::remove(f), fs::create_directory(f); }, false},
      {"cut by one byte", [&](const fs::path& f) { WriteAll(f, Bytes(good.begin(), good.end() - 1)); }, true},
      {"cut in the middle", [&](const fs::path& f) { WriteAll(f, Bytes(good.begin(), good.begin() + 7)); }, true},
      {"a length past the end",
       [&](const fs::path& f) {
         Bytes b = good;
         // The bad entry follows a complete table, so the decoder has passed four good items
         // before it fails. The container must still end up empty, not half filled.
         b.insert(b.end(), {0x0a, 0xff, 0xff, 0xff, 0xff, 0x07, 0x0a});  // items entry of 2 GiB
         WriteAll(f, b);
       },
       true},
      {"text", [](const fs::path& f) { WriteAll(f, Text("not a data file\n")); }, true},
      {"noise", [](const fs::path& f) { WriteAll(f, Bytes(64, 0xff)); }, true},
      {"oversized", [](const fs::path& f) { fs::resize_file(f, Tovu::Utils::kMaxBinaryFileBytes + 1); }, false},
  };
  ExpectError("hmtest.records.Recipe: ");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new run is needed for each case, since the shared container of the case before would keep
    // its result.
    Restart();
    ClearLog();
    // The case before may have left a folder or nothing at all here; remove_all copes with both.
    fs::remove_all(RecipesFile());
    WriteAll(RecipesFile(), good);
    c.make(RecipesFile());

    Recipes& recipes = Recipes::Instance();
    EXPECT_TRUE(recipes.Items().empty());
    EXPECT_FALSE(recipes.Contains("R1"));
    EXPECT_TRUE(recipes.IDs().empty());
    if (c.asSource) {
      auto fromSource = Recipes::CreateInstace(ReadAll(RecipesFile()), "ID");
      EXPECT_TRUE(fromSource->Items().empty());
      EXPECT_FALSE(fromSource->Contains("R1"));
    }
    // One error comes from the shared container and one more from the container made from bytes:
    // "text" gives 2, "missing" gives 1. The repeated Items, Contains and IDs calls add none.
    EXPECT_EQ(CountLogged(engine::log::Level::Error, ""), c.asSource ? 2u : 1u);
    EXPECT_EQ(CountLogged(engine::log::Level::Error, "hmtest.records.Recipe: "), c.asSource ? 2u : 1u);
  }
}

TEST_F(DataContainer, AnEmptyFileHoldsNoItemsAndIsNoError) {
  // Zero bytes are a valid protobuf encoding of a message with no fields set, so decoding succeeds
  // and the map exists, with no entries.
  WriteAll(RecipesFile(), {});
  EXPECT_TRUE(Recipes::Instance().Items().empty());
  ASSERT_NE(Recipes::Instance().ItemMap(), nullptr);
  EXPECT_TRUE(Recipes::Instance().ItemMap()->empty());
}

TEST_F(DataContainer, AnItemTypeWithoutATableLogsWhatIsMissing) {
  // The second pair of parentheses keeps the macro from splitting its argument at the comma
  // between the template arguments.
  EXPECT_TRUE((R::DataContainer<std::string, rec::Orphan>::Instance().Items().empty()));
  EXPECT_TRUE((R::DataContainer<std::string, rec::Stray>::Instance().Items().empty()));
  EXPECT_TRUE(Logged(engine::log::Level::Error,
                     "hmtest.records.Orphan: hmtest.records.Orphan_ARRAY is not a Protocol Buffers message type"));
  // Stray gets one stage further than Orphan: its array type is found, and the lookup stops at the
  // type that names the file.
  EXPECT_TRUE(Logged(engine::log::Level::Error,
                     "hmtest.records.Stray: hmtest.records.Stray_ARRAY_DATAPATH is not a Protocol Buffers message type"));
  ExpectError("Orphan_ARRAY is not");
  ExpectError("Stray_ARRAY_DATAPATH is not");
}

TEST_F(DataAccess, DecodesTheFileThatTheDataPathTypeNames) {
  const auto record = R::DataAccess::Deserializer("hmtest.records.Recipe_ARRAY");
  ASSERT_NE(record, nullptr);
  // The cast succeeds only if the decoder created the generated class, not a dynamic message with
  // the same descriptor.
  const auto* array = dynamic_cast<const rec::Recipe_ARRAY*>(record.get());
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->items_size(), 4);
  EXPECT_EQ(array->items(3).name(), "Shake");
  EXPECT_TRUE(Logged(engine::log::Level::Info, "KeyedData/recipes.bytes"));

  const auto typed = R::DataAccess::Deserializer<rec::LevelRow_ARRAY, rec::LevelRow_ARRAY_DATAPATH>();
  EXPECT_EQ(typed.items_size(), 3);
  EXPECT_EQ(typed.items(0).label(), "third");

  std::string wire;
  ASSERT_TRUE(typed.SerializeToString(&wire));
  const auto fromSource = R::DataAccess::Deserializer("hmtest.records.LevelRow_ARRAY", Text(wire));
  // The result is known here only as a base message, so the count is read through reflection.
  EXPECT_EQ(fromSource->GetReflection()->FieldSize(*fromSource, fromSource->GetDescriptor()->FindFieldByName("items")),
            3);
}

TEST_F(DataAccess, ATypeThatIsNoMessageTypeIsAnArgumentErrorNamingIt) {
  auto message = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    // Reached when f throws nothing; the text matches no expected message, so the comparison fails
    // and shows why.
    return "no argument error";
  };
  EXPECT_EQ(message([] { (void)R::DataAccess::Deserializer("hmtest.records.Missing_ARRAY"); }),
            "hmtest.records.Missing_ARRAY is not a Protocol Buffers message type");
  EXPECT_EQ(message([] { (void)R::DataAccess::Deserializer("hmtest.records.Stray_ARRAY"); }),
            "hmtest.records.Stray_ARRAY_DATAPATH is not a Protocol Buffers message type");
  // With bytes given no file is needed, and still the type name is checked before anything is
  // decoded.
  EXPECT_EQ(message([] { (void)R::DataAccess::Deserializer("hmtest.records.STRAY_NONE", Bytes{}); }),
            "hmtest.records.STRAY_NONE is not a Protocol Buffers message type");
  // A data-path type needs its text member.
  EXPECT_EQ(message([] { (void)R::DataAccess::FileAddress(rec::Orphan()); }), "hmtest.records.Orphan has no text member dataPath");
}

}  // namespace
