#include <gtest/gtest.h>

#include "platform/bundle/packaged_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class PackagedFile : public test::EngineTest {
 protected:
  std::string Put(const std::string& name, const std::string& text) {
    const auto p = dir.path() / name;
    files::WriteTextAtomic(p, text);
    return p.string();
  }
  test::TempDir dir;
};

TEST_F(PackagedFile, ReadsInALaterFrameWithErrorsAsText) {
  auto ok = packaged::Request("file://" + Put("a.txt", "abc"));
  auto missing = packaged::Request("file://" + (dir.path() / "none").string());
  auto outside = packaged::Request("../escape");
  EXPECT_FALSE(ok->isDone());
  EXPECT_EQ(packaged::InFlight(), 3u);
  Frame();
  ASSERT_TRUE(ok->isDone());
  EXPECT_EQ(std::string(ok->bytes().begin(), ok->bytes().end()), "abc");
  EXPECT_TRUE(ok->error().empty());
  EXPECT_NE(missing->error().find("file not found"), std::string::npos);
  EXPECT_NE(outside->error().find("invalid path"), std::string::npos);
  EXPECT_EQ(packaged::InFlight(), 0u);
  ok->Release();
  EXPECT_TRUE(ok->bytes().empty());
}

TEST_F(PackagedFile, FaultsInjectErrorsEmptyDeliveriesAndDelays) {
  const std::string path = Put("b.bin", "xyz");
  packaged::SetFault("b.bin", {.error = "device busy"});
  auto failed = packaged::Request(path);
  packaged::ClearFaults();
  packaged::SetFault("b.bin", {.error = {}, .noBytes = true});
  auto empty = packaged::Request(path);
  packaged::ClearFaults();
  packaged::SetFault("b.bin", {.error = {}, .noBytes = false, .delayFrames = 2});
  auto slow = packaged::Request(path);
  Frame();
  EXPECT_EQ(failed->error(), "device busy");
  EXPECT_TRUE(empty->isDone());
  EXPECT_TRUE(empty->error().empty());
  EXPECT_TRUE(empty->bytes().empty());
  EXPECT_FALSE(slow->isDone());
  Frames(2);
  EXPECT_TRUE(slow->isDone());
  EXPECT_EQ(slow->bytes().size(), 3u);
  EXPECT_EQ(packaged::RequestCount(), 3u);
}

}  // namespace
