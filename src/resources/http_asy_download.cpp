/*
 * Downloads one file over HTTP into a temporary file, renames it into place when the body has
 * ended as declared, and can resume from data an earlier attempt kept. Start opens a
 * DownloadContent, which owns the temporary file, and SendLocked issues the request; OnResponse,
 * OnData and OnEnd then carry it to CompleteLocked or FailLocked. The state is guarded by
 * lock_obj_, and methods ending in Locked expect it to be held. User callbacks are gathered in a
 * Pending and run after the lock is released. Each request has a number, so handlers of a replaced
 * request can be told apart and ignored.
 */
#include "resources/http_asy_download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/http/http.h"

namespace Tovu {

namespace {
constexpr const char* kTag = "download";
constexpr int64_t kTicksPerSecond = 10000000;

// Shared by all downloads and read when a request is sent, so a change affects later requests and
// not those under way.
std::atomic<int64_t> g_responseTimeoutMs{HttpAsyDownload::TIMEOUT_TIME};
std::atomic<int64_t> g_idleTimeoutMs{HttpAsyDownload::TIMEOUT_TIME};

// pwrite may take fewer bytes than asked, so the loop goes on with the rest: if 1000 of 4096 bytes
// are written, the next call writes 3096 at offset + 1000. An interrupted call is repeated. On
// false, part of the data may already be in the file.
bool PWriteAll(int fd, const void* data, size_t size, int64_t offset, int& err) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

int64_t NowTicks() {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return DownloadContent::TicksFromUnixSeconds(s.count());
}

// The number right after `unit` at the start of `text`, and the text after it; none
// without such a number.
std::optional<std::pair<int64_t, std::string_view>> NumberAfter(std::string_view text, std::string_view unit) {
  if (text.substr(0, unit.size()) != unit) return std::nullopt;
  text.remove_prefix(unit.size());
  int64_t n = -1;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc()) return std::nullopt;
  return std::pair{n, text.substr(static_cast<size_t>(p - text.data()))};
}

// "bytes N-M/T": the first byte N, or none.
std::optional<int64_t> RangeStart(std::string_view contentRange) {
  const auto n = NumberAfter(contentRange, "bytes ");
  if (!n || n->second.empty() || n->second.front() != '-') return std::nullopt;
  return n->first;
}

// "bytes */T" of a 416 reply: the file's length T, or none.
std::optional<int64_t> UnsatisfiedRangeLength(std::string_view contentRange) {
  const auto n = NumberAfter(contentRange, "bytes */");
  if (!n || !n->second.empty()) return std::nullopt;
  return n->first;
}
}  // namespace

// ---------------------------------------------------------------- DownloadContent

int64_t DownloadContent::TicksFromUnixSeconds(int64_t seconds) {
  // Seconds are clamped before the multiplication, so a far-off date from a server can't overflow
  // the tick count. One second is 10000000 ticks, so second 1 maps to kUnixEpochTicks + 10000000.
  constexpr int64_t lo = -kUnixEpochTicks / kTicksPerSecond;
  constexpr int64_t hi = (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond;
  const int64_t s = seconds < lo ? lo : seconds > hi ? hi : seconds;
  return s * kTicksPerSecond + kUnixEpochTicks;
}

int64_t DownloadContent::UnixSecondsFromTicks(int64_t ticks) {
  const int64_t t = ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks;
  const int64_t d = t - kUnixEpochTicks;
  // Rounds down on both sides of the epoch. One tick before it gives -((1 + 9999999) / 10000000) =
  // -1, where plain division would give 0 and so a later time.
  return d >= 0 ? d / kTicksPerSecond : -((-d + kTicksPerSecond - 1) / kTicksPerSecond);
}

std::string DownloadContent::FormatTrailer(int64_t ticks) {
  std::string digits = std::to_string(ticks < 0 ? 0 : ticks);
  // The zero padding gives every trailer the same width, which lets the constructor find it by
  // counting back from the end of the file. The digits must not outnumber FILE_LAST_MODIFIED_SIZE,
  // since the padding length is an unsigned difference.
  return std::string(FILE_LAST_MODIFIED_SIZE - digits.size(), '0') + digits;
}

std::optional<int64_t> DownloadContent::ParseTrailer(std::string_view text) {
  if (text.size() != static_cast<size_t>(FILE_LAST_MODIFIED_SIZE)) return std::nullopt;
  // A trailer is accepted when it is all digits and no larger than kMaxTicks; anything else is
  // taken to be body data, and the constructor then discards the temporary file's contents.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  uint64_t v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v > static_cast<uint64_t>(kMaxTicks)) return std::nullopt;
  return static_cast<int64_t>(v);
}

// Reopens the temporary file of an earlier attempt when it ends in a valid trailer; otherwise it
// starts from an empty file. If no file can be opened the object still exists with fd_ at -1, and
// the failure surfaces through Write or Complete.
DownloadContent::DownloadContent(std::string file_full_name) : FileFullName(std::move(file_full_name)) {
  std::error_code ec;
  const std::filesystem::path target(FileFullName);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = TempFileFullName();
  struct stat st {};
  if (::stat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    fd_ = ::open(temp.c_str(), O_RDWR | O_CLOEXEC);
    // The size must exceed the trailer's: a file that holds just a trailer has no data worth
    // resuming.
    if (fd_ >= 0 && st.st_size > FILE_LAST_MODIFIED_SIZE) {
      char trailer[FILE_LAST_MODIFIED_SIZE];
      const ssize_t n = ::pread(fd_, trailer, sizeof trailer, st.st_size - FILE_LAST_MODIFIED_SIZE);
      const auto ticks =
          n == FILE_LAST_MODIFIED_SIZE ? ParseTrailer(std::string_view(trailer, sizeof trailer)) : std::nullopt;
      if (ticks) {
        LastModified = *ticks;
        // The trailer stays in the file for now. New data is written over it from this offset, and
        // Complete or Fail cuts off what is left.
        LastTimeCompletedLength = st.st_size - FILE_LAST_MODIFIED_SIZE;
        return;
      }
      engine::log::Warning(
          "ReadLastModified() -  FALIED! " + FileFullName + "\nEx:the trailer is not a time\nStackTrace:", kTag);
    }
    if (fd_ >= 0 && ::ftruncate(fd_, 0) != 0) CloseFile();
  } else {
    fd_ = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  if (fd_ < 0)
    engine::log::Error("OpenFile is FAILED! \nEx:" + std::string(std::strerror(errno)) + "\n StackTrace:", kTag);
}

DownloadContent::~DownloadContent() { CloseFile(); }

// Resetting fd_ makes a second call do nothing, so the destructor can run after Complete or Fail
// has closed the file.
void DownloadContent::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Used when a reply brings the whole file again. Both counts must go back to zero, or the new body
// would be written after the old data.
void DownloadContent::Restart() {
  LastTimeCompletedLength = 0;
  written_ = 0;
  // Should this fail, the data is rewritten from offset 0 and cut to length at the end.
  if (fd_ >= 0) (void)::ftruncate(fd_, 0);
}

// The time is held until Fail needs it for the trailer; a later attempt sends it back as
// If-Modified-Since.
void DownloadContent::AcceptResponse(int64_t last_modified_ticks) {
  accepted_ = true;
  responseTicks_ = last_modified_ticks;
}

bool DownloadContent::Write(const void* data, size_t size, int& err) {
  if (fd_ < 0) {
    err = EBADF;
    return false;
  }
  if (!PWriteAll(fd_, data, size, DataLength(), err)) return false;
  // Counted after the whole block is written. A block that failed halfway stays outside
  // DataLength(), so the trailer written by Fail lands on top of it.
  written_ += static_cast<int64_t>(size);
  return true;
}

// The order matters: cut to length, sync, close, then rename, so the final name does not appear
// before its data has been synced. closed_ is set whether or not these steps succeed, which makes
// a second Complete give an error and a later Fail do nothing.
bool DownloadContent::Complete(std::string& error) {
  if (closed_ || fd_ < 0) {
    error = "the temporary file is not open";
    return false;
  }
  int err = 0;
  // The cut removes remains of an old trailer, for instance when 1000 kept bytes are followed by a
  // body of 5 and the file must end at 1005. EINVAL from fsync means the file does not support
  // syncing and is not counted as a failure.
  if (::ftruncate(fd_, DataLength()) != 0 || (::fsync(fd_) != 0 && errno != EINVAL)) err = errno;
  CloseFile();
  closed_ = true;
  if (err == 0 && ::rename(TempFileFullName().c_str(), FileFullName.c_str()) != 0) err = errno;
  if (err != 0) {
    error = "can not move the download into place: " + std::string(std::strerror(err));
    return false;
  }
  return true;
}

// Leaves either data with a trailer or no temporary file. Keeping needs an accepted reply, whose
// time goes into the trailer; if writing the trailer or cutting the file behind it fails, the file
// is deleted, since without a trailer at its very end it could not be resumed.
void DownloadContent::Fail(bool keep) {
  if (closed_) return;
  closed_ = true;
  if (keep && accepted_ && fd_ >= 0) {
    const std::string trailer = FormatTrailer(responseTicks_);
    int err = 0;
    if (PWriteAll(fd_, trailer.data(), trailer.size(), DataLength(), err) &&
        ::ftruncate(fd_, DataLength() + FILE_LAST_MODIFIED_SIZE) == 0) {
      CloseFile();
      return;
    }
  }
  CloseFile();
  ::unlink(TempFileFullName().c_str());
}

// ---------------------------------------------------------------- HttpAsyDownload

std::shared_ptr<HttpAsyDownload> HttpAsyDownload::Create(std::string url) {
  // SendLocked calls shared_from_this, which requires the object to be owned by a shared_ptr from
  // the start.
  return std::shared_ptr<HttpAsyDownload>(new HttpAsyDownload(std::move(url)));
}

HttpAsyDownload::~HttpAsyDownload() = default;

void HttpAsyDownload::SetTimeouts(std::chrono::milliseconds response, std::chrono::milliseconds idle) {
  g_responseTimeoutMs.store(response.count());
  g_idleTimeoutMs.store(idle.count());
}

void HttpAsyDownload::ResetTimeouts() {
  SetTimeouts(std::chrono::milliseconds(TIMEOUT_TIME), std::chrono::milliseconds(TIMEOUT_TIME));
}

std::string_view HttpAsyDownload::ErrorCodeName(emErrorCode code) {
  switch (code) {
    case emErrorCode::None: return "None";
    case emErrorCode::Cancel: return "Cancel";
    case emErrorCode::NoResponse: return "NoResponse";
    case emErrorCode::DownloadError: return "DownloadError";
    case emErrorCode::TimeOut: return "TimeOut";
    case emErrorCode::Abort: return "Abort";
    case emErrorCode::DiskFull: return "DiskFull";
  }
  return "Unknown";
}

std::string HttpAsyDownload::Root() const {
  std::lock_guard<std::mutex> lock(lock_obj_);
  return root_;
}

std::string HttpAsyDownload::LocalName() const {
  std::lock_guard<std::mutex> lock(lock_obj_);
  return local_name_;
}

std::string HttpAsyDownload::FullName() const {
  std::lock_guard<std::mutex> lock(lock_obj_);
  return root_.empty() || local_name_.empty() ? std::string() : root_ + "/" + local_name_;
}

// Must be called without lock_obj_: a callback may call Start, Cancel or Root, which take that
// non-recursive mutex. A negative bytes value means there is no notification to give.
void HttpAsyDownload::Pending::Run(HttpAsyDownload& self) {
  if (bytes >= 0 && notify) notify(self, bytes);
  if (error) error(self);
}

void HttpAsyDownload::Warn(const std::string& message) const {
  // Reads local_name_ directly because callers already hold the lock; LocalName() would lock it a
  // second time.
  engine::log::Warning("HttpAsyDownload - \"" + local_name_ + "\" download failed!\nMessage:" + message + "\nStrace:",
                       kTag);
}

// The first ending wins: once the download is finished, a further call changes nothing and leaves
// out empty. The error callback is copied to out, not called, because the lock is still held.
void HttpAsyDownload::FailLocked(emErrorCode code, Pending& out, bool keepData) {
  if (!content_ || finished_) return;
  content_->State = DownloadContent::emState::Failed;
  content_->Fail(keepData);
  content_.reset();
  if (http_request_) http_request_->Abort();
  http_request_.reset();
  finished_ = true;
  // The code is stored before is_done_, so a poller that sees the download done also finds the
  // reason.
  error_code_.store(code);
  is_done_.store(true);
  out.error = error_callback_;
}

bool HttpAsyDownload::FitsLocked(int64_t length, std::string_view what, Pending& out) {
  // A negative max_length_ means no limit, and a length equal to the limit passes. An undeclared
  // length of -1 passes too; OnData then checks the running size block by block.
  if (max_length_ < 0 || length <= max_length_) return true;
  Warn(std::string(what) + " " + std::to_string(length) + " bytes, more than the " + std::to_string(max_length_) +
       " the file may have");
  // Such data is not the file asked for: nothing of it is worth resuming from.
  FailLocked(emErrorCode::DownloadError, out, false);
  return false;
}

// Replaces a running download: the old one fails with Abort, and its callback is captured before
// the new ones overwrite it. Both results run after the lock is released, the old one first.
void HttpAsyDownload::Start(std::string root, std::string local_file_name, NotifyCallback notify,
                            ErrorCallback error_cb, int64_t max_length) {
  Pending earlier, now;
  {
    std::lock_guard<std::mutex> lock(lock_obj_);
    // Must come before the new DownloadContent is made, since starting the same name again would
    // otherwise have two objects working on one temporary file.
    FailLocked(emErrorCode::Abort, earlier);
    // Takes currency away from the old request's handlers even when the new name is rejected below
    // and no request is sent.
    ++request_;
    finished_ = false;
    root_ = std::move(root);
    local_name_ = std::move(local_file_name);
    is_done_.store(false);
    error_code_.store(emErrorCode::None);
    notify_callback_ = std::move(notify);
    error_callback_ = std::move(error_cb);
    length_.store(0);
    completed_length_.store(0);
    expected_body_ = -1;
    max_length_ = max_length;
    if (root_.empty() || !engine::files::IsSafeRelativePath(local_name_)) {
      // Nothing touches the disk for a name that could lead out of the folder.
      Warn("the file name is not a safe relative path");
      finished_ = true;
      error_code_.store(emErrorCode::NoResponse);
      is_done_.store(true);
      now.error = error_callback_;
    } else {
      content_ = std::make_unique<DownloadContent>(root_ + "/" + local_name_);
      SendLocked(false, now);
    }
  }
  earlier.Run(*this);
  now.Run(*this);
}

// The first request asks by date whether the kept data is still current. A 304 leads to a second
// call with range set, which for 1000 kept bytes sends "Range: bytes=1000-". Needs content_ and
// the lock.
void HttpAsyDownload::SendLocked(bool range, Pending& out) {
  namespace http = engine::http;
  const uint64_t request = ++request_;
  http::GetRequest req;
  req.url = url_ + http::EncodePath(local_name_);
  req.headers.push_back("Connection: close");
  if (range)
    req.headers.push_back("Range: bytes=" + std::to_string(content_->LastTimeCompletedLength) + "-");
  else
    req.headers.push_back("If-Modified-Since: " +
                          http::FormatDate(DownloadContent::UnixSecondsFromTicks(content_->LastModified)));
  req.responseTimeout = std::chrono::milliseconds(g_responseTimeoutMs.load());
  req.idleTimeout = std::chrono::milliseconds(g_idleTimeoutMs.load());
  req.bufferSize = DownloadContent::BUFFER_SIZE;
  // The handlers hold the object, so it stays alive while they exist even if the caller drops its
  // pointer. They also carry the request number, because a later request may have replaced this
  // one by the time they run.
  auto self = shared_from_this();
  http::Handlers h;
  h.onResponse = [self, request, range](const http::Response& r) { return self->OnResponse(request, range, r); };
  h.onData = [self, request](const char* data, size_t size) { return self->OnData(request, data, size); };
  h.onEnd = [self, request](const http::Ending& e) { self->OnEnd(request, e); };
  std::string error;
  http_request_ = http::Get(std::move(req), std::move(h), error);
  if (!http_request_) {
    Warn(error);
    FailLocked(emErrorCode::NoResponse, out);
  }
}

// Chooses what to do from the status and from whether a range was asked for. It returns true when
// the body is to be read, which is the case for an accepted 200 or 206; every other path has ended
// the download or moved on to another request.
bool HttpAsyDownload::OnResponse(uint64_t request, bool range, const engine::http::Response& r) {
  Pending out;
  bool goOn = false;
  {
    std::lock_guard<std::mutex> lock(lock_obj_);
    if (!Current(request)) return false;
    auto ticks = [&] {
      const auto s = engine::http::ParseDate(r.lastModified);
      // A reply without a usable Last-Modified gets the present time, so that a trailer can still
      // be written.
      return s ? DownloadContent::TicksFromUnixSeconds(*s) : NowTicks();
    };
    // A part must continue exactly where the kept data ends.
    auto rangeFits = [&] {
      const auto start = RangeStart(r.contentRange);
      if (start && *start == content_->LastTimeCompletedLength) return true;
      Warn("the reply's range \"" + r.contentRange + "\" does not start at byte " +
           std::to_string(content_->LastTimeCompletedLength));
      return false;
    };
    const int64_t body = r.contentLength;
    if (content_->State == DownloadContent::emState::Canceling) {
      FailLocked(emErrorCode::Cancel, out);
    } else if (r.status == 200 && !range) {
      // A 200 brings the complete file, so the kept data is dropped before the declared length is
      // checked against the limit.
      content_->Restart();
      if (FitsLocked(body, "the reply declares", out)) {
        content_->AcceptResponse(ticks());
        length_.store(body > 0 ? body : 0);
        expected_body_ = body;
        goOn = true;
      }
    } else if (r.status == 206 && rangeFits()) {
      const int64_t kept = content_->LastTimeCompletedLength;
      // The limit applies to the whole file: 600 kept bytes and a body of 500 make 1100, which
      // fails a limit of 1000.
      if (FitsLocked(body < 0 ? kept : kept + body, "the reply makes the file", out)) {
        content_->AcceptResponse(ticks());
        length_.store(body < 0 ? 0 : range ? body + kept : body);
        // Just the body, without the kept part, because OnEnd compares it with completed_length_,
        // which starts at 0 for each Start.
        expected_body_ = body;
        goOn = true;
      }
    } else if (r.status == 304 && !range) {
      // Unchanged since the kept data: fetch the rest.
      http_request_.reset();
      // This sends the second request under a new number. goOn stays false for the present one,
      // and its remaining events no longer match.
      SendLocked(true, out);
    } else if (r.status == 304) {
      FailLocked(emErrorCode::Abort, out);
    } else if (r.status == 416 && content_->LastTimeCompletedLength > 0 &&
               UnsatisfiedRangeLength(r.contentRange) == content_->LastTimeCompletedLength) {
      // The kept data is the whole file: an earlier attempt stopped after its last byte.
      http_request_.reset();
      length_.store(content_->LastTimeCompletedLength);
      CompleteLocked(out);
    } else {
      FailLocked(emErrorCode::NoResponse, out);
    }
  }
  out.Run(*this);
  return goOn;
}

bool HttpAsyDownload::OnData(uint64_t request, const char* data, size_t size) {
  Pending out;
  bool goOn = false;
  {
    std::lock_guard<std::mutex> lock(lock_obj_);
    if (!Current(request)) return false;
    int err = 0;
    if (content_->State == DownloadContent::emState::Canceling) {
      FailLocked(emErrorCode::Cancel, out);
    } else if (!FitsLocked(content_->DataLength() + static_cast<int64_t>(size), "the body runs to", out)) {
      // Failed at the first byte past the most the file may have; none of it was written.
    } else if (!content_->Write(data, size, err)) {
      Warn(std::strerror(err));
      // EBADF is what Write reports when the temporary file could not be opened; other write
      // errors are passed on as DiskFull.
      FailLocked(err == EBADF ? emErrorCode::DownloadError : emErrorCode::DiskFull, out);
    } else {
      completed_length_.fetch_add(static_cast<int64_t>(size));
      out.notify = notify_callback_;
      out.bytes = static_cast<int64_t>(size);
      goOn = true;
    }
  }
  out.Run(*this);
  return goOn;
}

void HttpAsyDownload::OnEnd(uint64_t request, const engine::http::Ending& e) {
  using engine::http::Outcome;
  Pending out;
  {
    std::lock_guard<std::mutex> lock(lock_obj_);
    if (!Current(request)) return;
    // Cleared first because the request is over; FailLocked then finds no request to abort.
    http_request_.reset();
    const int64_t got = completed_length_.load();
    // Tested before the outcome: Cancel aborts the request itself, and the ending must still be
    // reported as Cancel and not Abort.
    if (content_->State == DownloadContent::emState::Canceling) {
      FailLocked(emErrorCode::Cancel, out);
    } else if (e.outcome == Outcome::TimedOut) {
      Warn(e.message);
      FailLocked(emErrorCode::TimeOut, out);
    } else if (e.outcome != Outcome::Completed) {
      Warn(e.message);
      FailLocked(e.outcome == Outcome::Aborted  ? emErrorCode::Abort
                 : content_->ResponseAccepted() ? emErrorCode::DownloadError
                                                : emErrorCode::NoResponse,
                 out);
    } else if (!content_->ResponseAccepted()) {
      FailLocked(emErrorCode::NoResponse, out);
    } else if (expected_body_ >= 0 && got != expected_body_) {
      Warn("the body ended after " + std::to_string(got) + " of " + std::to_string(expected_body_) + " bytes");
      FailLocked(emErrorCode::DownloadError, out);
    } else {
      CompleteLocked(out);
    }
  }
  out.Run(*this);
}

void HttpAsyDownload::CompleteLocked(Pending& out) {
  std::string error;
  finished_ = true;
  // Pollers read IsDone without the lock: it is set once the file is in place, or once
  // the code says why it is not.
  if (!content_->Complete(error)) {
    Warn(error);
    content_.reset();
    error_code_.store(emErrorCode::DownloadError);
    is_done_.store(true);
    out.error = error_callback_;
    return;
  }
  content_->State = DownloadContent::emState::Completed;
  content_.reset();
  // A 200 reply without a declared length left length_ at 0, so the number of bytes received takes
  // its place before is_done_ is set.
  if (length_.load() == 0) length_.store(completed_length_.load());
  is_done_.store(true);
  out.notify = notify_callback_;
  // The closing notification carries 0 bytes; a failure is reported through the error callback
  // instead.
  out.bytes = 0;
}

// Marks a running download and returns; the handler that next sees the mark ends it and reports
// Cancel. With nothing running it sets is_done_, so a poller does not wait for a download that
// will not come.
void HttpAsyDownload::Cancel() {
  std::lock_guard<std::mutex> lock(lock_obj_);
  if (content_ && !finished_) {
    if (content_->State == DownloadContent::emState::Downloading) {
      // Stops at the next read; aborting the request makes that read come at once.
      content_->State = DownloadContent::emState::Canceling;
      if (http_request_) http_request_->Abort();
    }
  } else {
    is_done_.store(true);
  }
}

// Unlike Cancel, this ends the download before returning and runs the error callback on the
// calling thread. If nothing is running, no callback is made.
void HttpAsyDownload::Abort() {
  Pending out;
  {
    std::lock_guard<std::mutex> lock(lock_obj_);
    FailLocked(emErrorCode::Abort, out);
  }
  out.Run(*this);
}

}  // namespace Tovu
