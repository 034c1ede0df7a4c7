#pragma once
// One resumable file download over HTTP.
//
// The download of F (Root + "/" + LocalName) writes into F + ".download". When an attempt
// fails after the server began sending the file, the data stays there followed by a
// 32-byte trailer holding the reply's last-modified time; the next attempt asks
// "If-Modified-Since" that time and, when the server answers 304, fetches the rest with a
// byte range. A completed download is moved to F.
//
//   auto c = HttpAsyDownload::Create("http://host/AssetBundle/");
//   c->Start(root, "models/cars", onProgress, onError);
//   ... c->IsDone(), c->ErrorCode()
//
// A download completes only when it received every byte the reply declared; a range
// reply must start where the kept data ends, and a 416 to the range request that gives
// the kept data's length as the file's completes with that data (an earlier attempt
// stopped after the last byte). The reply's headers must arrive within TIMEOUT_TIME and
// the body may pause no longer than that (TimeOut, data kept). A file given a most length
// fails with DownloadError as soon as a reply declares more or its data would run past
// it; nothing of such a file is kept to resume from.
//
// IsDone turns true last: the file is in place by then, or ErrorCode tells why not.
//
// Threads: callbacks run on the HTTP I/O thread, or on the calling thread for a failure
// raised inside Start, Cancel or Abort. The connection's lock is never held while a
// callback runs, and every attempt ends with exactly one terminal callback: the
// progress callback with 0 bytes (IsDone, no error) or the failure callback.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine::http {
class Transfer;
struct Response;
struct Ending;
}  // namespace engine::http

namespace Tovu {

// The temporary file of one attempt.
class DownloadContent {
 public:
  static constexpr int FILE_LAST_MODIFIED_SIZE = 32;
  static constexpr int BUFFER_SIZE = 1024;
  static constexpr std::string_view TEMP_EXTENSION_NAME = ".download";
  // 100-ns ticks from 0001-01-01 to 1970-01-01, and the last tick of 9999-12-31.
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;
  static constexpr int64_t kMaxTicks = 3155378975999999999;

  enum class emState { Downloading = 0, Canceling = 1, Completed = 2, Failed = 3 };

  // Opens (or starts) the temporary file of `file_full_name`: kept data is reused when a
  // readable trailer follows it, otherwise the file starts empty.
  explicit DownloadContent(std::string file_full_name);
  ~DownloadContent();
  DownloadContent(const DownloadContent&) = delete;
  DownloadContent& operator=(const DownloadContent&) = delete;

  emState State = emState::Downloading;
  const std::string FileFullName;
  int64_t LastTimeCompletedLength = 0;  // data bytes kept from earlier attempts
  int64_t LastModified = 0;             // the trailer's ticks; 0 (0001-01-01) without one

  std::string TempFileFullName() const { return FileFullName + std::string(TEMP_EXTENSION_NAME); }
  bool IsOpen() const { return fd_ >= 0; }
  // Data bytes in the temporary file now.
  int64_t DataLength() const { return LastTimeCompletedLength + written_; }

  // A 200 reply: the file starts again from its first byte.
  void Restart();
  // A 200 or 206 reply is being read; its last-modified time goes into the trailer.
  void AcceptResponse(int64_t last_modified_ticks);
  bool ResponseAccepted() const { return accepted_; }
  // Appends and flushes; false with the errno (EBADF when the file never opened).
  bool Write(const void* data, size_t size, int& err);
  // Moves the data to FileFullName (replacing it); false with a message.
  bool Complete(std::string& error);
  // With an accepted reply the data stays with its trailer (unless `keep` is false);
  // otherwise the file goes.
  void Fail(bool keep = true);

  static std::string FormatTrailer(int64_t ticks);
  // Exactly 32 decimal digits of a time within 0001..9999; none otherwise.
  static std::optional<int64_t> ParseTrailer(std::string_view text);
  static int64_t TicksFromUnixSeconds(int64_t seconds);
  static int64_t UnixSecondsFromTicks(int64_t ticks);

 private:
  void CloseFile();
  int fd_ = -1;
  int64_t written_ = 0;
  int64_t responseTicks_ = 0;
  bool accepted_ = false;
  bool closed_ = false;
};

class HttpAsyDownload : public std::enable_shared_from_this<HttpAsyDownload> {
 public:
  enum class emErrorCode : int {
    None = 0,
    Cancel = 1,
    NoResponse = 2,
    DownloadError = 3,
    TimeOut = 4,
    Abort = 5,
    DiskFull = 6
  };
  using NotifyCallback = std::function<void(HttpAsyDownload&, int64_t)>;
  using ErrorCallback = std::function<void(HttpAsyDownload&)>;

  static constexpr int TIMEOUT_TIME = 20000;  // ms

  // `url` is the base the local name is appended to (percent-encoded).
  static std::shared_ptr<HttpAsyDownload> Create(std::string url);
  ~HttpAsyDownload();

  const std::string& URL() const { return url_; }
  std::string Root() const;
  std::string LocalName() const;
  // Root + "/" + LocalName; empty when either is.
  std::string FullName() const;
  bool IsDone() const { return is_done_.load(); }
  emErrorCode ErrorCode() const { return error_code_.load(); }
  bool IsFailed() const { return ErrorCode() != emErrorCode::None; }
  int64_t Length() const { return length_.load(); }
  int64_t CompletedLength() const { return completed_length_.load(); }

  // Ends an attempt in progress (Abort), then downloads `local_file_name` into `root`.
  // `max_length` (when not negative) is the most bytes the file may have.
  void Start(std::string root, std::string local_file_name, NotifyCallback notify, ErrorCallback error_cb,
             int64_t max_length = -1);
  // The attempt stops with Cancel; when none is running, IsDone is set.
  void Cancel();
  // The attempt fails at once with Abort.
  void Abort();

  // The response and body time-outs (TIMEOUT_TIME each); tests shorten them.
  static void SetTimeouts(std::chrono::milliseconds response, std::chrono::milliseconds idle);
  static void ResetTimeouts();
  static std::string_view ErrorCodeName(emErrorCode code);

 private:
  explicit HttpAsyDownload(std::string url) : url_(std::move(url)) {}

  // What to call once the lock is released.
  struct Pending {
    NotifyCallback notify;
    ErrorCallback error;
    int64_t bytes = -1;
    void Run(HttpAsyDownload& self);
  };

  // Each request of an attempt has its own number; replies to an older one are ignored.
  void SendLocked(bool range, Pending& out);
  bool OnResponse(uint64_t request, bool range, const engine::http::Response& r);
  bool OnData(uint64_t request, const char* data, size_t size);
  void OnEnd(uint64_t request, const engine::http::Ending& e);
  void FailLocked(emErrorCode code, Pending& out, bool keepData = true);
  // Whether a file of `length` bytes is allowed; otherwise warns and fails the attempt.
  bool FitsLocked(int64_t length, std::string_view what, Pending& out);
  // Moves the data into place and ends the attempt, as completed or as DownloadError.
  void CompleteLocked(Pending& out);
  void Warn(const std::string& message) const;
  bool Current(uint64_t request) const { return request == request_ && content_ && !finished_; }

  const std::string url_;
  mutable std::mutex lock_obj_;
  std::string root_, local_name_;
  std::atomic<bool> is_done_{false};
  std::atomic<emErrorCode> error_code_{emErrorCode::None};
  std::atomic<int64_t> length_{0}, completed_length_{0};
  int64_t expected_body_ = -1;  // the reply's Content-Length, -1 when none
  int64_t max_length_ = -1;     // the most bytes the file may have, -1 for any
  NotifyCallback notify_callback_;
  ErrorCallback error_callback_;
  std::unique_ptr<DownloadContent> content_;
  std::shared_ptr<engine::http::Transfer> http_request_;
  uint64_t request_ = 0;
  bool finished_ = true;  // the current attempt (if any) has had its terminal callback
};

}  // namespace Tovu
