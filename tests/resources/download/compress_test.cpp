#include "resources/compress.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <string>

#include "download_fixture.h"

namespace {

class Compress : public test::EngineTest {
 protected:
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  void Put(const std::string& name, const std::string& bytes) {
    engine::files::WriteBytesAtomic(Path(name), bytes.data(), bytes.size());
  }
  std::string Get(const std::string& name) const {
    std::string s;
    engine::files::ReadText(Path(name), s);
    return s;
  }
  // An LZMA-alone stream written by liblzma itself: unknown length and an end marker.
  static std::string AloneWithEndMarker(const std::string& data) {
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT);
    lzma_stream s = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_alone_encoder(&s, &opt), LZMA_OK);
    std::string out(data.size() + 1024, '\0');
    s.next_in = reinterpret_cast<const uint8_t*>(data.data());
    s.avail_in = data.size();
    s.next_out = reinterpret_cast<uint8_t*>(out.data());
    s.avail_out = out.size();
    EXPECT_EQ(lzma_code(&s, LZMA_FINISH), LZMA_STREAM_END);
    out.resize(out.size() - s.avail_out);
    lzma_end(&s);
    return out;
  }
  test::TempDir dir;
};

TEST_F(Compress, NamesOfCompressedCopies) {
  EXPECT_EQ(Tovu::Compress::GetCompressFileName("models/cars"), "models/cars.7z");
  EXPECT_TRUE(Tovu::Compress::IsCompressFile("fx.7zpack"));
  EXPECT_FALSE(Tovu::Compress::IsCompressFile("fx.pack"));
  EXPECT_EQ(Tovu::Compress::GetDefaultFileName("a.7z/b.7z"), "a/b");
}

TEST_F(Compress, ARoundTripGivesTheInputBackWithTheHeaderItDeclares) {
  const std::string data = test::Pattern(200000) + std::string(100000, 'a');
  Put("in.bin", data);
  ASSERT_TRUE(Tovu::Compress::CompressFile(Path("in.bin")));
  const std::string packed = Get("in.bin.7z");
  ASSERT_GE(packed.size(), 13u);
  int64_t length = 0;
  for (int i = 0; i < 8; ++i) length |= static_cast<int64_t>(static_cast<uint8_t>(packed[5 + i])) << (8 * i);
  EXPECT_EQ(length, static_cast<int64_t>(data.size())) << "the real length, little-endian";
  EXPECT_EQ(Tovu::Compress::CompressBytes(data), packed) << "the same bytes in memory";
  Put("out.bin", std::string(500000, 'z'));
  ASSERT_TRUE(Tovu::Compress::DecompressFile(Path("in.bin.7z"), Path("out.bin")));
  EXPECT_EQ(Get("out.bin"), data) << "a longer old file is replaced by exactly the new content";
  EXPECT_FALSE(engine::files::Exists(Path("out.bin.tmp")));
  ASSERT_TRUE(Tovu::Compress::DecompressFile(Path("in.bin.7z")));
  EXPECT_EQ(Get("in.bin"), data) << "without an output name, the name without \".7z\"";

  Put("empty", "");
  ASSERT_TRUE(Tovu::Compress::CompressFile(Path("empty")));
  ASSERT_TRUE(Tovu::Compress::DecompressFile(Path("empty.7z"), Path("empty.out")));
  EXPECT_EQ(engine::files::Size(Path("empty.out")), 0);

  Put("marker.7z", AloneWithEndMarker(data));
  ASSERT_TRUE(Tovu::Compress::DecompressFile(Path("marker.7z"), Path("marker.out")));
  EXPECT_EQ(Get("marker.out"), data) << "an unknown length (-1) ends at the stream's end marker";
  EXPECT_FALSE(Tovu::Compress::DecompressFile(Path("absent.7z"), Path("x")));
  EXPECT_FALSE(Tovu::Compress::CompressFile(Path("absent")));
}

TEST_F(Compress, ABrokenCopyFailsAndLeavesTheOutputAsItWas) {
  const std::string data = test::Pattern(50000);
  const std::string good = *Tovu::Compress::CompressBytes(data);
  auto withLength = [&](int64_t n) {
    std::string s = good;
    for (int i = 0; i < 8; ++i) s[5 + i] = static_cast<char>(static_cast<uint64_t>(n) >> (8 * i));
    return s;
  };
  std::string badProps = good;
  badProps[0] = static_cast<char>(225);
  std::string hugeDictionary = good;
  for (int i = 1; i < 5; ++i) hugeDictionary[i] = static_cast<char>(0xFF);
  struct Case {
    const char* what;
    std::string bytes;
    int64_t max = -1;
  };
  const Case cases[] = {
      {"an empty file", ""},
      {"a header alone, cut", good.substr(0, 10)},
      {"a properties byte of 225", badProps},
      {"a dictionary of 4 GiB", hugeDictionary},
      {"a length larger than the stream", withLength(60000)},
      {"a length smaller than the stream", withLength(40000)},
      {"a negative length other than -1", withLength(-2)},
      {"an unknown length without an end marker", withLength(-1)},
      {"truncated data", good.substr(0, good.size() / 2)},
      {"data after the stream", good + "garbage"},
      {"longer than the caller allows", good, 49999},
      {"unknown length, longer than the caller allows", AloneWithEndMarker(data), 49999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("bad.7z", c.bytes);
    Put("out.bin", "the old file");
    EXPECT_FALSE(Tovu::Compress::DecompressFile(Path("bad.7z"), Path("out.bin"), c.max));
    EXPECT_EQ(Get("out.bin"), "the old file");
    EXPECT_FALSE(engine::files::Exists(Path("out.bin.tmp")));
  }
  ExpectError("DecompressFile");
}

}  // namespace
