#include "resources/update_journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "bundle_test_fixture.h"

namespace {

using Journal = Tovu::Bundle::UpdateJournal;

class UpdateJournal : public test::BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    SampleSet().Write(Packaged());
    ASSERT_NO_FATAL_FAILURE(LaunchManager());
    packagedCars = ReadInstalled("models/cars");
  }
  std::filesystem::path Scratch() const { return Installed() / "UpdaterCache"; }

  std::string packagedCars;
};

// A journal the next start cannot trust, or cannot end, leaves no mixed set: the start
// installs the packaged set afresh, and nothing outside the folders is touched.
TEST_F(UpdateJournal, OneThatCannotBeEndedGivesAFreshInstallOfThePackagedSet) {
  const std::string outside = (persistentPath() / "outside").string();
  struct Case {
    const char* what;
    std::string text;
    bool movesFail = false;
  };
  const Case cases[] = {
      {"not JSON", "{\"Version\": \"1.1.0\", \"Moves\": ["},
      {"a move out of its folder", R"({"Version": "1.1.0", "Moves": ["../../outside"]})"},
      {"a delete by an absolute path", R"({"Version": "1.1.0", "Deletes": [")" + outside + R"("]})"},
      {"a move whose files are both gone", R"({"Version": "1.0.0", "Moves": ["models/gone"]})"},
      {"a version the moved manifest does not give", R"({"Version": "9.9.9", "Moves": ["models/cars"]})"},
      {"a move that fails", R"({"Version": "1.0.0", "Moves": ["models/cars"]})", true},
  };
  AllowError("an unfinished update can not be ended");
  AllowError("UpdateJournal");
  ExpectError("[json.exception.parse_error.101]");  // the journal that is not JSON
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // What a stopped update left: a new bundle in place, another staged, the journal.
    engine::files::WriteTextAtomic(Installed() / "models/cars", "new cars");
    engine::files::WriteTextAtomic(Scratch() / "models/cars", "newer cars");
    engine::files::WriteTextAtomic(outside, "keep");
    engine::files::WriteTextAtomic(Journal::Path(), c.text);
    ClearLog();
    Restart();
    if (c.movesFail)
      Journal::SetHook([](Journal::Op op, const std::string&) { return op == Journal::Op::Move ? EACCES : 0; });
    Tovu::Bundle::AssetBundleManager* m = LaunchManager();
    EXPECT_FALSE(m->IsFailed());
    EXPECT_EQ(m->strVersion, "1.0.0");
    EXPECT_EQ(ReadInstalled("models/cars"), packagedCars);
    EXPECT_FALSE(Journal::Pending());
    std::string kept;
    EXPECT_TRUE(engine::files::ReadText(outside, kept));
    EXPECT_EQ(kept, "keep");
    EXPECT_TRUE(Logged(engine::log::Level::Error, "an unfinished update can not be ended"));
  }
}

}  // namespace
