#include "restaurant/core/data_access.h"

#include <limits>
#include <stdexcept>

#include <google/protobuf/descriptor.h>

#include "platform/engine/log.h"
#include "services/platform_path.h"
#include "services/utils.h"

namespace Tovu::Restaurant {

namespace {
namespace pb = google::protobuf;

constexpr const char* kTag = "DataAccess";

const pb::Descriptor* MessageType(std::string_view name) {
  const pb::Descriptor* type = pb::DescriptorPool::generated_pool()->FindMessageTypeByName(std::string(name));
  if (!type) throw std::invalid_argument(std::string(name) + " is not a Protocol Buffers message type");
  return type;
}

DataAccess::Record New(const pb::Descriptor* type) {
  const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(type);
  if (!prototype) throw std::invalid_argument(type->full_name() + " is not a Protocol Buffers message type");
  return DataAccess::Record(prototype->New());
}
}  // namespace

std::string DataAccess::FileAddress(const pb::Message& dataPathRecord) {
  const pb::Descriptor* type = dataPathRecord.GetDescriptor();
  const pb::FieldDescriptor* field = type->FindFieldByName("dataPath");
  if (!field || field->is_repeated() || field->cpp_type() != pb::FieldDescriptor::CPPTYPE_STRING)
    throw std::invalid_argument(type->full_name() + " has no text member dataPath");
  const std::string dataPath = dataPathRecord.GetReflection()->GetString(dataPathRecord, field);
  return PlatformPath::StreamingAssetPath() + dataPath + std::string(kFileSuffix);
}

std::vector<uint8_t> DataAccess::ReadFile(const std::string& address) {
  engine::log::Info(address, kTag);
  auto bytes = Utils::ReadBinaryFile(address);
  if (!bytes)
    throw std::runtime_error("cannot read " + address + " (missing, unreadable or larger than " +
                             std::to_string(Utils::kMaxBinaryFileBytes) + " bytes)");
  return std::move(*bytes);
}

void DataAccess::Decode(const std::vector<uint8_t>& bytes, pb::Message& into, std::string_view from) {
  const bool parsed = bytes.size() <= static_cast<size_t>(std::numeric_limits<int>::max()) &&
                      into.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
  if (!parsed) {
    into.Clear();
    throw std::runtime_error(std::string(from) + " is no valid " + into.GetDescriptor()->full_name() + " record");
  }
}

DataAccess::Record DataAccess::Deserializer(std::string_view arrayType) {
  const pb::Descriptor* array = MessageType(arrayType);
  const pb::Descriptor* dataPath = MessageType(std::string(arrayType) + std::string(kDataPathSuffix));
  const std::string address = FileAddress(*New(dataPath));
  Record record = New(array);
  Decode(ReadFile(address), *record, address);
  return record;
}

DataAccess::Record DataAccess::Deserializer(std::string_view arrayType, const std::vector<uint8_t>& source) {
  Record record = New(MessageType(arrayType));
  Decode(source, *record, "the given bytes");
  return record;
}

std::vector<const pb::Message*> DataAccess::ItemsOf(const pb::Message& array, const pb::Descriptor* itemType) {
  const pb::Descriptor* type = array.GetDescriptor();
  const pb::FieldDescriptor* field = type->FindFieldByName("items");
  if (!field || !field->is_repeated() || field->message_type() != itemType)
    throw std::runtime_error(type->full_name() + " has no repeated " + itemType->full_name() + " member items");
  const pb::Reflection* reflection = array.GetReflection();
  std::vector<const pb::Message*> items;
  const int n = reflection->FieldSize(array, field);
  items.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) items.push_back(&reflection->GetRepeatedMessage(array, field, i));
  return items;
}

}  // namespace Tovu::Restaurant
