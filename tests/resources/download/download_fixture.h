#pragma once
// Shared pieces of the download tests: a bundle-test engine with an update server over a
// temporary folder, short time-outs, and waits with deadlines for work on other threads.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "../bundle_test_fixture.h"
#include "platform/bundle/digest.h"
#include "platform/engine/files.h"
#include "resources/http_asy_download.h"
#include "resources/url_verifier.h"
#include "support/update_server.h"

namespace test {

using namespace std::chrono_literals;

// `size` bytes that differ from one position to the next (hardly compressible).
inline std::string Pattern(size_t size, unsigned seed = 1) {
  std::string s(size, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// Everything one connection reported, for waiting on and checking afterwards.
class ConnectionLog {
 public:
  Tovu::HttpAsyDownload::NotifyCallback Notify() {
    return [this](Tovu::HttpAsyDownload& d, int64_t bytes) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (bytes > 0) {
        chunks.push_back(bytes);
      } else {
        ++completions;
        ended_ = true;
      }
      cv_.notify_all();
    };
  }
  Tovu::HttpAsyDownload::ErrorCallback Error() {
    return [this](Tovu::HttpAsyDownload& d) {
      std::lock_guard<std::mutex> lock(mutex_);
      ++failures;
      ended_ = true;
      cv_.notify_all();
    };
  }
  // Waits for the attempt's terminal callback; false after the deadline.
  bool WaitEnd(std::chrono::milliseconds deadline = 15s) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, deadline, [this] { return ended_; });
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    chunks.clear();
    completions = failures = 0;
    ended_ = false;
  }
  int64_t Bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t n = 0;
    for (auto c : chunks) n += c;
    return n;
  }

  std::vector<int64_t> chunks;
  int completions = 0, failures = 0;

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool ended_ = false;
};

class DownloadTest : public BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    server = std::make_unique<UpdateServer>(served.path());
    Tovu::HttpAsyDownload::SetTimeouts(3s, 3s);
    Tovu::URLVerifier::SetTimeout(3s);
  }
  void TearDown() override {
    server->Stop();
    BundleTest::TearDown();
    Tovu::HttpAsyDownload::ResetTimeouts();
    Tovu::URLVerifier::SetTimeout(std::chrono::milliseconds(Tovu::URLVerifier::TIMEOUT_TIME));
  }

  void Serve(const std::string& rel, const std::string& bytes) {
    engine::files::WriteBytesAtomic(served.path() / rel, bytes.data(), bytes.size());
  }
  static std::string Read(const std::filesystem::path& p) {
    std::string s;
    engine::files::ReadText(p, s);
    return s;
  }
  // Steps frames until `done` holds; false after the wall-clock deadline.
  bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 20s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
      std::this_thread::yield();
    }
    return true;
  }

  TempDir served;
  std::unique_ptr<UpdateServer> server;
};

}  // namespace test
