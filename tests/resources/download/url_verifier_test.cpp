#include "resources/url_verifier.h"

#include <gtest/gtest.h>

#include "download_fixture.h"

namespace {

using namespace std::chrono_literals;

class URLVerifier : public test::DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    for (const char* dir : {"a/AssetBundle", "b/AssetBundle", "c/AssetBundle"})
      engine::files::CreateDirectories(served.path() / dir);
  }
  std::optional<std::string> Check(const std::vector<std::string>& urls) {
    Tovu::URLVerifier v(urls);
    v.Start();
    EXPECT_TRUE(FramesUntil([&] { return v.IsDone(); }));
    return v.URL();
  }
  std::string Folder(const char* name) const { return server->Url(std::string(name) + "/AssetBundle/"); }
};

TEST_F(URLVerifier, AnEmptyListIsDoneAtOnceWithoutAUrl) {
  Tovu::URLVerifier v({});
  v.Start();
  EXPECT_TRUE(v.IsDone());
  EXPECT_FALSE(v.URL());
}

TEST_F(URLVerifier, TheFirstUrlThatAnswers200WinsAndTheRestAreNotTried) {
  server->SetFault("a/AssetBundle/", {.status = 403});
  server->SetFault("b/AssetBundle/", {.status = 301});
  EXPECT_EQ(Check({Folder("missing"), Folder("a"), Folder("b"), Folder("c"), Folder("c")}), Folder("c"));
  const auto requests = server->Requests();
  ASSERT_EQ(requests.size(), 4u) << "404, 403 and 301 fail; the second c is never asked";
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "HEAD");
    EXPECT_EQ(r.Header("authorization"), "");
  }
}

TEST_F(URLVerifier, NoAnsweringUrlGivesNone) {
  Tovu::URLVerifier::SetTimeout(200ms);
  server->SetFault("a/AssetBundle/", {.delayHeadersMs = 1000});
  EXPECT_FALSE(Check({Folder("a"), "ftp://127.0.0.1/AssetBundle/", Folder("missing")}));
}

TEST_F(URLVerifier, AnAbortedCheckIsDoneAtOnceAndIgnoresItsLateAnswer) {
  server->SetFault("a/AssetBundle/", {.delayHeadersMs = 300});
  Tovu::URLVerifier v({Folder("a")});
  v.Start();
  v.Abort();
  EXPECT_TRUE(v.IsDone());
  EXPECT_FALSE(v.URL());
  Tovu::URLVerifier::JoinAbandoned();
  EXPECT_FALSE(v.URL()) << "the answer that came after the abort is not taken";
}

}  // namespace
