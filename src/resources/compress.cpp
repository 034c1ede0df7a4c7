#include "resources/compress.h"

#include <lzma.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/engine/log.h"
#include "resources/file_helper.h"

namespace Tovu {

namespace {
constexpr const char* kTag = "download";
constexpr size_t kHeaderSize = 13;
constexpr size_t kChunk = 64 * 1024;

using File = std::unique_ptr<FILE, int (*)(FILE*)>;
File Open(const std::string& path, const char* mode) { return File(std::fopen(path.c_str(), mode), &std::fclose); }

struct Stream {
  lzma_stream s = LZMA_STREAM_INIT;
  ~Stream() { lzma_end(&s); }
};

void PutLE64(uint8_t* p, int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int64_t GetLE64(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  return static_cast<int64_t>(u);
}

const char* LzmaMessage(lzma_ret r) {
  switch (r) {
    case LZMA_MEM_ERROR: return "out of memory";
    case LZMA_MEMLIMIT_ERROR: return "memory limit reached";
    case LZMA_FORMAT_ERROR: return "not an LZMA stream";
    case LZMA_OPTIONS_ERROR: return "unsupported LZMA options";
    case LZMA_DATA_ERROR: return "corrupt LZMA data";
    case LZMA_BUF_ERROR: return "the LZMA stream is truncated";
    default: return "LZMA error";
  }
}

// Sets up the encoder and the 13-byte header for `length` input bytes.
bool StartEncoder(Stream& st, int64_t length, uint8_t* header, std::string& error) {
  lzma_options_lzma opt;
  if (lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT)) {
    error = "no default LZMA preset";
    return false;
  }
  opt.ext_flags = 0;  // no end marker: the length in the header ends the stream
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_ret r = lzma_properties_encode(&filters[0], header);
  if (r == LZMA_OK) r = lzma_raw_encoder(&st.s, filters);
  if (r != LZMA_OK) {
    error = LzmaMessage(r);
    return false;
  }
  PutLE64(header + 5, length);
  return true;
}

// Runs the coder over `read` (fills a buffer, returns the count, 0 at the end, -1 on
// error) into `write`. Returns the bytes produced, or -1 with `error`.
int64_t Pump(lzma_stream& s, const std::function<long(uint8_t*, size_t)>& read,
             const std::function<bool(const uint8_t*, size_t)>& write, int64_t maxOut, bool& trailing,
             std::string& error) {
  std::vector<uint8_t> in(kChunk), out(kChunk);
  lzma_action action = LZMA_RUN;
  int64_t produced = 0;
  trailing = false;
  for (;;) {
    if (s.avail_in == 0 && action == LZMA_RUN) {
      const long n = read(in.data(), in.size());
      if (n < 0) {
        error = "can not read the input";
        return -1;
      }
      s.next_in = in.data();
      s.avail_in = static_cast<size_t>(n);
      if (n == 0) action = LZMA_FINISH;
    }
    s.next_out = out.data();
    s.avail_out = out.size();
    const lzma_ret r = lzma_code(&s, action);
    const size_t got = out.size() - s.avail_out;
    produced += static_cast<int64_t>(got);
    if (maxOut >= 0 && produced > maxOut) {
      error = "the output is longer than allowed";
      return -1;
    }
    if (got && !write(out.data(), got)) {
      error = std::string("can not write the output: ") + std::strerror(errno);
      return -1;
    }
    if (r == LZMA_STREAM_END) {
      trailing = s.avail_in > 0;
      return produced;
    }
    if (r != LZMA_OK) {
      error = LzmaMessage(r);
      return -1;
    }
  }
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
  const int64_t length = FileHelper::GetFileSize(in_file);
  Stream st;
  uint8_t header[kHeaderSize];
  TempOutput o(out);
  if (!StartEncoder(st, length, header, error)) {
  } else if (!o.Open()) {
    error = std::string("can not open the output: ") + std::strerror(errno);
  } else if (o.Write(header, sizeof header)) {
    bool trailing = false;
    const int64_t n = Pump(
        st.s, [&](uint8_t* b, size_t cap) -> long { return std::ferror(in.get()) ? -1 : static_cast<long>(std::fread(b, 1, cap, in.get())); },
        [&](const uint8_t* d, size_t size) { return o.Write(d, size); }, -1, trailing, error);
    if (n >= 0 && o.Commit(error)) return true;
  } else {
    error = std::string("can not write the output: ") + std::strerror(errno);
  }
  Fail("CompressFile", in_file, error);
  return false;
}

std::optional<std::string> Compress::CompressBytes(std::string_view data) {
  Stream st;
  uint8_t header[kHeaderSize];
  std::string error;
  if (!StartEncoder(st, static_cast<int64_t>(data.size()), header, error)) return std::nullopt;
  std::string out(reinterpret_cast<const char*>(header), sizeof header);
  size_t pos = 0;
  bool trailing = false;
  const int64_t n = Pump(
      st.s,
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
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  std::unique_ptr<void, void (*)(void*)> options(nullptr, &std::free);
  if (std::fread(header, 1, sizeof header, in.get()) != sizeof header) {
    Fail("DecompressFile", in_file, "the header is truncated");
    return false;
  }
  const int64_t length = GetLE64(header + 5);
  if (lzma_properties_decode(&filters[0], nullptr, header, 5) != LZMA_OK) {
    Fail("DecompressFile", in_file, "the LZMA properties are invalid");
    return false;
  }
  options.reset(filters[0].options);
  auto* opt = static_cast<lzma_options_lzma*>(filters[0].options);
  if (opt->dict_size > kMaxDictionary) {
    Fail("DecompressFile", in_file, "the dictionary of " + std::to_string(opt->dict_size) + " bytes is too large");
    return false;
  }
  if (length < -1 || (length >= 0 && max_length >= 0 && length > max_length)) {
    Fail("DecompressFile", in_file, "the declared length " + std::to_string(length) + " is not allowed");
    return false;
  }
  opt->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  lzma_set_ext_size(*opt, length < 0 ? UINT64_MAX : static_cast<uint64_t>(length));
  Stream st;
  TempOutput o(out);
  if (const lzma_ret r = lzma_raw_decoder(&st.s, filters); r != LZMA_OK) {
    error = LzmaMessage(r);
  } else if (!o.Open()) {
    error = std::string("can not open the output: ") + std::strerror(errno);
  } else {
    bool trailing = false;
    const int64_t n = Pump(
        st.s, [&](uint8_t* b, size_t cap) -> long { return std::ferror(in.get()) ? -1 : static_cast<long>(std::fread(b, 1, cap, in.get())); },
        [&](const uint8_t* d, size_t size) { return o.Write(d, size); }, max_length, trailing, error);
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
