#include "resources/http_asy_download.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "download_fixture.h"
#include "platform/http/http.h"

namespace {

using Connection = Tovu::HttpAsyDownload;
using Code = Connection::emErrorCode;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HttpAsyDownload : public test::DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    source = test::Pattern(100000);
    Serve("files/data.bin", source);
    SetMtime("files/data.bin", 1700000000);
    connection = Connection::Create(server->Url("files/"));
  }
  void SetMtime(const std::string& rel, time_t t) {
    utimbuf times{t, t};
    ::utime((served.path() / rel).c_str(), &times);
  }
  // One attempt to its end.
  void Run(const std::string& name = "data.bin") {
    log.Reset();
    connection->Start(target.path().string(), name, log.Notify(), log.Error());
    ASSERT_TRUE(log.WaitEnd()) << "the attempt did not end";
  }
  fs::path Final() const { return target.path() / "data.bin"; }
  // Every attempt that fails says so.
  void ExpectFailures(const std::string& name = "data.bin") {
    ExpectWarning("HttpAsyDownload - \"" + name + "\" download failed!");
  }
  fs::path Temp() const { return target.path() / "data.bin.download"; }

  std::string source;
  test::TempDir target;
  test::ConnectionLog log;
  std::shared_ptr<Connection> connection;
};

using DownloadContent = test::EngineTest;

TEST_F(HttpAsyDownload, AFreshDownloadArrivesWholeInKiBPiecesAndLeavesNoTemporaryFile) {
  engine::files::WriteTextAtomic(Final(), "an older, different file of the same name");
  Run();
  EXPECT_EQ(log.completions, 1);
  EXPECT_EQ(log.failures, 0);
  EXPECT_TRUE(connection->IsDone());
  EXPECT_EQ(connection->ErrorCode(), Code::None);
  EXPECT_EQ(connection->Length(), 100000);
  EXPECT_EQ(connection->CompletedLength(), 100000);
  EXPECT_EQ(log.Bytes(), 100000);
  for (int64_t c : log.chunks) EXPECT_LE(c, Tovu::DownloadContent::BUFFER_SIZE);
  EXPECT_EQ(Read(Final()), source) << "the earlier file is replaced";
  EXPECT_FALSE(engine::files::Exists(Temp()));
  const auto requests = server->RequestsFor("files/data.bin");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("if-modified-since"), "Mon, 01 Jan 0001 00:00:00 GMT");
  EXPECT_EQ(requests[0].Header("connection"), "close");
  EXPECT_EQ(requests[0].Header("range"), "");
}

TEST_F(HttpAsyDownload, ACutDownloadKeepsItsDataAndResumesWithARangeToTheSourcesMd5) {
  ExpectFailures();
  server->SetFault("files/data.bin", {.cutAfter = 40000, .times = 1});
  Run();
  EXPECT_EQ(connection->ErrorCode(), Code::DownloadError);
  EXPECT_EQ(log.failures, 1);
  EXPECT_EQ(log.completions, 0);
  const std::string kept = Read(Temp());
  ASSERT_EQ(kept.size(), 40000u + Tovu::DownloadContent::FILE_LAST_MODIFIED_SIZE);
  EXPECT_EQ(kept.substr(0, 40000), source.substr(0, 40000));
  EXPECT_EQ(kept.substr(40000),
            Tovu::DownloadContent::FormatTrailer(Tovu::DownloadContent::TicksFromUnixSeconds(1700000000)))
      << "the trailer is the reply's Last-Modified in ticks";

  Run();
  EXPECT_EQ(connection->ErrorCode(), Code::None);
  EXPECT_EQ(connection->Length(), 100000);
  EXPECT_EQ(connection->CompletedLength(), 60000);
  const auto requests = server->RequestsFor("files/data.bin");
  ASSERT_EQ(requests.size(), 3u) << "cut, 304, range";
  EXPECT_EQ(requests[1].Header("if-modified-since"), engine::http::FormatDate(1700000000));
  EXPECT_EQ(requests[1].Header("range"), "");
  EXPECT_EQ(requests[2].Header("range"), "bytes=40000-");
  EXPECT_EQ(engine::bundle::Md5File(Final()), engine::bundle::Md5(source));
  EXPECT_FALSE(engine::files::Exists(Temp()));
}

TEST_F(HttpAsyDownload, AFileChangedOnTheServerReplacesTheKeptDataFromItsFirstByte) {
  ExpectFailures();
  server->SetFault("files/data.bin", {.cutAfter = 30000, .times = 1});
  Run();
  ASSERT_EQ(connection->ErrorCode(), Code::DownloadError);
  const std::string fresh = test::Pattern(50000, 7);
  Serve("files/data.bin", fresh);
  SetMtime("files/data.bin", 1700000500);
  Run();
  EXPECT_EQ(connection->ErrorCode(), Code::None);
  EXPECT_EQ(Read(Final()), fresh);
  EXPECT_EQ(server->RequestsFor("files/data.bin").size(), 2u) << "the 200 needs no range request";
}

TEST_F(HttpAsyDownload, AStalledBodyTimesOutKeepingItsDataAndTheNextStartResumes) {
  ExpectFailures();
  Connection::SetTimeouts(3s, 1s);
  server->SetFault("files/data.bin", {.stallAfter = 20000, .times = 1});
  Run();
  EXPECT_EQ(connection->ErrorCode(), Code::TimeOut);
  EXPECT_EQ(Read(Temp()).size(), 20000u + Tovu::DownloadContent::FILE_LAST_MODIFIED_SIZE);
  Run();
  EXPECT_EQ(connection->ErrorCode(), Code::None);
  EXPECT_EQ(Read(Final()), source);
  EXPECT_EQ(server->RequestsFor("files/data.bin").back().Header("range"), "bytes=20000-");
}

// An attempt stopped after the last byte but before the end of the reply (an abort, a
// crash) keeps the whole file: the range request gets 416 for the file's length.
TEST_F(HttpAsyDownload, AKeptPartHoldingTheWholeFileCompletesOnTheServersUnsatisfiableRange) {
  engine::files::WriteTextAtomic(
      Temp(), source + Tovu::DownloadContent::FormatTrailer(Tovu::DownloadContent::TicksFromUnixSeconds(1700000000)));
  Run();
  EXPECT_EQ(connection->ErrorCode(), Code::None) << Connection::ErrorCodeName(connection->ErrorCode());
  EXPECT_EQ(log.completions, 1);
  EXPECT_EQ(log.failures, 0);
  EXPECT_EQ(connection->Length(), 100000);
  EXPECT_EQ(connection->CompletedLength(), 0) << "no byte came again";
  EXPECT_EQ(Read(Final()), source);
  EXPECT_FALSE(engine::files::Exists(Temp()));
  const auto requests = server->RequestsFor("files/data.bin");
  ASSERT_EQ(requests.size(), 2u) << "304, then the range";
  EXPECT_EQ(requests[1].Header("range"), "bytes=100000-");
}

TEST_F(HttpAsyDownload, AKeptPartBeyondTwoGiBAsksForItsRangeWithA64BitOffset) {
  constexpr int64_t kKept = (3ll << 30) + 5;  // a sparse file: no disk is used
  {
    std::ofstream(Temp(), std::ios::binary) << "";
    std::filesystem::resize_file(Temp(), kKept);
    std::ofstream(Temp(), std::ios::binary | std::ios::in | std::ios::ate)
        << Tovu::DownloadContent::FormatTrailer(Tovu::DownloadContent::TicksFromUnixSeconds(1700000000));
  }
  Run();
  const auto requests = server->RequestsFor("files/data.bin");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("range"), "bytes=3221225477-");
  EXPECT_EQ(connection->ErrorCode(), Code::NoResponse) << "the server has no such range (416)";
}

// Each failure, the code it ends with, and whether the temporary file survives.
TEST_F(HttpAsyDownload, FailuresEndWithTheirCodeAndKeepDataOnlyAfterTheFileBeganToArrive) {
  struct Case {
    const char* what;
    test::UpdateServer::Fault firstAttempt;  // applied once, before the checked attempt
    test::UpdateServer::Fault fault;
    Code code;
    bool tempKept;
  };
  const test::UpdateServer::Fault none{};
  const test::UpdateServer::Fault cut{.cutAfter = 10000, .times = 1};
  const Case cases[] = {
      {"404", none, {.status = 404}, Code::NoResponse, false},
      {"500", none, {.status = 500}, Code::NoResponse, false},
      {"headers too late", none, {.delayHeadersMs = 3000}, Code::TimeOut, false},
      {"cut short", none, {.cutAfter = 5000}, Code::DownloadError, true},
      {"range starting elsewhere", cut, {.wrongContentRange = true}, Code::NoResponse, false},
      {"range answered with 304", cut, {.notModifiedToRange = true}, Code::Abort, false},
      {"range answered with the whole file", cut, {.ignoreRange = true}, Code::NoResponse, false},
  };
  ExpectFailures();
  Connection::SetTimeouts(1s, 3s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::files::Remove(Temp());
    engine::files::Remove(Final());
    server->ClearFaults();
    if (c.firstAttempt.cutAfter >= 0) {
      server->SetFault("files/data.bin", c.firstAttempt);
      Run();
      ASSERT_TRUE(engine::files::IsFile(Temp()));
    }
    server->SetFault("files/data.bin", c.fault);
    Run();
    EXPECT_EQ(connection->ErrorCode(), c.code) << Connection::ErrorCodeName(connection->ErrorCode());
    EXPECT_EQ(log.failures, 1);
    EXPECT_EQ(log.completions, 0);
    EXPECT_EQ(engine::files::IsFile(Temp()), c.tempKept);
    EXPECT_FALSE(engine::files::Exists(Final()));
  }
}

// A thread that polls IsDone sees it last: the file is in place by then, or the code of
// the failure to put it there is set.
TEST_F(HttpAsyDownload, APollerThatSeesDoneFindsTheFileInPlaceOrTheErrorSet) {
  for (bool moveFails : {false, true}) {
    SCOPED_TRACE(moveFails ? "the move into place fails" : "the move succeeds");
    engine::files::RemoveAll(Final());
    // A folder that is not empty cannot be replaced by the downloaded file. The data a
    // failed move leaves has no trailer, so the next try starts it afresh.
    if (moveFails) {
      engine::files::WriteTextAtomic(Final() / "in the way", "x");
      ExpectFailures();
      ExpectWarning("ReadLastModified() -  FALIED! " + Final().string());
    }
    for (int i = 0; i < 20; ++i) {
      auto c = Connection::Create(server->Url("files/"));
      Code seen = Code::None;
      bool fileThere = false;
      std::thread poller([&] {
        while (!c->IsDone()) std::this_thread::yield();
        seen = c->ErrorCode();
        fileThere = engine::files::IsFile(Final());
      });
      log.Reset();
      c->Start(target.path().string(), "data.bin", log.Notify(), log.Error());
      ASSERT_TRUE(log.WaitEnd());
      poller.join();
      ASSERT_EQ(seen, moveFails ? Code::DownloadError : Code::None) << "try " << i;
      ASSERT_EQ(fileThere, !moveFails) << "try " << i;
      if (!moveFails) engine::files::Remove(Final());
    }
  }
}

// A file given a most length is refused past it, however the server frames the body, and
// nothing of it stays to resume from.
TEST_F(HttpAsyDownload, AFileLongerThanItsMostLengthFailsThereAndIsNotKept) {
  struct Case {
    const char* what;
    test::UpdateServer::Fault fault;
    int64_t maxLength;
    Code code;
  };
  const test::UpdateServer::Fault cut{.cutAfter = 40000, .times = 1};
  const Case cases[] = {
      {"exactly the most", {}, 100000, Code::None},
      {"declared one byte longer", {}, 99999, Code::DownloadError},
      {"10^12 bytes declared", {.declareLength = 1'000'000'000'000, .extraBytes = 1 << 20}, 100000, Code::DownloadError},
      {"no length, running past it", {.omitLength = true, .extraBytes = 1 << 20}, 100000, Code::DownloadError},
      {"a kept part whose rest runs past it", {}, 60000, Code::DownloadError},
  };
  ExpectFailures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::files::Remove(Temp());
    engine::files::Remove(Final());
    server->ClearFaults();
    if (c.maxLength == 60000) {
      server->SetFault("files/data.bin", cut);
      Run();
      ASSERT_TRUE(engine::files::IsFile(Temp()));
    }
    server->SetFault("files/data.bin", c.fault);
    log.Reset();
    connection->Start(target.path().string(), "data.bin", log.Notify(), log.Error(), c.maxLength);
    ASSERT_TRUE(log.WaitEnd());
    EXPECT_EQ(connection->ErrorCode(), c.code) << Connection::ErrorCodeName(connection->ErrorCode());
    EXPECT_LE(connection->CompletedLength(), c.maxLength) << "no byte past the most is taken";
    EXPECT_FALSE(engine::files::Exists(Temp()));
    EXPECT_EQ(engine::files::IsFile(Final()), c.code == Code::None);
  }
  EXPECT_TRUE(Logged(engine::log::Level::Warning, "the reply declares 100000 bytes, more than the 99999"));
  EXPECT_TRUE(Logged(engine::log::Level::Warning, "the reply makes the file 100000 bytes, more than the 60000"));
}

TEST_F(HttpAsyDownload, ABodyWithoutLengthIsCompleteWhenTheConnectionCloses) {
  server->SetFault("files/data.bin", {.omitLength = true});
  Run();
  EXPECT_EQ(connection->ErrorCode(), Code::None);
  EXPECT_EQ(Read(Final()), source);
  EXPECT_EQ(connection->Length(), 100000) << "the length of what arrived";
}

TEST_F(HttpAsyDownload, CancelAndAbortEndAStalledAttemptAtOnceWithTheirCode) {
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancel" : "abort");
    engine::files::Remove(Temp());
    server->SetFault("files/data.bin", {.stallAfter = 8000, .times = 1});
    log.Reset();
    connection->Start(target.path().string(), "data.bin", log.Notify(), log.Error());
    // Wait until the data is flowing (the bytes before the stall have arrived).
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (connection->CompletedLength() < 8000 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    ASSERT_EQ(connection->CompletedLength(), 8000);
    cancel ? connection->Cancel() : connection->Abort();
    if (!cancel) {
      EXPECT_TRUE(connection->IsDone()) << "an abort ends the attempt inside the call";
    }
    ASSERT_TRUE(log.WaitEnd(2s));
    EXPECT_EQ(connection->ErrorCode(), cancel ? Code::Cancel : Code::Abort);
    EXPECT_EQ(log.failures, 1);
    EXPECT_EQ(Read(Temp()).size(), 8000u + Tovu::DownloadContent::FILE_LAST_MODIFIED_SIZE);
  }
  connection->Cancel();
  EXPECT_TRUE(connection->IsDone()) << "cancelling with no attempt running only marks it done";
}

TEST_F(HttpAsyDownload, NamesAndUrlsThatCouldEscapeAreRefusedBeforeAnyRequest) {
  ExpectFailures("../escape.bin");
  ExpectFailures();
  Run("../escape.bin");
  EXPECT_EQ(connection->ErrorCode(), Code::NoResponse);
  EXPECT_FALSE(engine::files::Exists(target.path().parent_path() / "escape.bin.download"));
  for (const std::string url : {"ftp://127.0.0.1/files/", "http://user:secret@127.0.0.1/files/"}) {
    connection = Connection::Create(url);
    Run();
    EXPECT_EQ(connection->ErrorCode(), Code::NoResponse) << url;
  }
  EXPECT_TRUE(server->Requests().empty());
  EXPECT_TRUE(Logged(engine::log::Level::Warning, "the URL carries credentials"));
}

TEST_F(HttpAsyDownload, NamesArePercentEncodedInTheUrl) {
  Serve("files/a b/x#y.bin", "x");
  Run("a b/x#y.bin");
  EXPECT_EQ(connection->ErrorCode(), Code::None);
  EXPECT_EQ(Read(target.path() / "a b/x#y.bin"), "x");
  ASSERT_EQ(server->Requests().size(), 1u);
}

TEST_F(HttpAsyDownload, AFailedWriteIsDiskFull) {
  std::error_code ec;
  fs::create_symlink("/dev/full", Temp(), ec);
  ASSERT_FALSE(ec) << ec.message();
  ExpectFailures();
  Run();
  EXPECT_EQ(connection->ErrorCode(), Code::DiskFull);
  EXPECT_FALSE(engine::files::Exists(Final()));
}

TEST_F(DownloadContent, AKeptFileResumesOnlyWithAReadableTrailer) {
  test::TempDir dir;
  const std::string final = (dir.path() / "x.bin").string();
  const std::string temp = final + ".download";
  const std::string ticks =
      Tovu::DownloadContent::FormatTrailer(Tovu::DownloadContent::TicksFromUnixSeconds(1700000000));
  struct Case {
    const char* what;
    std::string content;
    int64_t kept;
  };
  const Case cases[] = {
      {"data and a trailer", "hello" + ticks, 5},
      {"a trailer alone (32 bytes)", ticks, 0},
      {"shorter than a trailer", "short", 0},
      {"33 digits", "9" + std::string(32, '0'), 1},
      {"a trailer with a letter", "data" + ticks.substr(0, 31) + "x", 0},
      {"a signed trailer", "data-" + ticks.substr(1), 0},
      {"32 nines (past the last date)", "data" + std::string(32, '9'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::files::WriteTextAtomic(temp, c.content);
    Tovu::DownloadContent content(final);
    EXPECT_TRUE(content.IsOpen());
    EXPECT_EQ(content.LastTimeCompletedLength, c.kept);
    EXPECT_EQ(content.LastModified,
              c.kept ? (c.kept == 1 ? 0 : Tovu::DownloadContent::TicksFromUnixSeconds(1700000000)) : 0);
    EXPECT_EQ(engine::files::Size(temp), c.kept ? static_cast<int64_t>(c.content.size()) : 0)
        << "a file without a readable trailer starts empty";
  }
  ExpectWarning("ReadLastModified() -  FALIED! " + final);
}

TEST_F(DownloadContent, HttpDatesOfTicksStayReadableAtTheEndsOfTheCalendar) {
  EXPECT_EQ(engine::http::FormatDate(Tovu::DownloadContent::UnixSecondsFromTicks(0)), "Mon, 01 Jan 0001 00:00:00 GMT");
  EXPECT_EQ(engine::http::FormatDate(Tovu::DownloadContent::UnixSecondsFromTicks(Tovu::DownloadContent::kMaxTicks)),
            "Fri, 31 Dec 9999 23:59:59 GMT");
  EXPECT_EQ(engine::http::FormatDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(engine::http::ParseDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
  EXPECT_FALSE(engine::http::ParseDate("yesterday"));
  EXPECT_EQ(Tovu::DownloadContent::ParseTrailer(Tovu::DownloadContent::FormatTrailer(Tovu::DownloadContent::kMaxTicks)),
            Tovu::DownloadContent::kMaxTicks);
}

}  // namespace
