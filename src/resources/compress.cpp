#include "resources/compress.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/codec/lzma.h"
#include "platform/engine/log.h"
#include "resources/file_helper.h"

namespace Tovu {

namespace {
constexpr const char* kTag = "download";
constexpr size_t kHeaderSize = 13;
constexpr size_t kChunk = 64 * 1024;

using File = std::unique_ptr<FILE, int (*)(FILE*)>;
File Open(const std::string& path, const char* mode) { return File(std::fopen(path.c_str(), mode), &std::fclose); }

void PutLE64(uint8_t* p, int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int64_t GetLE64(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  return static_cast<int64_t>(u);
}

// Runs the coder over `read` (fills a buffer, returns the count, 0 at the end, -1 on
// error) into `write`. Returns the bytes produced, or -1 with `error`.
int64_t Pump(engine::lzma::Coder& coder, const std::function<long(uint8_t*, size_t)>& read,
             const std::function<bool(const uint8_t*, size_t)>& write, int64_t maxOut, bool& trailing,
             std::string& error) {
  using Status = engine::lzma::Coder::Status;
  std::vector<uint8_t> in(kChunk), out(kChunk);
  std::span<const uint8_t> pending;
  bool finish = false;
  int64_t produced = 0;
  trailing = false;
  for (;;) {
    if (pending.empty() && !finish) {
      const long n = read(in.data(), in.size());
      if (n < 0) {
        error = "can not read the input";
        return -1;
      }
      pending = std::span<const uint8_t>(in.data(), static_cast<size_t>(n));
      finish = n == 0;
    }
    std::span<uint8_t> room(out);
    const Status status = coder.Code(pending, room, finish, error);
    const size_t got = out.size() - room.size();
    produced += static_cast<int64_t>(got);
    if (maxOut >= 0 && produced > maxOut) {
      error = "the output is longer than allowed";
      return -1;
    }
    if (got && !write(out.data(), got)) {
      error = std::string("can not write the output: ") + std::strerror(errno);
      return -1;
    }
    if (status == Status::End) {
      trailing = !pending.empty();
      return produced;
    }
    if (status == Status::Error) return -1;
  }
}

std::function<long(uint8_t*, size_t)> ReadFrom(FILE* f) {
  return [f](uint8_t* b, size_t cap) -> long {
    const size_t n = std::fread(b, 1, cap, f);
    return std::ferror(f) ? -1 : static_cast<long>(n);
  };
}

void Fail(const std::string& what, const std::string& file, const std::string& error) {
  engine::log::Error(what + " '" + file + "' failed: " + error, kTag);
}

// Writes through "<path>.tmp", renamed into place by Commit.
struct TempOutput {
  std::string path, tmp;
  File f{nullptr, &std::fclose};
  explicit TempOutput(std::string p) : path(std::move(p)), tmp(path + ".tmp") {}
  bool Open() {
    f = Tovu::Open(tmp, "wb");
    return static_cast<bool>(f);
  }
  bool Write(const uint8_t* d, size_t n) { return std::fwrite(d, 1, n, f.get()) == n; }
  bool Commit(std::string& error) {
    const bool ok = std::fflush(f.get()) == 0 && std::fclose(f.release()) == 0;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
      error = std::string("can not move the output into place: ") + std::strerror(errno);
      return false;
    }
    return true;
  }
  ~TempOutput() {
    if (f) {
      f.reset();
      std::remove(tmp.c_str());
    }
  }
};
}  // namespace

std::string Compress::GetCompressFileName(std::string_view name) { return std::string(name) + std::string(EXTENSION); }

bool Compress::IsCompressFile(std::string_view name) { return name.find(EXTENSION) != std::string_view::npos; }

std::string Compress::GetDefaultFileName(std::string_view name) {
  std::string out(name);
  for (size_t at; (at = out.find(EXTENSION)) != std::string::npos;) out.erase(at, EXTENSION.size());
  return out;
}

bool Compress::CompressFile(const std::string& in_file, const std::string& out_file) {
  const std::string out = out_file.empty() ? GetCompressFileName(in_file) : out_file;
  File in = Open(in_file, "rb");
  if (!in) return false;
  std::string error;
  uint8_t header[kHeaderSize];
  const auto coder = engine::lzma::Coder::Encoder(header, error);
  PutLE64(header + 5, FileHelper::GetFileSize(in_file));
  TempOutput o(out);
  if (!coder) {
  } else if (!o.Open()) {
    error = std::string("can not open the output: ") + std::strerror(errno);
  } else if (o.Write(header, sizeof header)) {
    bool trailing = false;
    const int64_t n = Pump(
        *coder, ReadFrom(in.get()), [&](const uint8_t* d, size_t size) { return o.Write(d, size); }, -1, trailing,
        error);
    if (n >= 0 && o.Commit(error)) return true;
  } else {
    error = std::string("can not write the output: ") + std::strerror(errno);
  }
  Fail("CompressFile", in_file, error);
  return false;
}

std::optional<std::string> Compress::CompressBytes(std::string_view data) {
  uint8_t header[kHeaderSize];
  std::string error;
  const auto coder = engine::lzma::Coder::Encoder(header, error);
  if (!coder) return std::nullopt;
  PutLE64(header + 5, static_cast<int64_t>(data.size()));
  std::string out(reinterpret_cast<const char*>(header), sizeof header);
  size_t pos = 0;
  bool trailing = false;
  const int64_t n = Pump(
      *coder,
      [&](uint8_t* b, size_t cap) -> long {
        const size_t k = std::min(cap, data.size() - pos);
        std::memcpy(b, data.data() + pos, k);
        pos += k;
        return static_cast<long>(k);
      },
      [&](const uint8_t* d, size_t size) {
        out.append(reinterpret_cast<const char*>(d), size);
        return true;
      },
      -1, trailing, error);
  if (n < 0) return std::nullopt;
  return out;
}

bool Compress::DecompressFile(const std::string& in_file, const std::string& out_file, int64_t max_length) {
  const std::string out = out_file.empty() ? GetDefaultFileName(in_file) : out_file;
  File in = Open(in_file, "rb");
  if (!in) return false;
  std::string error;
  uint8_t header[kHeaderSize];
  const bool complete = std::fread(header, 1, sizeof header, in.get()) == sizeof header;
  const int64_t length = complete ? GetLE64(header + 5) : 0;
  std::unique_ptr<engine::lzma::Coder> coder;
  TempOutput o(out);
  if (!complete) {
    error = "the header is truncated";
  } else if (length < -1 || (length >= 0 && max_length >= 0 && length > max_length)) {
    error = "the declared length " + std::to_string(length) + " is not allowed";
  } else if (!(coder = engine::lzma::Coder::Decoder(
                   header, length < 0 ? std::nullopt : std::optional<uint64_t>(static_cast<uint64_t>(length)),
                   kMaxDictionary, error))) {
  } else if (!o.Open()) {
    error = std::string("can not open the output: ") + std::strerror(errno);
  } else {
    bool trailing = false;
    const int64_t n = Pump(
        *coder, ReadFrom(in.get()), [&](const uint8_t* d, size_t size) { return o.Write(d, size); }, max_length,
        trailing, error);
    if (n >= 0) {
      uint8_t extra;
      if (trailing || std::fread(&extra, 1, 1, in.get()) == 1)
        error = "data follows the end of the LZMA stream";
      else if (length >= 0 && n != length)
        error = "decoded " + std::to_string(n) + " bytes, the header says " + std::to_string(length);
      else if (o.Commit(error))
        return true;
    }
  }
  Fail("DecompressFile", in_file, error);
  return false;
}

}  // namespace Tovu
