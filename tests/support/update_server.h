#pragma once
// An update server for tests: serves a folder over HTTP on 127.0.0.1 (a free port), the
// way the updater expects it (If-Modified-Since against the file's time, "bytes=N-"
// ranges, 200 for a HEAD of an existing folder), records every request, and injects
// faults per path.
//
//   UpdateServer server(dir);                          // serves dir
//   server.SetFault("v2/AssetBundle/models/cars", {.cutAfter = 40000});
//   updater->StartUpdate(server.Url("v2/"));
//
// Fault paths are relative to the served folder, without a leading "/". The handlers run
// on the server's own threads; every accessor is thread-safe.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace test {

class UpdateServer {
 public:
  struct Fault {
    int status = 0;                   // answer this status without a body (404, 500...)
    int64_t cutAfter = -1;            // close the connection after this many body bytes
    int64_t stallAfter = -1;          // stop sending after this many body bytes, until the server stops
    int delayHeadersMs = 0;           // wait before answering
    bool omitLength = false;          // no Content-Length; the body ends when the connection closes
    bool wrongContentRange = false;   // a range reply whose Content-Range starts elsewhere
    bool ignoreRange = false;         // answer a range request with 200 and the whole file
    bool notModifiedToRange = false;  // answer a range request with 304
    int64_t declareLength = -1;       // the Content-Length to announce in place of the file's
    int64_t extraBytes = 0;           // filler sent after the file's last byte
    int times = -1;                   // requests it applies to (-1: every one)
  };
  struct Record {
    std::string method, path;
    std::map<std::string, std::string> headers;  // lower-case names
    std::chrono::steady_clock::time_point time;  // when it arrived
    std::string Header(const std::string& name) const {
      auto it = headers.find(name);
      return it == headers.end() ? std::string() : it->second;
    }
  };

  explicit UpdateServer(std::filesystem::path root);
  ~UpdateServer();
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/" + folder.
  std::string Url(const std::string& folder = {}) const;
  const std::filesystem::path& root() const { return root_; }

  void SetFault(const std::string& path, Fault fault);
  void ClearFaults();
  // Every body is sent in pieces of `chunk` bytes with `delay` after each one.
  void SetThrottle(size_t chunk, std::chrono::milliseconds delay);

  std::vector<Record> Requests() const;
  std::vector<Record> RequestsFor(const std::string& path) const;
  void ClearRequests();
  // The most requests in progress at one time.
  int MaxConcurrent() const;
  // Body bytes sent since the start.
  int64_t BodyBytes() const;

  // Stops the server (stalled replies end first).
  void Stop();

 private:
  void Handle(const httplib::Request& req, httplib::Response& res);
  bool TakeFault(const std::string& path, Fault& out);
  // Waits up to `ms`, or until the server stops; false when it stopped.
  bool Sleep(int ms);

  std::filesystem::path root_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::map<std::string, Fault> faults_;
  std::vector<Record> requests_;
  int active_ = 0, maxActive_ = 0;
  int64_t bodyBytes_ = 0;
  size_t throttleChunk_ = 0;
  std::chrono::milliseconds throttleDelay_{0};
};

}  // namespace test
