#include "platform/bundle/bundle.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "platform/engine/resources.h"
#include "platform/engine/timer.h"

namespace engine::bundle {

struct AssetAccess {
  static uint64_t& owner(Asset& a) { return a.owner_; }
};

namespace {
constexpr const char* kTag = "bundle";
constexpr int kMaxTemplateDepth = 16;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return low(x) == low(y);
         });
}

// Every loaded asset, keyed by where it came from and what its payload was, so that a
// reopened file hands out the living object again. Emptied when the engine shuts down.
struct Store {
  std::unordered_map<std::string, std::shared_ptr<Asset>> byKey;
  std::vector<std::weak_ptr<Bundle>> open;  // opening order
  uint64_t nextBundleId = 1;
};

PerRun<Store> g_store;
Store& S() { return *g_store; }

std::string Key(const std::filesystem::path& path, const format::AssetEntry& e) {
  return path.string() + '\n' + Lower(e.name) + '\n' + std::to_string(static_cast<int>(e.type)) + '\n' +
         e.digest.ToString();
}

void Prune() {
  std::erase_if(S().open, [](const std::weak_ptr<Bundle>& w) {
    auto b = w.lock();
    return !b || !b->isOpen();
  });
}

// The payload of the template named `name` among the open bundles; none when no open
// bundle holds it or its payload is unreadable.
using Resolver = std::function<std::optional<std::string>(const std::string& name)>;

// Replaces the template references of entity data by the templates' data, within the
// limits of one load: entity nesting and count (registry.h), template references nested
// at most kMaxTemplateDepth deep, and at most kMaxExpandedBytes of template payload
// copied in. Each referenced template is read once per load.
class Expander {
 public:
  static constexpr uint64_t kMaxExpandedBytes = 64ull << 20;

  Expander(Resolver resolve, std::string where) : resolve_(std::move(resolve)), where_(std::move(where)) {}

  // False, with problem() set, when the data is refused.
  bool Node(Json& node, int depth);
  bool List(Json& list, int depth) {
    if (!list.is_array()) return true;
    for (Json& item : list)
      if (!Node(item, depth)) return false;
    return true;
  }
  void Enter(std::string templateName) { chain_.push_back(std::move(templateName)); }
  const std::string& problem() const { return problem_; }

 private:
  bool Refuse(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
    return false;
  }
  // One warning per kind and template name and load, however often the data repeats it.
  void WarnOnce(const std::string& key, const std::string& line) {
    if (warned_.insert(key).second) log::Warning(line, kTag);
  }
  const Json* Resolve(const std::string& name);

  Resolver resolve_;
  std::string where_;
  std::vector<std::string> chain_;  // the templates being expanded, outermost first
  struct Resolved {
    std::optional<Json> data;
    uint64_t bytes = 0;
  };
  std::map<std::string, Resolved> cache_;
  std::unordered_set<std::string> warned_;
  size_t entities_ = 0;
  uint64_t bytes_ = 0;
  std::string problem_;
};

const Json* Expander::Resolve(const std::string& name) {
  auto it = cache_.find(name);
  if (it == cache_.end()) {
    Resolved r;
    if (auto text = resolve_(name)) {
      r.bytes = text->size();
      if (Json j = json::Parse(*text); j.is_object()) r.data = std::move(j);
    }
    it = cache_.emplace(name, std::move(r)).first;
  }
  if (!it->second.data) return nullptr;
  bytes_ += it->second.bytes;
  return &*it->second.data;
}

bool Expander::Node(Json& node, int depth) {
  if (!node.is_object()) return true;  // the builder skips it with a warning
  if (depth > kMaxEntityDepth)
    return Refuse("entities nest deeper than " + std::to_string(kMaxEntityDepth) + " levels");
  if (++entities_ > kMaxEntitiesPerLoad)
    return Refuse("it expands past " + std::to_string(kMaxEntitiesPerLoad) + " entities");
  auto it = node.find("template");
  if (it == node.end()) {
    auto ch = node.find("children");
    return ch == node.end() || List(*ch, depth + 1);
  }
  const std::string ref = it->is_string() ? Lower(it->get<std::string>()) : std::string();
  node.erase(it);
  const std::string who = json::Clip(json::GetString(node, "name", "New Object"));
  const Json* found = nullptr;
  if (ref.empty()) {
    WarnOnce("\n", "'" + who + "' in '" + where_ + "' names no template; built from its own data");
  } else if (std::find(chain_.begin(), chain_.end(), ref) != chain_.end()) {
    WarnOnce("self\n" + ref, "template '" + json::Clip(ref) + "' refers to itself through '" + who + "' in '" +
                                 where_ + "'; not expanded");
  } else if (chain_.size() >= static_cast<size_t>(kMaxTemplateDepth)) {
    return Refuse("template references nest deeper than " + std::to_string(kMaxTemplateDepth));
  } else if (!(found = Resolve(ref))) {
    WarnOnce("none\n" + ref, "template '" + json::Clip(ref) + "' for '" + who + "' in '" + where_ +
                                 "' is in no loaded bundle");
  }
  if (!found) {
    auto ch = node.find("children");
    return ch == node.end() || List(*ch, depth + 1);
  }
  if (bytes_ > kMaxExpandedBytes)
    return Refuse("it copies in more than " + std::to_string(kMaxExpandedBytes >> 20) + " MiB of templates");
  // The template's root takes this node's place (and its count); the node's own members
  // replace the root's, and its components and children follow the template's.
  --entities_;
  Json base = *found;
  chain_.push_back(ref);
  const bool ok = Node(base, depth);
  chain_.pop_back();
  if (!ok) return false;
  if (auto ch = node.find("children"); ch != node.end() && !List(*ch, depth + 1)) return false;
  for (auto& [k, v] : node.items()) {
    Json& slot = base[k];
    if ((k == "components" || k == "children") && slot.is_array() && v.is_array()) {
      for (Json& x : v) slot.push_back(std::move(x));
    } else {
      slot = std::move(v);
    }
  }
  node = std::move(base);
  return true;
}
}  // namespace

// ---------------------------------------------------------------- manifest

BundleManifest::BundleManifest(std::string name, std::vector<format::ManifestEntry> entries)
    : Asset(std::move(name), kType), entries_(std::move(entries)) {}

const format::ManifestEntry* BundleManifest::Find(std::string_view bundle) const {
  for (const auto& e : entries_)
    if (e.name == bundle) return &e;
  return nullptr;
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

std::vector<std::string> BundleManifest::GetAllDependencies(std::string_view bundle) const {
  const auto* e = Find(bundle);
  return e ? e->dependencies : std::vector<std::string>{};
}

Hash128 BundleManifest::GetAssetBundleHash(std::string_view bundle) const {
  const auto* e = Find(bundle);
  return e ? e->hash : Hash128{};
}

bool BundleManifest::Contains(std::string_view bundle) const { return Find(bundle) != nullptr; }

size_t BundleManifest::RemoveBundles(const std::function<bool(const std::string&)>& reject) {
  std::unordered_set<std::string> gone;
  for (const auto& e : entries_)
    if (reject(e.name)) gone.insert(e.name);
  if (gone.empty()) return 0;
  std::erase_if(entries_, [&](const format::ManifestEntry& e) { return gone.count(e.name) > 0; });
  for (auto& e : entries_)
    std::erase_if(e.dependencies, [&](const std::string& d) { return gone.count(d) > 0; });
  return gone.size();
}

// ---------------------------------------------------------------- requests

void OpenRequest::CompleteNow() {
  if (done_) return;
  bundle_ = Bundle::Open(path_);
  done_ = true;
}

void AssetRequest::CompleteNow() {
  if (done_) return;
  if (auto b = bundle_.lock()) asset_ = b->LoadAsset(name_);
  if (asset_) all_ = {asset_};
  done_ = true;
}

// ---------------------------------------------------------------- bundle

std::shared_ptr<Bundle> Bundle::Open(const std::filesystem::path& path) {
  const std::string where = path.string();
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  struct stat st {};
  if (!f || ::fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
    log::Error("bundle '" + where + "' can not be opened", kTag);
    return nullptr;
  }
  const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
  std::string header(format::kHeaderSize, '\0');
  const size_t got = std::fread(header.data(), 1, header.size(), f.get());
  header.resize(got);
  uint64_t tocSize = 0;
  std::string error;
  if (!format::DecodeHeader(header, fileSize, tocSize, error)) {
    log::Error("bundle '" + where + "' is broken: " + error, kTag);
    return nullptr;
  }
  std::string toc(static_cast<size_t>(tocSize), '\0');
  if (std::fread(toc.data(), 1, toc.size(), f.get()) != toc.size()) {
    log::Error("bundle '" + where + "' is broken: truncated table of contents", kTag);
    return nullptr;
  }
  auto decoded = format::DecodeToc(toc, fileSize, error);
  if (!decoded) {
    log::Error("bundle '" + where + "' is broken: " + error, kTag);
    return nullptr;
  }
  std::shared_ptr<Bundle> b(new Bundle());
  b->path_ = path;
  b->toc_ = std::move(*decoded);
  b->fileSize_ = fileSize;
  b->id_ = S().nextBundleId++;
  b->open_ = true;
  Prune();
  S().open.push_back(b);
  return b;
}

std::shared_ptr<OpenRequest> Bundle::OpenAsync(const std::filesystem::path& path) {
  auto req = std::make_shared<OpenRequest>();
  req->path_ = path;
  if (!Engine::IsStarted()) {
    req->CompleteNow();
    return req;
  }
  std::weak_ptr<OpenRequest> weak = req;
  timers::NextFrame([weak] {
    if (auto r = weak.lock()) r->CompleteNow();
  });
  return req;
}

std::vector<std::shared_ptr<Bundle>> Bundle::OpenBundles() {
  Prune();
  std::vector<std::shared_ptr<Bundle>> out;
  for (auto& w : S().open)
    if (auto b = w.lock()) out.push_back(std::move(b));
  return out;
}

Bundle::~Bundle() = default;

std::vector<std::string> Bundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  if (!open_) return out;
  for (const auto& e : toc_.assets)
    if (e.type != AssetType::Scene) out.push_back(e.name);
  return out;
}

std::vector<std::string> Bundle::GetAllScenePaths() const {
  std::vector<std::string> out;
  if (!open_) return out;
  for (const auto& e : toc_.assets)
    if (e.type == AssetType::Scene) out.push_back(e.name);
  return out;
}

const format::AssetEntry* Bundle::FindEntry(std::string_view name, std::optional<AssetType> type) const {
  if (!open_) return nullptr;
  for (const auto& e : toc_.assets)
    if (e.type != AssetType::Scene && (!type || e.type == *type) && SameName(e.name, name)) return &e;
  return nullptr;
}

bool Bundle::Contains(std::string_view name) const { return FindEntry(name, std::nullopt) != nullptr; }

bool Bundle::HasScene(std::string_view levelName) const {
  if (!open_) return false;
  for (const auto& e : toc_.assets)
    if (e.type == AssetType::Scene && e.levelName == levelName) return true;
  return false;
}

std::optional<std::string> Bundle::ReadPayload(const format::AssetEntry& e) const {
  const std::string where = "bundle '" + path_.string() + "': asset '" + e.name + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path_.c_str(), "rb"), &std::fclose);
  struct stat st {};
  if (!f || ::fstat(fileno(f.get()), &st) != 0 || static_cast<uint64_t>(st.st_size) != fileSize_) {
    log::Error(where + " can not be read: the file changed since it was opened", kTag);
    return std::nullopt;
  }
  std::string data(static_cast<size_t>(e.size), '\0');
  const uint64_t at = toc_.payloadStart + e.offset;
  if (::fseeko(f.get(), static_cast<off_t>(at), SEEK_SET) != 0 ||
      std::fread(data.data(), 1, data.size(), f.get()) != data.size()) {
    log::Error(where + " can not be read", kTag);
    return std::nullopt;
  }
  if (Md5(data) != e.digest) {
    log::Error(where + " is corrupt", kTag);
    return std::nullopt;
  }
  return data;
}

std::optional<Json> Bundle::ReadEntityData(const format::AssetEntry& e, const char* what) {
  const std::string name = e.type == AssetType::Scene ? e.levelName : e.name;
  auto payload = ReadPayload(e);
  if (!payload) return std::nullopt;
  std::string error;
  Json data = json::Parse(*payload, &error);
  if (!data.is_object()) {
    log::Error("bundle '" + path_.string() + "': " + what + " '" + name + "' is not a JSON object" +
                   (error.empty() ? "" : " (" + error + ")"),
               kTag);
    return std::nullopt;
  }
  auto self = shared_from_this();
  Expander expand(
      [self](const std::string& ref) -> std::optional<std::string> {
        std::vector<std::shared_ptr<Bundle>> order{self};
        for (auto& b : OpenBundles())
          if (b != self) order.push_back(b);
        for (auto& b : order)
          if (const auto* t = b->FindEntry(ref, AssetType::Template)) return b->ReadPayload(*t);
        return std::nullopt;
      },
      name);
  bool ok = true;
  if (e.type == AssetType::Template) {
    expand.Enter(Lower(e.name));
    ok = expand.Node(data, 1);
  } else if (auto objects = data.find("objects"); objects != data.end()) {
    ok = expand.List(*objects, 1);
  }
  if (!ok) {
    log::Error("bundle '" + path_.string() + "': " + what + " '" + name + "' is refused: " + expand.problem(), kTag);
    return std::nullopt;
  }
  return data;
}

Ref<Asset> Bundle::LoadAssetOfType(std::string_view name, std::optional<AssetType> type) {
  const format::AssetEntry* e = FindEntry(name, type);
  if (!e) return {};
  const std::string key = Key(path_, *e);
  if (auto it = S().byKey.find(key); it != S().byKey.end()) {
    AssetAccess::owner(*it->second) = id_;
    return Ref<Asset>(it->second.get());
  }
  std::shared_ptr<Asset> asset;
  switch (e->type) {
    case AssetType::Text:
    case AssetType::Bytes: {
      auto payload = ReadPayload(*e);
      if (!payload) return {};
      if (e->type == AssetType::Text)
        asset = std::make_shared<TextAsset>(e->name, std::move(*payload));
      else
        asset = std::make_shared<BytesAsset>(e->name, std::vector<uint8_t>(payload->begin(), payload->end()));
      break;
    }
    case AssetType::Settings: {
      auto payload = ReadPayload(*e);
      if (!payload) return {};
      Json data = json::Parse(*payload);
      if (!data.is_object()) {
        log::Error("bundle '" + path_.string() + "': settings '" + e->name + "' is not a JSON object", kTag);
        return {};
      }
      asset = std::make_shared<SettingsAsset>(e->name, std::move(data));
      break;
    }
    case AssetType::Template: {
      auto data = ReadEntityData(*e, "template");
      if (!data) return {};
      std::string error;
      auto t = Template::FromJson(e->name, *data, &error);
      if (!t) {
        log::Error("bundle '" + path_.string() + "': " + error, kTag);
        return {};
      }
      asset = std::make_shared<TemplateAsset>(e->name, std::move(t));
      break;
    }
    case AssetType::Manifest: {
      auto payload = ReadPayload(*e);
      if (!payload) return {};
      std::vector<std::string> refused, dropped;
      std::string error;
      auto entries = format::DecodeManifest(*payload, refused, dropped, error);
      if (!entries) {
        log::Error("bundle '" + path_.string() + "': manifest is broken: " + error, kTag);
        return {};
      }
      for (const auto& r : refused) log::Error("manifest '" + path_.string() + "' refuses the unsafe bundle name '" + r + "'", kTag);
      for (const auto& d : dropped) log::Warning("manifest '" + path_.string() + "' drops the unknown dependency " + d, kTag);
      asset = std::make_shared<BundleManifest>(e->name, std::move(*entries));
      break;
    }
    case AssetType::Scene:
      return {};
  }
  AssetAccess::owner(*asset) = id_;
  S().byKey[key] = asset;
  return Ref<Asset>(asset.get());
}

std::shared_ptr<AssetRequest> Bundle::LoadAssetAsync(std::string_view name) {
  auto req = std::make_shared<AssetRequest>();
  req->bundle_ = weak_from_this();
  req->name_ = std::string(name);
  if (!Engine::IsStarted()) {
    req->CompleteNow();
    return req;
  }
  std::weak_ptr<AssetRequest> weak = req;
  timers::NextFrame([weak] {
    if (auto r = weak.lock()) r->CompleteNow();
  });
  return req;
}

Ref<Asset> Bundle::LoadMainAsset() {
  if (toc_.mainAsset.empty()) return {};
  return LoadAsset(toc_.mainAsset);
}

std::optional<Json> Bundle::LoadSceneData(std::string_view levelName) {
  if (!open_) return std::nullopt;
  for (const auto& e : toc_.assets)
    if (e.type == AssetType::Scene && e.levelName == levelName) return ReadEntityData(e, "scene");
  return std::nullopt;
}

std::shared_ptr<scenes::LoadOperation> Bundle::LoadSceneAsync(std::string_view levelName, scenes::LoadMode mode) {
  auto data = LoadSceneData(levelName);
  if (!data) return nullptr;
  return scenes::LoadAsyncFromData(std::string(levelName), std::move(*data), mode);
}

void Bundle::Unload(bool destroyLoadedObjects) {
  if (!open_) return;
  open_ = false;
  if (destroyLoadedObjects) std::erase_if(S().byKey, [this](const auto& kv) { return kv.second->owner_ == id_; });
  Prune();
}

// ---------------------------------------------------------------- built-in resources

namespace {
template <class T>
Ref<T> Resident(std::string_view path, const std::function<std::shared_ptr<T>()>& make) {
  const std::string key = "resources\n" + std::string(path) + '\n' + std::to_string(static_cast<int>(T::kType));
  if (auto it = S().byKey.find(key); it != S().byKey.end()) return Ref<Asset>(it->second.get()).template As<T>();
  std::shared_ptr<T> a = make();
  if (!a) return {};
  S().byKey[key] = a;
  return Ref<T>(a.get());
}
}  // namespace

template <>
Ref<TextAsset> LoadBuiltIn<TextAsset>(std::string_view path) {
  return Resident<TextAsset>(path, [&]() -> std::shared_ptr<TextAsset> {
    auto t = resources::LoadText(path);
    return t ? std::make_shared<TextAsset>(std::string(path), std::move(*t)) : nullptr;
  });
}

template <>
Ref<BytesAsset> LoadBuiltIn<BytesAsset>(std::string_view path) {
  return Resident<BytesAsset>(path, [&]() -> std::shared_ptr<BytesAsset> {
    auto b = resources::LoadBytes(path);
    return b ? std::make_shared<BytesAsset>(std::string(path), std::move(*b)) : nullptr;
  });
}

template <>
Ref<TemplateAsset> LoadBuiltIn<TemplateAsset>(std::string_view path) {
  return Resident<TemplateAsset>(path, [&]() -> std::shared_ptr<TemplateAsset> {
    auto j = resources::LoadTyped(path, "Template");
    if (!j) return nullptr;
    j->erase("$type");
    auto t = Template::FromJson(std::string(path), *j);
    return t ? std::make_shared<TemplateAsset>(std::string(path), std::move(t)) : nullptr;
  });
}

template <>
Ref<SettingsAsset> LoadBuiltIn<SettingsAsset>(std::string_view path) {
  return Resident<SettingsAsset>(path, [&]() -> std::shared_ptr<SettingsAsset> {
    const std::string type = resources::TypeOf(path);
    if (type.empty()) return nullptr;
    auto j = resources::LoadTyped(path, type);
    return j ? std::make_shared<SettingsAsset>(std::string(path), std::move(*j)) : nullptr;
  });
}

size_t LiveAssetCount() { return g_store.Peek() ? g_store.Peek()->byKey.size() : 0; }

}  // namespace engine::bundle
