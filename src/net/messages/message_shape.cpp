#include "net/messages/message_shape.h"

#include <google/protobuf/message.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace pb = google::protobuf;
using WFL = pb::internal::WireFormatLite;

namespace Tovu::Messages::detail {
namespace {

// Field numbers below this are found through MessageShape::byNumber.
constexpr int kDenseNumbers = 64;

class Shapes {
 public:
  const MessageShape& Of(const pb::Descriptor& type) {
    {
      std::shared_lock<std::shared_mutex> lock(mutex_);
      if (const auto it = shapes_.find(&type); it != shapes_.end()) return *it->second;
    }
    std::unique_lock<std::shared_mutex> lock(mutex_);
    std::vector<MessageShape*> built;
    const MessageShape& shape = Build(type, built);
    // Every type reachable from a new one is complete only now.
    for (MessageShape* s : built) {
      std::unordered_set<const MessageShape*> seen;
      s->holdsFloat = HoldsFloat(*s, seen);
    }
    return shape;
  }

 private:
  // Under the lock; a type that holds itself finds its own entry already there.
  const MessageShape& Build(const pb::Descriptor& type, std::vector<MessageShape*>& built) {
    if (const auto it = shapes_.find(&type); it != shapes_.end()) return *it->second;
    MessageShape& shape = *shapes_.emplace(&type, std::make_unique<MessageShape>()).first->second;
    built.push_back(&shape);
    const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(&type);
    shape.objectBytes = prototype ? prototype->SpaceUsedLong() : 64 + 48 * static_cast<size_t>(type.field_count());
    for (int k = 0; k < type.field_count(); ++k) {
      const pb::FieldDescriptor& f = *type.field(k);
      FieldShape fs;
      fs.field = &f;
      fs.number = f.number();
      fs.repeated = f.is_repeated();
      fs.wire = WFL::WireTypeForFieldType(static_cast<WFL::FieldType>(f.type()));
      if (fs.repeated) ++shape.lists;
      switch (f.cpp_type()) {
        case pb::FieldDescriptor::CPPTYPE_MESSAGE:
          fs.kind = FieldKind::Message;
          fs.sub = &Build(*f.message_type(), built);
          break;
        case pb::FieldDescriptor::CPPTYPE_STRING: fs.kind = FieldKind::String; break;
        case pb::FieldDescriptor::CPPTYPE_DOUBLE:
          fs.isFloat = true;
          fs.valueSize = 8;
          break;
        case pb::FieldDescriptor::CPPTYPE_FLOAT:
          fs.isFloat = true;
          fs.valueSize = 4;
          break;
        case pb::FieldDescriptor::CPPTYPE_INT64:
        case pb::FieldDescriptor::CPPTYPE_UINT64: fs.valueSize = 8; break;
        case pb::FieldDescriptor::CPPTYPE_BOOL: fs.valueSize = 1; break;
        default: fs.valueSize = 4; break;
      }
      shape.fields.push_back(fs);
    }
    std::sort(shape.fields.begin(), shape.fields.end(),
              [](const FieldShape& a, const FieldShape& b) { return a.number < b.number; });
    for (const FieldShape& f : shape.fields) {
      if (f.isFloat && !f.repeated) shape.singularFloats.push_back(&f);
      if (f.kind == FieldKind::Message) shape.messages.push_back(&f);
      if (f.number < kDenseNumbers) {
        if (shape.byNumber.size() <= static_cast<size_t>(f.number)) shape.byNumber.resize(static_cast<size_t>(f.number) + 1);
        shape.byNumber[static_cast<size_t>(f.number)] = f;
      }
    }
    return shape;
  }

  static bool HoldsFloat(const MessageShape& shape, std::unordered_set<const MessageShape*>& seen) {
    if (!seen.insert(&shape).second) return false;
    if (!shape.singularFloats.empty()) return true;
    return std::any_of(shape.messages.begin(), shape.messages.end(),
                       [&](const FieldShape* f) { return HoldsFloat(*f->sub, seen); });
  }

  std::shared_mutex mutex_;
  std::unordered_map<const pb::Descriptor*, std::unique_ptr<MessageShape>> shapes_;
};

Shapes& AllShapes() {
  static Shapes shapes;
  return shapes;
}

}  // namespace

const FieldShape* MessageShape::FindLarge(int number) const {
  const auto it = std::lower_bound(fields.begin(), fields.end(), number,
                                   [](const FieldShape& f, int n) { return f.number < n; });
  return it != fields.end() && it->number == number ? &*it : nullptr;
}

namespace {

// Each thread keeps the shapes it met last, by key, so the hot path never takes the lock.
template <class Key>
struct Recent {
  struct Slot {
    const Key* key;
    const MessageShape* shape;
  };
  std::array<Slot, 64> slots{};
  Slot& operator[](const Key* key) { return slots[(reinterpret_cast<uintptr_t>(key) >> 4) % slots.size()]; }
};

}  // namespace

const MessageShape& ShapeOf(const pb::Descriptor& type) {
  thread_local Recent<pb::Descriptor> recent;
  auto& slot = recent[&type];
  if (slot.key != &type) slot = {&type, &AllShapes().Of(type)};
  return *slot.shape;
}

const MessageShape& ShapeOf(const pb::Message& message) {
  // Asking a message for its descriptor costs a virtual call and a once-only check each
  // time; its class is known from the object. Only a generated class stands for one type.
  thread_local Recent<std::type_info> recent;
  const std::type_info& type = typeid(message);
  auto& slot = recent[&type];
  if (slot.key == &type) return *slot.shape;
  const pb::Descriptor* descriptor = message.GetDescriptor();
  const MessageShape& shape = ShapeOf(*descriptor);
  const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(descriptor);
  if (prototype && typeid(*prototype) == type) slot = {&type, &shape};
  return shape;
}

}  // namespace Tovu::Messages::detail
