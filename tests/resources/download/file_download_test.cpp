#include "resources/file_download.h"

#include <gtest/gtest.h>

#include "download_fixture.h"

namespace {

using Code = Tovu::HttpAsyDownload::emErrorCode;
using namespace std::chrono_literals;

class FileDownload : public test::DownloadTest {
 protected:
  std::shared_ptr<Tovu::FileDownload> Run(const std::string& name) {
    auto d = std::make_shared<Tovu::FileDownload>(server->Url("cfg/"), target.path().string(), name);
    d->Start();
    EXPECT_TRUE(FramesUntil([&] { return d->IsDone(); })) << name;
    return d;
  }
  test::TempDir target;
};

TEST_F(FileDownload, IsDoneWithItsSizesWhateverLengthTheServerDeclared) {
  Serve("cfg/plain.cfg", test::Pattern(3000));
  Serve("cfg/nolength.cfg", test::Pattern(2500, 2));
  Serve("cfg/empty.cfg", "");
  server->SetFault("cfg/nolength.cfg", {.omitLength = true});
  struct Case {
    const char* name;
    int64_t size;
  };
  for (const Case& c : {Case{"plain.cfg", 3000}, Case{"nolength.cfg", 2500}, Case{"empty.cfg", 0}}) {
    SCOPED_TRACE(c.name);
    auto d = Run(c.name);
    EXPECT_FALSE(d->IsFailed());
    EXPECT_EQ(d->CompletedSize(), c.size);
    EXPECT_EQ(d->TotalSize(), c.size);
    EXPECT_EQ(engine::files::Size(target.path() / c.name), c.size);
  }
}

TEST_F(FileDownload, AMissingFileFailsWithTheConnectionsCode) {
  auto d = Run("absent.cfg");
  EXPECT_TRUE(d->IsFailed());
  EXPECT_EQ(d->ErrorCode(), Code::NoResponse);
  EXPECT_FALSE(engine::files::Exists(target.path() / "absent.cfg"));
  d->Reset(d->URL, d->RootPath, "other.cfg");
  EXPECT_FALSE(d->IsDone());
  EXPECT_FALSE(d->IsFailed());
}

TEST_F(FileDownload, ADroppedDownloadHearsNothingMore) {
  Serve("cfg/slow.cfg", test::Pattern(5000));
  server->SetFault("cfg/slow.cfg", {.stallAfter = 1000});
  auto d = std::make_shared<Tovu::FileDownload>(server->Url("cfg/"), target.path().string(), "slow.cfg");
  d->Start();
  d->Cancel();
  d.reset();
  server->Stop();  // ends the stalled reply; the cancelled connection reports to no one
  Frames(2);
  EXPECT_FALSE(engine::files::Exists(target.path() / "slow.cfg"));
}

}  // namespace
