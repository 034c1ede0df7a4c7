#include "platform/bundle/packaged_file.h"

#include <filesystem>
#include <functional>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/per_run.h"
#include "platform/engine/timer.h"

namespace engine::packaged {

namespace {
constexpr uint64_t kMaxFileBytes = 1ull << 30;

struct State {
  std::vector<std::pair<std::string, Fault>> faults;
  size_t inFlight = 0;
  size_t started = 0;
};

PerRun<State> g_state;
State& St() { return *g_state; }

const Fault* FaultFor(std::string_view url) {
  for (const auto& [suffix, f] : St().faults)
    if (url.size() >= suffix.size() && url.substr(url.size() - suffix.size()) == suffix) return &f;
  return nullptr;
}

std::filesystem::path Resolve(std::string_view url) {
  if (url.rfind("file://", 0) == 0) url.remove_prefix(7);
  if (!url.empty() && url.front() == '/') {
    while (url.size() > 1 && url[1] == '/') url.remove_prefix(1);
    return std::filesystem::path(std::string(url)).lexically_normal();
  }
  return files::SafeJoin(app::DataPath(), url);
}
}  // namespace

struct RequestAccess {
  static void Finish(FileRequest& r) {
    if (r.done_) return;
    r.done_ = true;
    if (St().inFlight) --St().inFlight;
    if (r.released_) return;
    if (!r.faultError_.empty()) {
      r.error_ = r.faultError_;
      return;
    }
    if (r.faultNoBytes_) return;
    const auto path = Resolve(r.url_);
    if (path.empty()) {
      r.error_ = "invalid path: " + r.url_;
    } else if (!files::IsFile(path)) {
      r.error_ = "file not found: " + path.string();
    } else if (!files::ReadBytes(path, r.bytes_, kMaxFileBytes)) {
      r.error_ = "file can not be read: " + path.string();
      r.bytes_.clear();
    }
  }

  static void Step(const std::weak_ptr<FileRequest>& weak) {
    auto r = weak.lock();
    if (!r || r->done_) return;
    if (r->framesLeft_-- > 0) {
      timers::NextFrame([weak] { Step(weak); });
      return;
    }
    Finish(*r);
  }

  static std::shared_ptr<FileRequest> Start(std::string url) {
    auto r = std::make_shared<FileRequest>();
    r->url_ = std::move(url);
    const Fault* fault = FaultFor(r->url_);
    if (fault) {
      r->faultError_ = fault->error;
      r->faultNoBytes_ = fault->noBytes;
      r->framesLeft_ = fault->delayFrames;
    }
    ++St().inFlight;
    ++St().started;
    std::weak_ptr<FileRequest> weak = r;
    timers::NextFrame([weak] { Step(weak); });
    return r;
  }
};

FileRequest::~FileRequest() {
  if (State* s = g_state.Peek(); !done_ && s && s->inFlight) --s->inFlight;
}

void FileRequest::Release() {
  released_ = true;
  bytes_.clear();
  bytes_.shrink_to_fit();
  if (!done_) RequestAccess::Finish(*this);
}

std::shared_ptr<FileRequest> Request(std::string url) { return RequestAccess::Start(std::move(url)); }

size_t InFlight() { return g_state.Peek() ? g_state.Peek()->inFlight : 0; }
size_t RequestCount() { return g_state.Peek() ? g_state.Peek()->started : 0; }

void SetFault(std::string suffix, Fault fault) { St().faults.emplace_back(std::move(suffix), std::move(fault)); }
void ClearFaults() {
  if (State* s = g_state.Peek()) s->faults.clear();
}

}  // namespace engine::packaged
