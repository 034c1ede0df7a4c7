// Which message class each id of either revision carries.
#include <google/protobuf/descriptor.h>

#include <cctype>
#include <initializer_list>
#include <unordered_map>

#include "net/messages/messages.h"
#include "net/messages/protocols.h"

namespace pb = google::protobuf;

namespace Tovu::Messages {
namespace {

using Prototypes = std::unordered_map<int, const Message*>;

// Pairs each id with the message of the revision's files whose name is the id's schema
// name in lower case.
Prototypes Pair(const pb::EnumDescriptor* ids,
                std::initializer_list<const pb::FileDescriptor*> files) {
  Prototypes out;
  for (int v = 0; v < ids->value_count(); ++v) {
    std::string name = ids->value(v)->name();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto* file : files) {
      const std::string full = file->package().empty() ? name : file->package() + "." + name;
      if (const auto* d = file->pool()->FindMessageTypeByName(full); d && d->file() == file)
        out[ids->value(v)->number()] = pb::MessageFactory::generated_factory()->GetPrototype(d);
    }
  }
  return out;
}

const Message* Find(const Prototypes& table, int id) {
  const auto it = table.find(id);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace

const Message* PrototypeFor(Tovu::Restaurant::Protobuf::MESSAGE_TYPE id) {
  static const Prototypes table =
      Pair(Tovu::Restaurant::Protobuf::MESSAGE_TYPE_descriptor(),
           {CsbaseReflection::Descriptor(), CsspaceReflection::Descriptor(),
            CsminimallReflection::Descriptor()});
  return Find(table, id);
}

const Message* PrototypeFor(Tovu::Restaurant::Protocols::MESSAGE_TYPE id) {
  static const Prototypes table = Pair(Tovu::Restaurant::Protocols::MESSAGE_TYPE_descriptor(),
                                       {Tovu::Restaurant::Protocols::CspayloadReflection::Descriptor()});
  return Find(table, id);
}

}  // namespace Tovu::Messages
