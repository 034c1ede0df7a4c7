#pragma once
// Table-driven checks of wire messages, named by full type name and written as protobuf
// text ("user_id: 'u' common {}") so a table row stays one line.
#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/log.h"

namespace test {

// Captures the log; a message test that logs a warning or an error fails.
class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override { log_ = std::make_unique<engine::log::Capture>(); }
  void TearDown() override;

 private:
  std::unique_ptr<engine::log::Capture> log_;
};

// "0A 01 75" to bytes, and back.
std::string Bytes(std::string_view hex);
std::string Hex(std::string_view bytes);

const google::protobuf::Descriptor* TypeNamed(const std::string& fullName);
// A message of that type filled from protobuf text; fails the test when either is wrong.
std::unique_ptr<google::protobuf::Message> Make(const std::string& type, const std::string& text);
// Every message type of one schema file, in file order.
std::vector<const google::protobuf::Descriptor*> TypesOf(const std::string& fileName);

// The file holds `count` message types, each named one at its place (from 0).
void CheckPlaces(const std::string& fileName, size_t count,
                 const std::vector<std::pair<int, std::string>>& places);

// Sets every field to a value that is not its default (two elements per list), records
// `depth` levels down. The schemas repeat only int32, strings and records.
void Fill(google::protobuf::Message& m, int depth);

// Whether the runtime kept fields the type does not know anywhere in `m`.
bool HoldsUnknownFields(const google::protobuf::Message& m);

// Writing `text` gives `hex`; Size agrees; reading `hex` back gives an equal message that
// writes the same bytes again.
struct WriteCase {
  std::string type, text, hex;
};
void CheckWrites(const std::vector<WriteCase>& cases);

// Reading `hex` gives the message `text` describes, without a field the type does not
// know, which writes as `rewritten` (the canonical form of `text` when empty).
struct ReadCase {
  std::string type, hex, text, rewritten;
};
void CheckReads(const std::vector<ReadCase>& cases);

}  // namespace test
