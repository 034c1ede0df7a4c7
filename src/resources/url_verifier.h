#pragma once
// Finds, on a thread of its own, the first of several URLs that answers a HEAD request
// with 200 (within 5 s, no redirects followed, no credentials sent).
//
//   URLVerifier v({"http://a/AssetBundle/", "http://b/AssetBundle/"});
//   v.Start();
//   ... each frame: v.IsDone(), then v.URL()
//
// Abort (and destruction) abandon the check: its result is no longer looked at and the
// thread ends on its own soon after; the engine's shutdown waits for such threads.
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tovu {

class URLVerifier {
 public:
  static constexpr int TIMEOUT_TIME = 5000;  // ms per URL

  explicit URLVerifier(std::vector<std::string> url_group);
  ~URLVerifier();
  URLVerifier(const URLVerifier&) = delete;
  URLVerifier& operator=(const URLVerifier&) = delete;

  bool IsDone() const;
  // The first URL that answered; none before the check is done or when none did.
  std::optional<std::string> URL() const;
  const std::vector<std::string>& url_group() const { return url_group_; }

  void Start();
  void Abort();

  // The time-out of one HEAD request; tests shorten it.
  static void SetTimeout(std::chrono::milliseconds timeout);
  // Waits for every abandoned check thread.
  static void JoinAbandoned();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::vector<std::string> url_group_;
  bool started_ = false;
};

}  // namespace Tovu
