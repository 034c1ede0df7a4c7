#pragma once
// Records of one item type, read from their binary data file (see data_access.h) and
// indexed by a member of the items.
//
//   auto& grills = DataContainer<std::string, Grill>::Instance();   // keyed by "ID"
//   if (const Grill* g = grills.Item("G1")) ...
//   auto levels = DataContainer<int32_t, Level>::CreateInstace(bytes, "level");
//
// Items, ItemMap and IDs are built on first read and kept (a setter replaces them). A
// file that cannot be read or decoded logs one error, "<item type>: <reason>", and
// leaves the container empty. A later item replaces an earlier one with the same key in
// ItemMap; Items keeps both. An item type without the key member has no ItemMap, so
// lookups find nothing. The shared containers are freed when the engine shuts down.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "restaurant/core/data_access.h"

namespace Tovu::Restaurant {

namespace detail {
// The key member `field` of `item` as a TID; throws std::invalid_argument when it is
// repeated, of another kind or out of TID's range.
template <class TID>
TID ReadKey(const google::protobuf::Message& item, const google::protobuf::FieldDescriptor& field) {
  using google::protobuf::FieldDescriptor;
  const google::protobuf::Reflection& r = *item.GetReflection();
  if (field.is_repeated()) throw std::invalid_argument("key " + field.name() + " is a list");
  if constexpr (std::is_same_v<TID, std::string>) {
    if (field.cpp_type() == FieldDescriptor::CPPTYPE_STRING) return r.GetString(item, &field);
  } else {
    auto fit = [&](auto v) {
      if (!std::in_range<TID>(v)) throw std::invalid_argument("key " + field.name() + " is out of range");
      return static_cast<TID>(v);
    };
    switch (field.cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32: return fit(r.GetInt32(item, &field));
      case FieldDescriptor::CPPTYPE_INT64: return fit(r.GetInt64(item, &field));
      case FieldDescriptor::CPPTYPE_UINT32: return fit(r.GetUInt32(item, &field));
      case FieldDescriptor::CPPTYPE_UINT64: return fit(r.GetUInt64(item, &field));
      case FieldDescriptor::CPPTYPE_ENUM: return fit(r.GetEnumValue(item, &field));
      default: break;
    }
  }
  throw std::invalid_argument("key " + field.name() + " does not fit the key type");
}
}  // namespace detail

template <class TID, class TItem>
class DataContainer {
  static_assert(std::is_base_of_v<google::protobuf::Message, TItem>, "items are Protocol Buffers messages");
  static_assert(std::is_same_v<TID, std::string> || (std::is_integral_v<TID> && !std::is_same_v<TID, bool>),
                "keys are text or integers");

 public:
  using ItemList = std::vector<TItem>;
  using Map = std::map<TID, TItem>;

  // The shared container, made on first use with the key name "ID".
  static DataContainer& Instance() { return GetInstance("ID"); }
  // The shared container, made on first use with `keyName`; one made before keeps its own.
  static DataContainer& GetInstance(const std::string& keyName) {
    if (DataContainer* made = shared_.Peek()) return *made;
    return shared_.Set(std::unique_ptr<DataContainer>(new DataContainer(std::nullopt, keyName)));
  }
  // A separate container that decodes `source` instead of the data file.
  static std::unique_ptr<DataContainer> CreateInstace(std::vector<uint8_t> source, const std::string& keyName) {
    return std::unique_ptr<DataContainer>(new DataContainer(std::move(source), keyName));
  }

  const std::string& keyName() const { return keyName_; }
  void SetSource(std::vector<uint8_t> source) { source_ = std::move(source); }

  const ItemList& Items() {
    if (!items_) BuildItems();
    return *items_;
  }
  void SetItems(ItemList items) { items_ = std::move(items); }
  // None when the item type has no member named keyName.
  const Map* ItemMap() {
    if (!mapBuilt_) BuildMap();
    return itemMap_ ? &*itemMap_ : nullptr;
  }
  void SetItemMap(std::optional<Map> map) {
    itemMap_ = std::move(map);
    mapBuilt_ = true;
  }
  // The keys of ItemMap, in key order.
  const std::vector<TID>& IDs() {
    if (!ids_) {
      ids_.emplace();
      if (const Map* map = ItemMap())
        for (const auto& entry : *map) ids_->push_back(entry.first);
    }
    return *ids_;
  }
  void SetIDs(std::vector<TID> ids) { ids_ = std::move(ids); }

  // The item with that key, or none.
  const TItem* Item(const TID& id) {
    const Map* map = ItemMap();
    if (!map) return nullptr;
    const auto it = map->find(id);
    return it == map->end() ? nullptr : &it->second;
  }
  const TItem* operator[](const TID& id) { return Item(id); }
  bool Contains(const TID& id) {
    const Map* map = ItemMap();
    return map && map->count(id) > 0;
  }

 private:
  DataContainer(std::optional<std::vector<uint8_t>> source, std::string keyName)
      : source_(std::move(source)), keyName_(std::move(keyName)) {}

  static const std::string& TypeName() { return TItem::descriptor()->full_name(); }
  static void LogError(const std::exception& e) {
    engine::log::Error(TypeName() + ": " + e.what(), "DataContainer");
  }

  void BuildItems() {
    items_.emplace();
    // Read once: the bytes are dropped whatever the outcome.
    std::optional<std::vector<uint8_t>> source = std::move(source_);
    source_.reset();
    try {
      const std::string arrayType = TypeName() + std::string(DataAccess::kArraySuffix);
      const DataAccess::Record record =
          source ? DataAccess::Deserializer(arrayType, *source) : DataAccess::Deserializer(arrayType);
      ItemList items;
      for (const google::protobuf::Message* m : DataAccess::ItemsOf(*record, TItem::descriptor())) {
        items.emplace_back();
        items.back().CopyFrom(*m);
      }
      items_ = std::move(items);
    } catch (const std::exception& e) {
      LogError(e);
    }
  }

  void BuildMap() {
    mapBuilt_ = true;
    itemMap_.reset();
    const google::protobuf::FieldDescriptor* key = TItem::descriptor()->FindFieldByName(keyName_);
    if (!key) return;
    itemMap_.emplace();
    try {
      for (const TItem& item : Items()) itemMap_->insert_or_assign(detail::ReadKey<TID>(item, *key), item);
    } catch (const std::exception& e) {
      LogError(e);
    }
  }

  inline static engine::PerRun<DataContainer> shared_;

  std::optional<std::vector<uint8_t>> source_;
  std::string keyName_;
  std::optional<ItemList> items_;
  std::optional<Map> itemMap_;
  bool mapBuilt_ = false;
  std::optional<std::vector<TID>> ids_;
};

}  // namespace Tovu::Restaurant
