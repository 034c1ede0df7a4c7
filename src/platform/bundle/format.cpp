#include "platform/bundle/format.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_set>

#include "platform/engine/files.h"
#include "platform/engine/json.h"

namespace engine::bundle {

std::string_view TypeName(AssetType type) {
  switch (type) {
    case AssetType::Text: return "Text";
    case AssetType::Template: return "Template";
    case AssetType::Scene: return "Scene";
    case AssetType::Settings: return "Settings";
    case AssetType::Bytes: return "Bytes";
    case AssetType::Manifest: return "Manifest";
  }
  return "Unknown";
}

std::optional<AssetType> TypeFromName(std::string_view name) {
  for (AssetType t : {AssetType::Text, AssetType::Template, AssetType::Scene, AssetType::Settings, AssetType::Bytes,
                      AssetType::Manifest})
    if (TypeName(t) == name) return t;
  return std::nullopt;
}

namespace format {
namespace {

void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}
void PutStr(std::string& out, std::string_view s) {
  PutU32(out, static_cast<uint32_t>(s.size()));
  out.append(s);
}

// Reads little-endian fields, failing (and staying failed) at the first read past the end.
class Cursor {
 public:
  explicit Cursor(std::string_view data) : data_(data) {}
  bool ok() const { return ok_; }
  size_t left() const { return data_.size() - pos_; }

  bool U8(uint8_t& v) {
    if (!Need(1)) return false;
    v = static_cast<uint8_t>(data_[pos_++]);
    return true;
  }
  bool U32(uint32_t& v) {
    if (!Need(4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(data_[pos_++])) << (8 * i);
    return true;
  }
  bool U64(uint64_t& v) {
    if (!Need(8)) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(data_[pos_++])) << (8 * i);
    return true;
  }
  // A string of at most kMaxNameBytes; `allowEmpty` for optional members.
  bool Str(std::string& s, bool allowEmpty) {
    uint32_t len = 0;
    if (!U32(len)) return false;
    if (len > kMaxNameBytes || (!allowEmpty && len == 0) || !Need(len)) return ok_ = false;
    s.assign(data_.substr(pos_, len));
    pos_ += len;
    if (s.find('\0') != std::string::npos) return ok_ = false;
    return true;
  }
  bool Bytes(uint8_t* out, size_t n) {
    if (!Need(n)) return false;
    std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return true;
  }

 private:
  bool Need(size_t n) {
    if (!ok_ || n > left()) return ok_ = false;
    return true;
  }
  std::string_view data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool KnownType(uint8_t t) { return t >= 1 && t <= 6; }

// Smallest encoding of one asset entry: type, two empty strings, offset, size, digest.
constexpr size_t kMinEntryBytes = 1 + 4 + 4 + 8 + 8 + 16;

}  // namespace

std::string Encode(const SourceBundle& bundle) {
  std::string toc;
  PutStr(toc, bundle.name);
  PutStr(toc, bundle.mainAsset);
  PutU32(toc, static_cast<uint32_t>(bundle.dependencies.size()));
  for (const auto& d : bundle.dependencies) PutStr(toc, d);
  PutU32(toc, static_cast<uint32_t>(bundle.assets.size()));
  uint64_t offset = 0;
  for (const auto& a : bundle.assets) {
    PutU8(toc, static_cast<uint8_t>(a.type));
    PutStr(toc, a.name);
    PutStr(toc, a.levelName);
    PutU64(toc, offset);
    PutU64(toc, a.payload.size());
    const Hash128 h = Md5(a.payload);
    toc.append(reinterpret_cast<const char*>(h.bytes.data()), h.bytes.size());
    offset += a.payload.size();
  }
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kVersion);
  PutU32(out, 0);
  PutU64(out, toc.size());
  out += toc;
  for (const auto& a : bundle.assets) out += a.payload;
  return out;
}

bool DecodeHeader(std::string_view header, uint64_t fileSize, uint64_t& tocSize, std::string& error) {
  if (fileSize < kHeaderSize || header.size() < kHeaderSize) {
    error = "shorter than a bundle header";
    return false;
  }
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a bundle file";
    return false;
  }
  Cursor c(header.substr(sizeof kMagic, kHeaderSize - sizeof kMagic));
  uint32_t version = 0, reserved = 0;
  c.U32(version);
  c.U32(reserved);
  c.U64(tocSize);
  if (version != kVersion) {
    error = "unsupported bundle format version " + std::to_string(version);
    return false;
  }
  if (tocSize > fileSize - kHeaderSize || tocSize > kMaxTocBytes) {
    error = "table of contents larger than the file";
    return false;
  }
  return true;
}

std::optional<Toc> DecodeToc(std::string_view toc, uint64_t fileSize, std::string& error) {
  if (fileSize < kHeaderSize + toc.size()) {
    error = "table of contents larger than the file";
    return std::nullopt;
  }
  Toc out;
  out.payloadStart = kHeaderSize + toc.size();
  out.payloadSize = fileSize - out.payloadStart;
  Cursor c(toc);
  if (!c.Str(out.name, false) || !c.Str(out.mainAsset, true)) {
    error = "broken bundle name";
    return std::nullopt;
  }
  uint32_t depCount = 0;
  if (!c.U32(depCount) || depCount > c.left() / 5) {
    error = "dependency count beyond the table";
    return std::nullopt;
  }
  for (uint32_t i = 0; i < depCount; ++i) {
    std::string d;
    if (!c.Str(d, false)) {
      error = "broken dependency name";
      return std::nullopt;
    }
    out.dependencies.push_back(std::move(d));
  }
  uint32_t count = 0;
  if (!c.U32(count) || count > c.left() / kMinEntryBytes) {
    error = "asset count beyond the table";
    return std::nullopt;
  }
  std::set<std::pair<uint8_t, std::string>> names;
  std::unordered_set<std::string> levels;
  for (uint32_t i = 0; i < count; ++i) {
    AssetEntry e;
    uint8_t type = 0;
    if (!c.U8(type) || !KnownType(type)) {
      error = "unknown asset type";
      return std::nullopt;
    }
    e.type = static_cast<AssetType>(type);
    const bool scene = e.type == AssetType::Scene;
    if (!c.Str(e.name, false) || !c.Str(e.levelName, !scene) || !c.U64(e.offset) || !c.U64(e.size) ||
        !c.Bytes(e.digest.bytes.data(), e.digest.bytes.size())) {
      error = "broken asset entry";
      return std::nullopt;
    }
    if (e.offset > out.payloadSize || e.size > out.payloadSize - e.offset) {
      error = "asset '" + e.name + "' lies beyond the end of the file";
      return std::nullopt;
    }
    if (!names.emplace(type, Lower(e.name)).second) {
      error = "asset '" + e.name + "' is listed twice";
      return std::nullopt;
    }
    if (scene && !levels.insert(e.levelName).second) {
      error = "scene level '" + e.levelName + "' is listed twice";
      return std::nullopt;
    }
    if (!scene) e.levelName.clear();
    out.assets.push_back(std::move(e));
  }
  if (c.left() != 0) {
    error = "unexpected bytes after the table of contents";
    return std::nullopt;
  }
  return out;
}

std::string EncodeManifest(const std::vector<ManifestEntry>& entries) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& e : entries) {
    nlohmann::ordered_json j;
    j["Name"] = e.name;
    j["Dependencies"] = e.dependencies;
    j["Hash"] = e.hash.ToString();
    list.push_back(std::move(j));
  }
  nlohmann::ordered_json root;
  root["AssetBundles"] = std::move(list);
  return root.dump();
}

std::optional<std::vector<ManifestEntry>> DecodeManifest(std::string_view payload, std::vector<std::string>& refused,
                                                         std::vector<std::string>& dropped, std::string& error) {
  const Json root = json::Parse(payload, &error);
  const Json* list = json::Find(root, "AssetBundles");
  if (!list || !list->is_array()) {
    error = "manifest without a bundle list";
    return std::nullopt;
  }
  std::vector<ManifestEntry> entries;
  std::unordered_set<std::string> seen;
  for (const Json& item : *list) {
    const Json* name = json::Find(item, "Name");
    const Json* deps = json::Find(item, "Dependencies");
    const Json* hash = json::Find(item, "Hash");
    if (!name || !name->is_string() || !deps || !deps->is_array() || !hash || !hash->is_string()) {
      error = "malformed manifest entry";
      return std::nullopt;
    }
    ManifestEntry e;
    e.name = name->get<std::string>();
    auto h = Hash128::Parse(hash->get<std::string>());
    if (!h) {
      error = "manifest entry '" + e.name + "' has no valid hash";
      return std::nullopt;
    }
    e.hash = *h;
    for (const Json& d : *deps) {
      if (!d.is_string()) {
        error = "manifest entry '" + e.name + "' has a dependency that is not a name";
        return std::nullopt;
      }
      e.dependencies.push_back(d.get<std::string>());
    }
    if (!seen.insert(e.name).second) {
      error = "bundle '" + e.name + "' is listed twice";
      return std::nullopt;
    }
    if (e.name.size() > kMaxNameBytes || !files::IsSafeRelativePath(e.name)) {
      refused.push_back(e.name);
      continue;
    }
    entries.push_back(std::move(e));
  }
  std::unordered_set<std::string> kept;
  for (const auto& e : entries) kept.insert(e.name);
  for (auto& e : entries) {
    std::unordered_set<std::string> once;
    std::erase_if(e.dependencies, [&](const std::string& d) {
      const bool drop = d == e.name || !kept.count(d) || !once.insert(d).second;
      if (drop && d != e.name && !seen.count(d)) dropped.push_back(e.name + " -> " + d);
      return drop;
    });
  }
  return entries;
}

}  // namespace format
}  // namespace engine::bundle
