#include "support/update_server.h"

#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/http/http.h"

namespace test {

namespace fs = std::filesystem;

namespace {
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// "bytes=N-": N, or -1 when the header is another form.
int64_t RangeStart(const std::string& header) {
  constexpr std::string_view kUnit = "bytes=";
  if (header.rfind(kUnit, 0) != 0 || header.back() != '-') return -1;
  int64_t n = -1;
  const char* b = header.data() + kUnit.size();
  const char* e = header.data() + header.size() - 1;
  const auto [p, ec] = std::from_chars(b, e, n);
  return ec == std::errc() && p == e ? n : -1;
}
}  // namespace

UpdateServer::UpdateServer(fs::path root) : root_(std::move(root)), server_(std::make_unique<httplib::Server>()) {
  server_->set_keep_alive_max_count(1);
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

UpdateServer::~UpdateServer() { Stop(); }

void UpdateServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  cv_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string UpdateServer::Url(const std::string& folder) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + folder;
}

void UpdateServer::SetFault(const std::string& path, Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_[path] = fault;
}

void UpdateServer::ClearFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

void UpdateServer::SetThrottle(size_t chunk, std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  throttleChunk_ = chunk;
  throttleDelay_ = delay;
}

std::vector<UpdateServer::Record> UpdateServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<UpdateServer::Record> UpdateServer::RequestsFor(const std::string& path) const {
  std::vector<Record> out;
  for (auto& r : Requests())
    if (r.path == "/" + path) out.push_back(r);
  return out;
}

void UpdateServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

int UpdateServer::MaxConcurrent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return maxActive_;
}

int64_t UpdateServer::BodyBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bodyBytes_;
}

bool UpdateServer::TakeFault(const std::string& path, Fault& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = faults_.find(path);
  if (it == faults_.end() || it->second.times == 0) return false;
  out = it->second;
  if (it->second.times > 0) --it->second.times;
  return true;
}

bool UpdateServer::Sleep(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void UpdateServer::Handle(const httplib::Request& req, httplib::Response& res) {
  Record record{req.method, req.path, {}, std::chrono::steady_clock::now()};
  for (const auto& [k, v] : req.headers) record.headers[Lower(k)] = v;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(record);
    maxActive_ = std::max(maxActive_, ++active_);
  }
  // The request counts as in progress until its reply is done.
  struct Active {
    UpdateServer* server;
    ~Active() {
      std::lock_guard<std::mutex> lock(server->mutex_);
      --server->active_;
    }
  };
  auto active = std::make_shared<Active>(Active{this});
  // We answer ranges ourselves (faults included); the library must not rewrite them.
  const_cast<httplib::Request&>(req).ranges.clear();

  const std::string rel = req.path.size() > 1 ? req.path.substr(1) : std::string();
  Fault fault;
  TakeFault(rel, fault);
  if (fault.delayHeadersMs > 0 && !Sleep(fault.delayHeadersMs)) return;
  if (fault.status) {
    res.status = fault.status;
    return;
  }
  const fs::path target = (root_ / rel).lexically_normal();
  const auto inside = target.lexically_relative(root_);
  std::error_code ec;
  if (inside.empty() || *inside.begin() == "..") {
    res.status = 404;
    return;
  }
  if (fs::is_directory(target, ec)) {
    res.status = 200;
    res.set_content("", "text/html");
    return;
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    res.status = 404;
    return;
  }
  std::ifstream in(target, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  auto content = std::make_shared<std::string>(buf.str());
  const int64_t size = static_cast<int64_t>(content->size());
  const int64_t mtime = static_cast<int64_t>(st.st_mtime);
  res.set_header("Last-Modified", engine::http::FormatDate(mtime));

  int64_t from = 0;
  const int64_t range = req.has_header("Range") ? RangeStart(req.get_header_value("Range")) : -1;
  if (range >= 0 && !fault.ignoreRange) {
    if (fault.notModifiedToRange) {
      res.status = 304;
      return;
    }
    if (range >= size) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    }
    from = range;
    const int64_t shown = fault.wrongContentRange ? (from == 0 ? 1 : 0) : from;
    res.status = 206;
    res.set_header("Content-Range",
                   "bytes " + std::to_string(shown) + "-" + std::to_string(size - 1) + "/" + std::to_string(size));
  } else {
    if (const auto since = engine::http::ParseDate(req.get_header_value("If-Modified-Since"));
        since && mtime <= *since) {
      res.status = 304;
      return;
    }
    res.status = 200;
  }

  // What the body is made of: the file from `from` on, then the fault's filler.
  const int64_t bodySize = size - from + std::max<int64_t>(0, fault.extraBytes);
  if (bodySize == 0) {
    res.set_content("", "application/octet-stream");
    return;
  }
  size_t chunk;
  std::chrono::milliseconds delay;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    chunk = throttleChunk_ ? throttleChunk_ : 16 * 1024;
    delay = throttleDelay_;
  }
  auto sent = std::make_shared<int64_t>(0);
  // Sends the body from `from` on, piece by piece, applying the fault.
  auto send = [this, content, from, bodySize, fault, chunk, delay, sent, active](httplib::DataSink& sink) {
    const int64_t fileLeft = static_cast<int64_t>(content->size()) - from - *sent;
    int64_t n = std::min<int64_t>(bodySize - *sent, static_cast<int64_t>(chunk));
    if (fileLeft > 0) n = std::min(n, fileLeft);  // a piece is all file or all filler
    for (int64_t limit : {fault.cutAfter, fault.stallAfter})
      if (limit >= 0) n = std::min(n, limit - *sent);
    if (n > 0) {
      const bool ok = fileLeft > 0 ? sink.write(content->data() + from + *sent, static_cast<size_t>(n))
                                   : sink.write(std::string(static_cast<size_t>(n), 'x').data(), static_cast<size_t>(n));
      if (!ok) return false;
      *sent += n;
      std::lock_guard<std::mutex> lock(mutex_);
      bodyBytes_ += n;
    }
    if (fault.cutAfter >= 0 && *sent >= fault.cutAfter) return false;
    if (fault.stallAfter >= 0 && *sent >= fault.stallAfter) {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return stopping_; });
      return false;
    }
    if (delay.count() > 0 && !Sleep(static_cast<int>(delay.count()))) return false;
    if (*sent >= bodySize) {
      if (fault.omitLength) sink.done();
      // A declared length beyond the body: the connection closes short of it.
      return fault.declareLength < 0 || fault.declareLength <= bodySize;
    }
    return true;
  };
  if (fault.omitLength) {
    res.set_content_provider("application/octet-stream",
                             [send](size_t, httplib::DataSink& sink) { return send(sink); });
  } else {
    const int64_t declared = fault.declareLength >= 0 ? fault.declareLength : bodySize;
    res.set_content_provider(static_cast<size_t>(declared), "application/octet-stream",
                             [send](size_t, size_t, httplib::DataSink& sink) { return send(sink); });
  }
}

}  // namespace test
