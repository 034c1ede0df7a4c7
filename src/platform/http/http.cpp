/*
 * Makes GET requests in the background and HEAD requests on the calling thread, both through
 * libcurl. Get checks the URL and queues a transfer on the one Stack, whose I/O thread drives the
 * transfers through a multi handle and calls their handlers. Other threads reach that thread
 * through the locked queue, atomics and a wake-up. Head shares only the global libcurl setup with
 * the Stack. The remaining functions check URLs, encode paths and convert HTTP dates.
 */
#include "platform/http/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/per_run.h"

namespace engine::http {

namespace {

using Clock = std::chrono::steady_clock;

// Both the Stack and Head come through here, possibly from different threads, so the setup is
// guarded to run once.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// ASCII only, so the result does not depend on the locale.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The line ending goes too, since libcurl passes header lines with it; that is how the blank
  // line ending the headers comes out empty.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

class Stack;

// One GET, shared between the caller, who can only abort it, and the Stack, which keeps it until
// it has ended. The libcurl handles are freed with the last reference, whichever thread drops it.
class TransferImpl final : public Transfer {
 public:
  TransferImpl(GetRequest r, Handlers h, Stack* s) : request(std::move(r)), handlers(std::move(h)), stack(s) {}
  ~TransferImpl() override {
    if (headerList) curl_slist_free_all(headerList);
    if (easy) curl_easy_cleanup(easy);
  }
  void Abort() override;

  // Set before the transfer is handed to the stack, then touched by the I/O thread only.
  GetRequest request;
  Handlers handlers;
  Stack* stack;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  Response response;
  bool added = false;  // to the multi handle
  bool responded = false;
  bool stoppedByHandler = false;
  bool ended = false;
  // The response timeout runs from started; once the headers are complete, the idle timeout runs
  // from lastData.
  Clock::time_point started, lastData;
  // libcurl writes here during the transfer, so it has to live as long as the easy handle.
  char errorBuffer[CURL_ERROR_SIZE] = {};

  std::atomic<bool> abortRequested{false};
};

class Stack {
 public:
  static Stack& Get() {
    static Stack s;
    return s;
  }

  void Add(std::shared_ptr<TransferImpl> t) {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(t));
    ++count_;
    // While stopping, the old loop ends what is added; Stop starts again afterwards.
    if (!thread_.joinable() && !stop_) StartLocked();
    // The wake-up ends the loop's poll early. It is sent under the lock because Loop clears multi_
    // under the same lock before freeing the handle, so the pointer can't go stale here.
    if (multi_) curl_multi_wakeup(multi_);
  }

  void Wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (multi_) curl_multi_wakeup(multi_);
  }

  // Ends the running and queued transfers as aborted and returns when the thread is gone. Must not
  // be called from a handler, since the I/O thread would then wait for itself.
  void Stop() {
    std::thread t;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable() || stop_) return;
      stop_ = true;
      if (multi_) curl_multi_wakeup(multi_);
      // Moved out so that the join happens without the lock, which the loop still needs to finish.
      t = std::move(thread_);
    }
    t.join();
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = false;
    // Picks up transfers added after the old loop had looked at the queue for the last time.
    if (!incoming_.empty()) StartLocked();
  }

  void SetMaxHost(int n) {
    // Zero means no limit to libcurl, and negative counts are treated the same. The loop applies
    // the value on its next turn.
    maxHost_.store(n < 0 ? 0 : n);
    Wake();
  }
  int MaxHost() const { return maxHost_.load(); }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }

  ~Stack() { Stop(); }

 private:
  // The caller holds mutex_. The loop gets the multi handle by value, so it doesn't read multi_
  // without the lock.
  void StartLocked() {
    GlobalInit();
    multi_ = curl_multi_init();
    thread_ = std::thread([this, m = multi_] { Loop(m); });
    if (Engine::IsStarted() && IsMainThread() && !runEnd_.Peek()) runEnd_.Set(std::make_unique<RunEnd>(this));
  }

  // Stops the loop when the engine's run ends (a loop started off the main thread runs on).
  struct RunEnd {
    explicit RunEnd(Stack* s) : stack(s) {}
    ~RunEnd() { stack->Stop(); }
    Stack* stack;
  };

  // Called by libcurl for each header line. Returning a count other than len makes libcurl fail
  // the transfer, which is how an abort or a refusal by onResponse stops it.
  static size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<TransferImpl*>(user);
    const size_t len = size * n;
    std::string_view line(data, len);
    if (t->abortRequested.load()) return 0;
    if (line.rfind("HTTP/", 0) == 0) {
      // A status line starts a new reply, so whatever an interim one left is dropped. "HTTP/1.1
      // 206 Partial Content" gives status 206.
      t->response = {};
      const size_t sp = line.find(' ');
      if (sp != std::string_view::npos) t->response.status = std::atoi(std::string(line.substr(sp + 1, 3)).c_str());
      return len;
    }
    if (Trim(line).empty()) {
      if (t->response.status < 200) return len;  // an interim reply; the final one follows
      t->responded = true;
      t->lastData = Clock::now();
      if (t->handlers.onResponse && !t->handlers.onResponse(t->response)) {
        t->stoppedByHandler = true;
        return 0;
      }
      return len;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return len;
    const std::string name = Lower(Trim(line.substr(0, colon)));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (name == "content-length") {
      int64_t v = 0;
      bool ok = !value.empty();
      for (char c : value) {
        // The bound stops before v * 10 + 9 could overflow. An empty value, a non-digit or a
        // number that large makes the length -1.
        if (c < '0' || c > '9' || v > (INT64_MAX - 9) / 10) {
          ok = false;
          break;
        }
        v = v * 10 + (c - '0');
      }
      t->response.contentLength = ok ? v : -1;
    } else if (name == "last-modified") {
      t->response.lastModified = std::string(value);
    } else if (name == "content-range") {
      t->response.contentRange = std::string(value);
    }
    return len;
  }

  // As with headers, returning 0 for a non-empty block stops the transfer. Each block also
  // restarts the idle timeout.
  static size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<TransferImpl*>(user);
    const size_t len = size * n;
    if (t->abortRequested.load()) return 0;
    t->lastData = Clock::now();
    if (t->handlers.onData && !t->handlers.onData(data, len)) {
      t->stoppedByHandler = true;
      return 0;
    }
    return len;
  }

  static bool Setup(TransferImpl& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, so a 3xx reply reaches onResponse like any other.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // Keeps libcurl from using signals for timeouts, which is unsuitable with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE,
                     static_cast<long>(std::clamp<size_t>(t.request.bufferSize, 1024, 512 * 1024)));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Stack::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Stack::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // libcurl keeps only the pointer to this list, so the transfer holds it until it is destroyed.
    for (const auto& h : t.request.headers) t.headerList = curl_slist_append(t.headerList, h.c_str());
    if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    t.started = t.lastData = Clock::now();
    return true;
  }

  // I/O thread; no lock held while the handler runs.
  void End(CURLM* multi, const std::shared_ptr<TransferImpl>& t, Outcome outcome, std::string message) {
    if (t->ended) return;
    t->ended = true;
    if (t->added) curl_multi_remove_handle(multi, t->easy);
    t->added = false;
    if (t->handlers.onEnd) t->handlers.onEnd(Ending{outcome, std::move(message)});
    t->handlers = {};  // drops what the handlers keep alive
    std::lock_guard<std::mutex> lock(mutex_);
    --count_;
  }

  // The order matters: a callback that returned 0 shows up as a write error and would otherwise
  // count as Failed. A transfer that completed stays Completed even if an abort came in late.
  static Outcome Map(const TransferImpl& t, CURLcode code) {
    if (code == CURLE_OK) return Outcome::Completed;
    if (t.abortRequested.load() || t.stoppedByHandler) return Outcome::Aborted;
    if (code == CURLE_OPERATION_TIMEDOUT) return Outcome::TimedOut;
    return Outcome::Failed;
  }

  // Takes the queue and the stop flag under one lock, so both belong to the same moment.
  std::vector<std::shared_ptr<TransferImpl>> TakeIncoming(bool& stopping) {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping = stop_;
    std::vector<std::shared_ptr<TransferImpl>> out;
    out.swap(incoming_);
    return out;
  }

  // Each turn takes new transfers, ends aborted ones, lets libcurl work, reports the finished,
  // checks the timeouts and then sleeps until something is due. The multi handle is driven from
  // this thread alone; others only wake it.
  void Loop(CURLM* multi) {
    std::vector<std::shared_ptr<TransferImpl>> active;
    // No stored limit is negative, so the first turn applies the setting.
    int appliedMaxHost = -1;
    for (;;) {
      bool stopping = false;
      auto fresh = TakeIncoming(stopping);
      if (const int want = maxHost_.load(); want != appliedMaxHost) {
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(want));
        appliedMaxHost = want;
      }
      for (auto& t : fresh) {
        if (stopping || t->abortRequested.load()) {
          End(multi, t, Outcome::Aborted, stopping ? "the HTTP stack shut down" : "aborted");
        } else if (!Setup(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
          End(multi, t, Outcome::Failed, "the request could not be started");
        } else {
          t->added = true;
          active.push_back(std::move(t));
        }
      }
      if (stopping) {
        for (auto& t : active) End(multi, t, Outcome::Aborted, "the HTTP stack shut down");
        // Handlers may have added more; end those too.
        for (auto more = TakeIncoming(stopping); !more.empty(); more = TakeIncoming(stopping))
          for (auto& t : more) End(multi, t, Outcome::Aborted, "the HTTP stack shut down");
        break;
      }
      for (auto& t : active)
        if (t->abortRequested.load()) End(multi, t, Outcome::Aborted, "aborted");
      // End only marks a transfer, so active can be walked while ending; the marked ones are
      // removed afterwards.
      std::erase_if(active, [](const auto& t) { return t->ended; });

      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it =
            std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == msg->easy_handle; });
        if (it == active.end()) continue;
        // Copied first because msg is no longer valid once End removes the handle from the multi.
        const CURLcode code = msg->data.result;
        std::shared_ptr<TransferImpl> t = *it;
        std::string message;
        // The buffer holds the more detailed text when libcurl wrote one; otherwise the general
        // text for the code is used.
        if (code != CURLE_OK) message = t->errorBuffer[0] ? std::string(t->errorBuffer) : curl_easy_strerror(code);
        End(multi, t, Map(*t, code), std::move(message));
      }

      const auto now = Clock::now();
      // The longest sleep when no timeout is nearer; activity on a connection or a wake-up ends it
      // sooner.
      auto wait = std::chrono::milliseconds(1000);
      for (auto& t : active) {
        if (t->ended) continue;
        // Zero or a negative limit turns that timeout off.
        const auto limit = t->responded ? t->request.idleTimeout : t->request.responseTimeout;
        if (limit.count() <= 0) continue;
        const auto due = (t->responded ? t->lastData : t->started) + limit;
        if (now >= due) {
          End(multi, t, Outcome::TimedOut,
              t->responded ? "no data for " + std::to_string(limit.count()) + " ms"
                           : "no response within " + std::to_string(limit.count()) + " ms");
          continue;
        }
        // The cast cuts off fractions, so 12.7 ms left becomes 12 + 1 = 13. Without the extra one,
        // the last fraction of a millisecond would poll with 0 and spin.
        wait = std::min(
            wait, std::chrono::duration_cast<std::chrono::milliseconds>(due - now) + std::chrono::milliseconds(1));
      }
      std::erase_if(active, [](const auto& t) { return t->ended; });
      curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Cleared before the cleanup below, so that Add and Wake can't reach a freed handle.
      multi_ = nullptr;
    }
    curl_multi_cleanup(multi);
  }

  mutable std::mutex mutex_;
  std::thread thread_;
  CURLM* multi_ = nullptr;  // of the running loop; for wake-ups
  std::vector<std::shared_ptr<TransferImpl>> incoming_;
  size_t count_ = 0;
  bool stop_ = false;
  std::atomic<int> maxHost_{0};
  // Touched on the main thread only, unlike the rest, which the lock guards. Declared last:
  // freed first when the program ends, while the lock still exists.
  engine::PerRun<RunEnd> runEnd_;
};

// Only the first call wakes the loop. The transfer ends on the I/O thread, so onEnd may still be
// to come when this returns.
void TransferImpl::Abort() {
  if (abortRequested.exchange(true)) return;
  stack->Wake();
}

// A nonzero result tells libcurl to break off the request.
int XferCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::function<bool()>*>(user);
  return (*cancel)() ? 1 : 0;
}

// Claims all bytes as handled; without a write function libcurl would print them to standard
// output.
size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days, after which the calendar repeats. The 399 makes the
  // division round down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: 1 April gives (153 * 1 + 2) / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era 4 gives 584388 days and the day within the era is 135080. Together that is
  // 719468, so the result is 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year within the era.
  // Day 135080 gives 134991 / 365 = 369.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

}  // namespace

std::shared_ptr<Transfer> Get(GetRequest request, Handlers handlers, std::string& error) {
  // A refused URL gives null and a reason in error, and no handler is called.
  if (!CheckUrl(request.url, &error)) return nullptr;
  Stack& stack = Stack::Get();
  auto t = std::make_shared<TransferImpl>(std::move(request), std::move(handlers), &stack);
  stack.Add(t);
  return t;
}

// Blocks until the reply, the timeout or a cancel. It uses its own handle, so it isn't counted in
// ActiveTransfers and Shutdown doesn't stop it.
HeadResult Head(const std::string& url, std::chrono::milliseconds timeout, const std::function<bool()>& cancel) {
  HeadResult r;
  if (!CheckUrl(url, &r.error)) return r;
  GlobalInit();
  CURL* e = curl_easy_init();
  if (!e) {
    r.error = "curl_easy_init failed";
    return r;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Stands in for an empty cancel, which would throw when called from inside libcurl. It must
  // outlive the request, as libcurl keeps its address.
  const std::function<bool()> never = [] { return false; };
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
  // The progress function is called only when progress is switched on.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &XferCancel);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, cancel ? &cancel : &never);
  curl_slist* headers = curl_slist_append(nullptr, "Connection: close");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  const CURLcode code = curl_easy_perform(e);
  // Getting a reply is what counts: a 404 sets status to 404 and leaves error empty.
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
  } else {
    r.error = errorBuffer[0] ? std::string(errorBuffer) : curl_easy_strerror(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(e);
  return r;
}

void SetMaxConnectionsPerHost(int count) { Stack::Get().SetMaxHost(count); }
int MaxConnectionsPerHost() { return Stack::Get().MaxHost(); }
size_t ActiveTransfers() { return Stack::Get().Count(); }
void Shutdown() { Stack::Get().Stop(); }

// Accepts http and https URLs with a host and no user or password. The reason is written only on
// refusal, and why may be null.
bool CheckUrl(std::string_view url, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  CURLU* u = curl_url();
  if (!u) return fail("out of memory");
  bool ok = false;
  const char* reason = "not a URL";
  if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* user = nullptr;
    char* password = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    const bool hasUser = curl_url_get(u, CURLUPART_USER, &user, 0) == CURLUE_OK;
    const bool hasPassword = curl_url_get(u, CURLUPART_PASSWORD, &password, 0) == CURLUE_OK;
    const std::string s = scheme ? Lower(scheme) : std::string();
    if (s != "http" && s != "https")
      reason = "only http and https URLs are allowed";
    else if (!host || !*host)
      reason = "the URL has no host";
    else if (hasUser || hasPassword)
      reason = "the URL carries credentials";
    else
      ok = true;
    curl_free(scheme);
    curl_free(host);
    curl_free(user);
    curl_free(password);
  }
  curl_url_cleanup(u);
  return ok ? true : fail(reason);
}

// Keeps slashes as separators and encodes by byte: "a b/c" gives "a%20b/c". A percent sign becomes
// %25, so encoding a path twice changes it again.
std::string EncodePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  // Unsigned, so that bytes from 0x80 up give a valid index into kHex.
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string FormatDate(int64_t unixSeconds) {
  // Starts with Thursday because day 0, 1970-01-01, was one.
  static constexpr const char* kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Limits the date to the years 1 to 9999, which keeps the year at four digits.
  const int64_t lo = DaysFromCivil(1, 1, 1) * 86400;
  const int64_t hi = DaysFromCivil(9999, 12, 31) * 86400 + 86399;
  const int64_t s = std::clamp(unixSeconds, lo, hi);
  // Rounds down before 1970 too: -1 gives day -1 and rest 86399, which prints as Wed, 31 Dec 1969
  // 23:59:59 GMT.
  const int64_t days = (s >= 0 ? s : s - 86399) / 86400;
  const int64_t rest = s - days * 86400;
  int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  const int64_t wd = ((days % 7) + 7) % 7;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02u %s %04lld %02lld:%02lld:%02lld GMT", kDays[wd], d, kMonths[m - 1],
                static_cast<long long>(y), static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return buf;
}

std::optional<int64_t> ParseDate(std::string_view text) {
  // The copy supplies the terminating null that curl_getdate needs and a string_view may lack.
  const std::string s(Trim(text));
  if (s.empty()) return std::nullopt;
  const time_t t = curl_getdate(s.c_str(), nullptr);
  if (t == -1) return std::nullopt;
  return static_cast<int64_t>(t);
}

}  // namespace engine::http
