#pragma once
// HTTP over libcurl: asynchronous GETs driven by one I/O thread through a curl multi
// handle, and a blocking HEAD that runs on the calling thread.
//
//   auto t = http::Get({url, {"Connection: close"}}, {onResponse, onData, onEnd}, error);
//   ... t->Abort();   // from any thread
//
// The handlers run on the I/O thread, one at a time and with no lock of this layer held,
// so they may start or abort other transfers. Status codes are delivered as responses,
// never as failures; redirects are never followed; connections are never reused (the
// server sees one request per connection); only http and https are spoken. onEnd runs
// exactly once per transfer, last, also when it was aborted or the stack shut down.
//
// The stack starts with the first Get. Shutdown (also run when the engine shuts down)
// ends every transfer as aborted and joins the I/O thread; a later Get starts it again.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::http {

struct Response {
  int status = 0;
  int64_t contentLength = -1;  // -1 when the reply gave none
  std::string lastModified;    // header texts, empty when absent
  std::string contentRange;
};

enum class Outcome {
  Completed,  // the body ended as the server framed it
  Aborted,    // by Abort, by a handler returning false, or by Shutdown
  TimedOut,   // no headers in time, or the body paused for too long
  Failed,     // connection refused or reset, body cut short, bad URL...
};

struct Ending {
  Outcome outcome = Outcome::Completed;
  std::string message;  // empty for Completed
};

struct GetRequest {
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  // Until the status line and headers are in (0: no limit).
  std::chrono::milliseconds responseTimeout{20000};
  // The longest gap between two pieces of the body (0: no limit).
  std::chrono::milliseconds idleTimeout{0};
  // The largest piece handed to onData.
  size_t bufferSize = 1024;
};

struct Handlers {
  // The final status line and headers; false ends the transfer (as aborted).
  std::function<bool(const Response&)> onResponse;
  // A piece of the body; false ends the transfer (as aborted).
  std::function<bool(const char* data, size_t size)> onData;
  std::function<void(const Ending&)> onEnd;
};

class Transfer {
 public:
  virtual ~Transfer() = default;
  // Ends the transfer soon, from any thread; onEnd follows on the I/O thread unless the
  // transfer has ended already.
  virtual void Abort() = 0;
};

// Starts a GET. None, with `error` set and no handler run, when the URL is not a plain
// http or https URL (see CheckUrl).
std::shared_ptr<Transfer> Get(GetRequest request, Handlers handlers, std::string& error);

struct HeadResult {
  int status = 0;     // 0 when no reply arrived
  std::string error;  // why no reply arrived
};
// A HEAD request on the calling thread; `cancel`, when given, ends it early once set.
HeadResult Head(const std::string& url, std::chrono::milliseconds timeout, const std::function<bool()>& cancel = {});

// The most connections open at once to one server, for every transfer of the process
// (0: no limit). Requests beyond it wait for a free connection.
void SetMaxConnectionsPerHost(int count);
int MaxConnectionsPerHost();

// Transfers started and not yet ended.
size_t ActiveTransfers();
void Shutdown();

// A URL we may talk to: http or https, a host, no user name or password in it.
bool CheckUrl(std::string_view url, std::string* why = nullptr);
// Percent-encodes every byte of each "/"-separated part but the unreserved ones
// ([A-Za-z0-9-._~]); the separators stay.
std::string EncodePath(std::string_view path);

// IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT") of seconds since 1970-01-01 UTC; years
// 1 to 9999 (the value is clamped into them).
std::string FormatDate(int64_t unixSeconds);
// Seconds since 1970-01-01 UTC of an HTTP date; none when it cannot be read.
std::optional<int64_t> ParseDate(std::string_view text);

}  // namespace engine::http
