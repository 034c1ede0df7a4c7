#include "resources/url_verifier.h"

#include <mutex>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/per_run.h"
#include "platform/http/http.h"

namespace Tovu {

namespace {
std::atomic<int64_t> g_timeoutMs{URLVerifier::TIMEOUT_TIME};

// Threads of abandoned checks, joined at the engine's shutdown (or at exit).
struct Graveyard {
  // Joins them when the engine's run ends.
  struct RunEnd {
    explicit RunEnd(Graveyard* g) : graveyard(g) {}
    ~RunEnd() { graveyard->JoinAll(); }
    Graveyard* graveyard;
  };

  std::mutex mutex;
  std::vector<std::thread> threads;
  // Touched on the main thread only, unlike the threads, which the lock guards. Declared
  // last: freed first when the program ends, while the lock still exists.
  engine::PerRun<RunEnd> runEnd;

  void Bury(std::thread t) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      threads.push_back(std::move(t));
    }
    if (engine::Engine::IsStarted() && engine::IsMainThread() && !runEnd.Peek())
      runEnd.Set(std::make_unique<RunEnd>(this));
  }
  void JoinAll() {
    std::vector<std::thread> all;
    {
      std::lock_guard<std::mutex> lock(mutex);
      all.swap(threads);
    }
    for (auto& t : all)
      if (t.joinable()) t.join();
  }
  ~Graveyard() { JoinAll(); }
};

Graveyard& Dead() {
  static Graveyard g;
  return g;
}
}  // namespace

struct URLVerifier::Shared {
  std::atomic<bool> done{false};
  std::atomic<bool> abandoned{false};
  mutable std::mutex mutex;
  std::optional<std::string> url;
  std::thread thread;
};

URLVerifier::URLVerifier(std::vector<std::string> url_group)
    : shared_(std::make_shared<Shared>()), url_group_(std::move(url_group)) {}

URLVerifier::~URLVerifier() { Abort(); }

bool URLVerifier::IsDone() const { return shared_->done.load(); }

std::optional<std::string> URLVerifier::URL() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->url;
}

void URLVerifier::SetTimeout(std::chrono::milliseconds timeout) { g_timeoutMs.store(timeout.count()); }

void URLVerifier::JoinAbandoned() { Dead().JoinAll(); }

void URLVerifier::Start() {
  if (url_group_.empty()) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->url.reset();
    shared_->done.store(true);
    return;
  }
  if (started_) return;
  started_ = true;
  shared_->thread = std::thread([s = shared_, urls = url_group_] {
    const std::chrono::milliseconds timeout(g_timeoutMs.load());
    const std::function<bool()> cancel = [&s] { return s->abandoned.load(); };
    std::optional<std::string> found;
    for (const auto& url : urls) {
      if (s->abandoned.load()) return;
      if (engine::http::Head(url, timeout, cancel).status == 200) {
        found = url;
        break;
      }
    }
    std::lock_guard<std::mutex> lock(s->mutex);
    if (s->abandoned.load()) return;
    s->url = std::move(found);
    s->done.store(true);
  });
}

void URLVerifier::Abort() {
  bool finished;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    finished = shared_->done.load();
    shared_->abandoned.store(true);
    shared_->url.reset();
    shared_->done.store(true);
  }
  if (!shared_->thread.joinable()) return;
  // A finished check joins at once; a running one is left to end by itself.
  if (finished)
    shared_->thread.join();
  else
    Dead().Bury(std::move(shared_->thread));
}

}  // namespace Tovu
