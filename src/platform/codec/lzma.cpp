#include "platform/codec/lzma.h"

#include <lzma.h>

#include <cstdlib>

namespace engine::lzma {

namespace {
const char* Message(lzma_ret r) {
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
}  // namespace

struct Coder::Impl {
  lzma_stream s = LZMA_STREAM_INIT;
  ~Impl() { lzma_end(&s); }
};

Coder::Coder() : impl_(std::make_unique<Impl>()) {}
Coder::~Coder() = default;

std::unique_ptr<Coder> Coder::Encoder(uint8_t props[5], std::string& error) {
  lzma_options_lzma opt;
  if (lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT)) {
    error = "no default LZMA preset";
    return nullptr;
  }
  opt.ext_flags = 0;  // no end marker: the length kept beside the stream ends it
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  std::unique_ptr<Coder> c(new Coder());
  lzma_ret r = lzma_properties_encode(&filters[0], props);
  if (r == LZMA_OK) r = lzma_raw_encoder(&c->impl_->s, filters);
  if (r != LZMA_OK) {
    error = Message(r);
    return nullptr;
  }
  return c;
}

std::unique_ptr<Coder> Coder::Decoder(const uint8_t props[5], std::optional<uint64_t> size, uint32_t maxDictionary,
                                      std::string& error) {
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr, props, 5) != LZMA_OK) {
    error = "the LZMA properties are invalid";
    return nullptr;
  }
  std::unique_ptr<void, void (*)(void*)> options(filters[0].options, &std::free);
  auto* opt = static_cast<lzma_options_lzma*>(filters[0].options);
  if (opt->dict_size > maxDictionary) {
    error = "the dictionary of " + std::to_string(opt->dict_size) + " bytes is too large";
    return nullptr;
  }
  opt->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  lzma_set_ext_size(*opt, size ? *size : UINT64_MAX);
  std::unique_ptr<Coder> c(new Coder());
  if (const lzma_ret r = lzma_raw_decoder(&c->impl_->s, filters); r != LZMA_OK) {
    error = Message(r);
    return nullptr;
  }
  return c;
}

Coder::Status Coder::Code(std::span<const uint8_t>& in, std::span<uint8_t>& out, bool finish, std::string& error) {
  lzma_stream& s = impl_->s;
  s.next_in = in.data();
  s.avail_in = in.size();
  s.next_out = out.data();
  s.avail_out = out.size();
  const lzma_ret r = lzma_code(&s, finish ? LZMA_FINISH : LZMA_RUN);
  in = in.subspan(in.size() - s.avail_in);
  out = out.subspan(out.size() - s.avail_out);
  if (r == LZMA_STREAM_END) return Status::End;
  if (r == LZMA_OK) return Status::Ok;
  error = Message(r);
  return Status::Error;
}

}  // namespace engine::lzma
