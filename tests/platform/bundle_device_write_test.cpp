#include <gtest/gtest.h>

#include "platform/engine/files.h"

namespace {

// Installation writes through the atomic writer; a full disk must read as one, and a
// device target must stay a device.
TEST(EngineFiles, WritingToAFullDeviceGivesDiskFullAndLeavesTheDevice) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(engine::files::WriteBytesAtomic("/dev/full", "abc", 3), engine::files::WriteResult::DiskFull);
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_FALSE(fs::exists("/dev/full.tmp"));
}

}  // namespace
