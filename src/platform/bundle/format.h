#pragma once
// The bundle file: a fixed header, a table of contents, then the asset payloads.
//
//   header   8 bytes magic "HMBUNDLE", u32 format version (1), u32 reserved (0),
//            u64 size of the table of contents
//   contents str bundle name, str main asset (may be empty),
//            u32 n, n x str direct dependency,
//            u32 n, n x { u8 type, str name, str level name (scenes only),
//                         u64 offset, u64 size, 16 bytes MD5 of the payload }
//   payloads offsets count from the first byte after the table of contents
//
// Integers are little-endian; str is a u32 byte length and the bytes. Every count,
// length and offset is checked against the bytes actually present before it is used.
// Payloads: text and bytes as they are; templates, scenes, settings and the bundle
// manifest as JSON. The writer is deterministic: the same contents give the same bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundle/digest.h"

namespace engine::bundle {

enum class AssetType : uint8_t { Text = 1, Template = 2, Scene = 3, Settings = 4, Bytes = 5, Manifest = 6 };

std::string_view TypeName(AssetType type);
// "Text", "Template", "Scene", "Settings", "Bytes", "Manifest"; none otherwise.
std::optional<AssetType> TypeFromName(std::string_view name);

namespace format {

inline constexpr char kMagic[8] = {'H', 'M', 'B', 'U', 'N', 'D', 'L', 'E'};
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 24;
inline constexpr size_t kMaxNameBytes = 1024;
inline constexpr uint64_t kMaxTocBytes = 16ull << 20;
// The main manifest's one asset.
inline constexpr std::string_view kManifestAssetName = "AssetBundleManifest";

struct AssetEntry {
  AssetType type = AssetType::Bytes;
  std::string name;       // scenes: the scene path
  std::string levelName;  // scenes only
  uint64_t offset = 0;    // into the payload region
  uint64_t size = 0;
  Hash128 digest;
};

struct Toc {
  std::string name;
  std::string mainAsset;
  std::vector<std::string> dependencies;
  std::vector<AssetEntry> assets;
  uint64_t payloadStart = 0;  // file offset of the payload region
  uint64_t payloadSize = 0;
};

// What a writer puts in a bundle.
struct SourceAsset {
  AssetType type = AssetType::Bytes;
  std::string name;
  std::string levelName;
  std::string payload;
};
struct SourceBundle {
  std::string name;
  std::string mainAsset;
  std::vector<std::string> dependencies;
  std::vector<SourceAsset> assets;  // written in this order
};

std::string Encode(const SourceBundle& bundle);

// Checks the fixed header of a file of `fileSize` bytes and gives the size of its
// table of contents, which is known then to fit in the file and under kMaxTocBytes.
bool DecodeHeader(std::string_view header, uint64_t fileSize, uint64_t& tocSize, std::string& error);
// Parses the table of contents that follows the header. Names must be non-empty, at
// most kMaxNameBytes and free of NUL; no two assets share a type and a name (ignoring
// case), no two scenes a level name; every payload lies inside the file.
std::optional<Toc> DecodeToc(std::string_view toc, uint64_t fileSize, std::string& error);

// One entry of the main manifest.
struct ManifestEntry {
  std::string name;
  std::vector<std::string> dependencies;  // complete, itself excluded
  Hash128 hash;
};
std::string EncodeManifest(const std::vector<ManifestEntry>& entries);
// A manifest payload. Entries whose name is not a safe relative path are left out and
// listed in `refused`; dependencies on names that are not in the set (or on the entry
// itself) are left out and listed in `dropped`. A malformed payload gives none.
std::optional<std::vector<ManifestEntry>> DecodeManifest(std::string_view payload, std::vector<std::string>& refused,
                                                         std::vector<std::string>& dropped, std::string& error);

}  // namespace format
}  // namespace engine::bundle
