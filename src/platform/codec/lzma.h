#pragma once
// LZMA1 streams through liblzma, as the LZMA-alone layout stores them: 5 bytes of coder
// properties (lc/lp/pb and the dictionary size) kept apart from the stream.
//
//   auto enc = lzma::Coder::Encoder(props, error);      // default preset, no end marker
//   auto dec = lzma::Coder::Decoder(props, size, 64u << 20, error);
//   while (...) status = coder->Code(in, out, finish, error);
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine::lzma {

class Coder {
 public:
  enum class Status { Ok, End, Error };

  // Fills `props` with the encoder's 5 property bytes.
  static std::unique_ptr<Coder> Encoder(uint8_t props[5], std::string& error);
  // `size`: the decoded length, or none when the stream ends with a marker (a marker
  // after exactly `size` bytes is accepted too). Properties asking for a dictionary
  // above `maxDictionary` are refused before anything is allocated.
  static std::unique_ptr<Coder> Decoder(const uint8_t props[5], std::optional<uint64_t> size, uint32_t maxDictionary,
                                        std::string& error);
  ~Coder();
  Coder(const Coder&) = delete;
  Coder& operator=(const Coder&) = delete;

  // Consumes from the front of `in` and writes to the front of `out` (both advanced past
  // what was used); `finish` says no input follows. End once the stream is complete.
  Status Code(std::span<const uint8_t>& in, std::span<uint8_t>& out, bool finish, std::string& error);

 private:
  Coder();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::lzma
