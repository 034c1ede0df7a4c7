#pragma once
// Finds and decodes the binary Protocol Buffers data file of a record table.
//
// The schema ties a table to its file by type names: the array type "<Item>_ARRAY" holds
// the items in its member `items`; its data-path type "<Item>_ARRAY_DATAPATH" has a text
// member `dataPath` whose default names the file. The file is the packaged data folder's
// address (PlatformPath::StreamingAssetPath) + dataPath + ".bytes" and holds one array
// record in the binary encoding.
//
//   message Grill { optional string ID = 1; }
//   message Grill_ARRAY { repeated Grill items = 1; }
//   message Grill_ARRAY_DATAPATH { optional string dataPath = 1 [default = "Data/grills"]; }
//
// Type names are full names, package included. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/message.h>

namespace Tovu::Restaurant {

class DataAccess {
 public:
  static constexpr std::string_view kArraySuffix = "_ARRAY";
  static constexpr std::string_view kDataPathSuffix = "_DATAPATH";
  static constexpr std::string_view kFileSuffix = ".bytes";

  using Record = std::unique_ptr<google::protobuf::Message>;

  // The array record of `arrayType`, read from its data file; the file's address is
  // logged. Throws std::invalid_argument when `arrayType` or its data-path type is not a
  // message type, std::runtime_error when the file cannot be read or decoded.
  static Record Deserializer(std::string_view arrayType);
  // `source` decoded as `arrayType`; throws as above.
  static Record Deserializer(std::string_view arrayType, const std::vector<uint8_t>& source);
  // The same for compiled types: the file that TDataPath names, decoded as TArray.
  template <class TArray, class TDataPath>
  static TArray Deserializer() {
    TArray record;
    const std::string address = FileAddress(TDataPath());
    Decode(ReadFile(address), record, address);
    return record;
  }

  // The address of the file that a data-path record names; throws std::invalid_argument
  // when it has no text member `dataPath`.
  static std::string FileAddress(const google::protobuf::Message& dataPathRecord);
  // The items of an array record: its repeated member `items` of `itemType`. Throws
  // std::runtime_error when the record has no such member.
  static std::vector<const google::protobuf::Message*> ItemsOf(const google::protobuf::Message& array,
                                                               const google::protobuf::Descriptor* itemType);

 private:
  static std::vector<uint8_t> ReadFile(const std::string& address);
  static void Decode(const std::vector<uint8_t>& bytes, google::protobuf::Message& into, std::string_view from);
};

}  // namespace Tovu::Restaurant
