#pragma once
// The packaged-file loader: reads a file of the packaged data folder (or any local file)
// asynchronously. Headless it is a plain whole-file read that completes in a later frame.
//
//   auto req = packaged::Request("file://" + (app::DataPath() / "AssetBundle/x").string());
//   ... a later frame: req->isDone(), then req->error() or req->bytes(); req->Release().
//
// A path is "file://" + an absolute path, an absolute path, or a path relative to the
// packaged data folder (which must stay inside it). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::packaged {

class FileRequest {
 public:
  FileRequest() = default;
  ~FileRequest();
  FileRequest(const FileRequest&) = delete;
  FileRequest& operator=(const FileRequest&) = delete;
  bool isDone() const { return done_; }
  // Empty unless the read failed.
  const std::string& error() const { return error_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const std::string& url() const { return url_; }
  // Drops the bytes; the request ends if it is still running.
  void Release();

 private:
  friend struct RequestAccess;
  std::string url_;
  std::string error_;
  std::vector<uint8_t> bytes_;
  std::string faultError_;  // injected when the request started
  bool faultNoBytes_ = false;
  int framesLeft_ = 0;
  bool done_ = false;
  bool released_ = false;
};

std::shared_ptr<FileRequest> Request(std::string url);

// Requests started and not yet done.
size_t InFlight();
// Requests started since the engine started.
size_t RequestCount();

// Test hooks: requests whose url ends with `suffix` fail with `error`, or complete with
// no bytes, or take `delayFrames` more frames. Cleared when the engine shuts down.
struct Fault {
  std::string error;
  bool noBytes = false;
  int delayFrames = 0;
};
void SetFault(std::string suffix, Fault fault);
void ClearFaults();

}  // namespace engine::packaged
