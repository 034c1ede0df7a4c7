#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "message_cases.h"
#include "net/messages/messages.h"
#include "net/messages/protocols.h"

namespace pb = google::protobuf;
namespace msg = Tovu::Messages;
namespace Protocols = Tovu::Restaurant::Protocols;

class MessageContract : public test::MessageTest {};

namespace {

const char* const kMessageFiles[] = {"csbase.proto", "csspace.proto", "csminimall.proto",
                                     "cspayload.proto"};

std::vector<const pb::Descriptor*> AllTypes() {
  std::vector<const pb::Descriptor*> all;
  for (const char* file : kMessageFiles)
    for (const auto* d : test::TypesOf(file)) all.push_back(d);
  return all;
}

std::unique_ptr<pb::Message> New(const pb::Descriptor* d) {
  return std::unique_ptr<pb::Message>(pb::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

std::string Tag(int field, int wireType) {
  std::string out;
  for (uint32_t v = static_cast<uint32_t>(field) << 3 | wireType; ; v >>= 7) {
    if (v < 0x80) return out + static_cast<char>(v);
    out += static_cast<char>((v & 0x7F) | 0x80);
  }
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Bodies that break a parser of `d` where it is weakest: every field's tag followed by a
// cut varint, a length past the end (up to 2^64), a cut fixed value; nesting past the
// runtime's depth limit; every prefix and byte flips of a fully filled message; noise.
std::vector<std::string> HostileBodies(const pb::Descriptor* d, std::mt19937& random) {
  std::vector<std::string> out = {
      Repeat("\x7B", 101), Repeat("\x7B", 99) + Repeat("\x7C", 99), "\x7C", Repeat("\xFF", 11),
      test::Bytes("0A FF FF FF FF 0F 00"), test::Bytes("0A FF FF FF FF 07")};
  for (int k = 0; k < d->field_count(); ++k) {
    const int n = d->field(k)->number();
    for (const char* tail : {"80 80 80", "FF FF FF FF FF FF FF FF FF FF 01"})
      out.push_back(Tag(n, 0) + test::Bytes(tail));
    for (const char* length : {"05 01", "FF FF FF FF 07 00", "FF FF FF FF 0F 00",
                               "FF FF FF FF FF FF FF FF FF 01", "80"})
      out.push_back(Tag(n, 2) + test::Bytes(length));
    out.push_back(Tag(n, 5) + test::Bytes("00 00"));
    out.push_back(Tag(n, 1) + test::Bytes("00"));
    out.push_back(Tag(n, 3));
    out.push_back(Tag(n, 2) + "\x03" + Tag(n, 2) + "\x7F");
  }
  auto full = New(d);
  test::Fill(*full, 3);
  const std::string bytes = msg::Serialize(*full);
  for (size_t cut = 0; cut < bytes.size(); ++cut) out.push_back(bytes.substr(0, cut));
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 32 && !bytes.empty(); ++i) {
    std::string flipped = bytes;
    flipped[random() % flipped.size()] = static_cast<char>(byte(random));
    out.push_back(flipped);
  }
  for (int i = 0; i < 48; ++i) {
    std::string noise(1 + random() % 40, '\0');
    for (char& c : noise) c = static_cast<char>(byte(random));
    out.push_back(noise);
  }
  return out;
}

}  // namespace

TEST_F(MessageContract, EveryClassStartsEmpty) {
  const auto all = AllTypes();
  EXPECT_EQ(all.size(), 162u);
  for (const auto* d : all) {
    SCOPED_TRACE(d->full_name());
    auto a = New(d);
    auto b = New(d);
    EXPECT_EQ(msg::Serialize(*a), "");
    EXPECT_EQ(msg::Size(*a), 0u);
    EXPECT_EQ(msg::Hash(*a), 1u);
    EXPECT_TRUE(msg::Equals(*a, *b));
    // Any body that is only unknown fields reads as the empty message.
    ASSERT_TRUE(msg::Parse(*a, test::Bytes("F8 01 01")));
    EXPECT_TRUE(msg::Equals(*a, *b));
  }
}

TEST_F(MessageContract, WritesOnlyWhatIsNotAtItsDefault) {
  test::CheckWrites({
      {"login_req", "", ""},
      {"login_req", "user_id: 'u'", "0A 01 75"},
      {"login_req", "server_id: 's' user_id: 'u'", "0A 01 75 1A 01 73"},
      // A present record is written even when empty.
      {"login_ack", "common {}", "0A 00"},
      {"login_ack", "is_new: false common { status: 0 }", "0A 00"},
      // -0.0 counts as the default, also deep inside; a NaN is written.
      {"building_info", "pos_x: -0", ""},
      {"set_buildings_req", "buildings { pos_x: -0 pos_y: 1 }", "0A 05 25 00 00 80 3F"},
      {"building_info", "pos_y: nan", "25 00 00 C0 7F"},
      {"get_space_ack", "space { rank { thumb_up: 1 } buildings { pos_x: -0 } }", "1A 06 1A 02 08 01 22 00"},
      {"heart_beat", "time_stamp: -1", "08 FF FF FF FF FF FF FF FF FF 01"},
      {"common_ack", "time_stamp: 4294967295", "10 FF FF FF FF 0F"},
      // Lists: a record or string per element, empty ones included; int32 lists packed.
      {"get_rank_list_ack", "rank_list {} rank_list { owner_id: 'o' }", "12 00 12 03 0A 01 6F"},
      {"minimall_get_design_infos_ack", "thumbed_slots_index: [1, 300]", "22 03 01 AC 02"},
      {"minimall_get_design_infos_ack", "thumbed_slots_index: [0]", "22 01 00"},
  });
}

TEST_F(MessageContract, ReadsAnyOrderAndDropsFieldsItDoesNotKnow) {
  test::CheckReads({
      {"login_req", "1A 01 73 0A 01 75", "user_id: 'u' server_id: 's'", "0A 01 75 1A 01 73"},
      // Unknown fields of every wire type, a group among them, are skipped and not kept.
      {"login_req", "48 07 0A 01 75 52 02 01 02 5D 01 02 03 04 61 01 02 03 04 05 06 07 08 7B 08 01 7C",
       "user_id: 'u'", "0A 01 75"},
      {"login_ack", "0A 02 48 01", "common {}", "0A 00"},
      {"login_ack", "12 04 12 02 78 01", "player_info { avatar {} }", "12 02 12 00"},
      {"get_rank_list_ack", "12 03 7A 01 61 12 00", "rank_list {} rank_list {}", "12 00 12 00"},
      // A scalar given twice keeps the last value; a record given twice merges.
      {"login_req", "0A 01 61 0A 01 62", "user_id: 'b'", ""},
      {"login_ack", "0A 02 08 03 0A 02 10 05", "common { status: 3 time_stamp: 5 }", ""},
      // An int32 list reads packed, one value per tag, or both, and writes packed.
      {"minimall_get_design_infos_ack", "20 01 20 02", "thumbed_slots_index: [1, 2]", "22 02 01 02"},
      {"minimall_get_design_infos_ack", "22 01 01 20 02", "thumbed_slots_index: [1, 2]", ""},
      {"login_ack", "", "", ""},
  });
  // Reading over a message drops them as well.
  ::login_ack over;
  over.set_is_new(true);
  ASSERT_TRUE(msg::MergeFromBody(over, test::Bytes("0A 02 48 01")));
  EXPECT_FALSE(test::HoldsUnknownFields(over));
  EXPECT_EQ(test::Hex(msg::Serialize(over)), "0A 00 18 01");
}

TEST_F(MessageContract, EqualityGoesFieldByFieldAndHashFollowsIt) {
  struct Case {
    std::string type, a, b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"login_req", "user_id: 'u' uuid: 'x'", "uuid: 'x' user_id: 'u'", true},
      {"login_req", "user_id: 'u'", "uuid: 'u'", false},
      {"login_ack", "common {}", "", false},
      {"login_ack", "common { status: 1 }", "common { status: 2 }", false},
      {"building_info", "pos_x: 0", "pos_x: -0", true},
      {"building_info", "pos_x: nan", "pos_x: nan", false},
      {"check_name_ack", "existing_names: ['a', 'b']", "existing_names: ['a', 'b']", true},
      {"check_name_ack", "existing_names: ['a', 'b']", "existing_names: ['b', 'a']", false},
      {"check_name_ack", "existing_names: ['a']", "existing_names: ['a', '']", false},
      {"get_rank_list_ack", "rank_list { rank: 1 }", "rank_list { rank: 1 }", true},
      {"space_info", "rank { thumb_up: 1 }", "rank { thumb_up: 2 }", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " { " + c.a + " } vs { " + c.b + " }");
    auto a = test::Make(c.type, c.a);
    auto b = test::Make(c.type, c.b);
    EXPECT_EQ(msg::Equals(*a, *b), c.equal);
    EXPECT_EQ(msg::Equals(*b, *a), c.equal);
    if (c.equal) {
      EXPECT_EQ(msg::Hash(*a), msg::Hash(*b));
    }
  }
  // One instance equals itself, NaN and all; types never mix, whatever the fields.
  auto nan = test::Make("building_info", "pos_x: nan");
  EXPECT_TRUE(msg::Equals(*nan, *nan));
  ::login_req current;
  Protocols::login_req superseded;
  ::logout_req other;
  current.set_user_id("u");
  superseded.set_user_id("u");
  other.set_user_id("u");
  EXPECT_EQ(msg::Serialize(current), msg::Serialize(superseded));
  EXPECT_FALSE(msg::Equals(current, superseded));
  EXPECT_FALSE(msg::Equals(current, other));
  EXPECT_NE(msg::Hash(current), 1u);
}

TEST_F(MessageContract, MergeReplacesSetScalarsMergesRecordsAndAppendsLists) {
  struct Case {
    std::string type, into, from, expected;
  };
  const std::vector<Case> cases = {
      {"login_req", "user_id: 'a' uuid: 'x'", "user_id: 'b' uuid: ''", "user_id: 'b' uuid: 'x'"},
      {"building_info", "pos_x: 2 pos_y: 3", "pos_x: -0 pos_y: 4", "pos_x: 2 pos_y: 4"},
      {"login_ack", "common { status: 3 }", "common { message: 'm' } is_new: true",
       "common { status: 3 message: 'm' } is_new: true"},
      {"login_ack", "", "common {}", "common {}"},
      {"check_name_ack", "existing_names: 'a'", "existing_names: 'b'", "existing_names: ['a', 'b']"},
      {"set_buildings_req", "buildings { pos_x: 1 }", "buildings { pos_x: -0 }",
       "buildings { pos_x: 1 } buildings {}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " { " + c.into + " } <- { " + c.from + " }");
    auto into = test::Make(c.type, c.into);
    msg::Merge(*into, *test::Make(c.type, c.from));
    EXPECT_TRUE(msg::Equals(*into, *test::Make(c.type, c.expected))) << into->ShortDebugString();
  }
  ::building_info b;
  b.set_pos_x(2);
  ::building_info nan;
  nan.set_pos_x(std::nanf(""));
  msg::Merge(b, nan);
  EXPECT_TRUE(std::isnan(b.pos_x()));
  // A message merged into itself appends its lists once more instead of stopping the process.
  ::check_name_ack self;
  self.add_existing_names("a");
  msg::Merge(self, self);
  EXPECT_EQ(self.existing_names_size(), 2);
  EXPECT_THROW(msg::Merge(b, ::login_req()), std::invalid_argument);
}

TEST_F(MessageContract, ARefusedBodySaysWhyAndLeavesTheMessageEmpty) {
  struct Case {
    std::string type, hex, error;
  };
  const std::vector<Case> cases = {
      {"login_req", "0A 05 75", "Parse failed for login_req (3 bytes)"},
      {"heart_beat", "08 80 80", "Parse failed for heart_beat (3 bytes)"},
      {"heart_beat", "00 01", "Parse failed for heart_beat (2 bytes)"},
      {"building_info", "1D 00 00", "Parse failed for building_info (3 bytes)"},
      {"login_req", "7C", "Parse failed for login_req (1 bytes)"},
      {"login_ack", "0A 02 1A 05 75", "Parse failed for login_ack (5 bytes)"},
      {"Plov.Ashcairn.Protocols.login_req", "0A 02 C3 28",
       "Parse failed for Plov.Ashcairn.Protocols.login_req (4 bytes): String field "
       "'Plov.Ashcairn.Protocols.login_req.user_id' contains invalid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " from " + c.hex);
    auto m = New(test::TypeNamed(c.type));
    test::Fill(*m, 1);
    const auto result = msg::Parse(*m, test::Bytes(c.hex));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error.substr(0, c.error.size()), c.error);
    EXPECT_EQ(msg::Serialize(*m), "");
  }
}

TEST_F(MessageContract, RuntimeLinesOutsideAParseReachTheEngineLog) {
  engine::log::Capture log;
  ::login_req bad;
  bad.set_user_id("\xC3\x28");
  EXPECT_EQ(msg::Serialize(bad), test::Bytes("0A 02 C3 28"));
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "contains invalid UTF-8"));
  EXPECT_EQ(log.Lines().at(0).tag, "net");
}

TEST_F(MessageContract, JsonTextAndTheDumpThatHidesSecrets) {
  struct Case {
    std::string type, text, json, dump;
  };
  const std::vector<Case> cases = {
      {"login_req", "user_id: 'u' server_id: 's'", R"({"userId":"u","serverId":"s"})", ""},
      {"player_tiny_info", "stamina: 5", R"({"stamina":"5"})", ""},
      {"login_ack", "common {}", R"({"common":{}})", ""},
      {"building_info", "pos_x: nan", R"({"posX":"NaN"})", ""},
      {"building_info", "pos_x: -0 pos_y: 2", R"({"posY":2})", ""},
      {"minimall_upload_design_req", "image: '\\001\\002'", R"({"image":"AQI="})", ""},
      {"login_req", "user_id: 'u' uuid: 'device'", R"({"userId":"u","uuid":"device"})",
       R"({"userId":"u","uuid":"***"})"},
      {"bind_account_req", "user_id: 'u' email: 'e@x' password: 'p'",
       R"({"userId":"u","email":"e@x","password":"p"})",
       R"({"userId":"u","email":"***","password":"***"})"},
      {"Plov.Ashcairn.Protocols.bind_account_req", "password: 'p'", R"({"password":"p"})",
       R"({"password":"***"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " { " + c.text + " }");
    auto m = test::Make(c.type, c.text);
    EXPECT_EQ(msg::ToString(*m), c.json);
    EXPECT_EQ(msg::DebugDump(*m), c.dump.empty() ? c.json : c.dump);
  }
}

TEST_F(MessageContract, EachSchemaFileHasItsDescriptorHolder) {
  struct Case {
    const pb::FileDescriptor* file;
    std::string name, package;
    int messages, enums;
    std::vector<std::string> imports;
  };
  namespace Protobuf = Tovu::Restaurant::Protobuf;
  const std::vector<Case> cases = {
      {CsbaseReflection::Descriptor(), "csbase.proto", "", 28, 0, {}},
      {CsspaceReflection::Descriptor(), "csspace.proto", "", 16, 0, {"csbase.proto"}},
      {CsminimallReflection::Descriptor(), "csminimall.proto", "", 66, 0, {"csbase.proto"}},
      {Protobuf::MsgTypeReflection::Descriptor(), "msg_type.proto", "Tovu.Restaurant.Protobuf", 0, 1, {}},
      {Protobuf::ErrorCodeReflection::Descriptor(), "error_code.proto", "Tovu.Restaurant.Protobuf", 0, 1, {}},
      {Protocols::CspayloadReflection::Descriptor(), "cspayload.proto", "Plov.Ashcairn.Protocols", 52, 0, {}},
      {Protocols::MsgTypeReflection::Descriptor(), "superseded/msg_type.proto", "Plov.Ashcairn.Protocols", 0, 1, {}},
      {Protocols::ErrorCodeReflection::Descriptor(), "superseded/error_code.proto", "Plov.Ashcairn.Protocols", 0, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.file, nullptr);
    EXPECT_EQ(c.file->name(), c.name);
    EXPECT_EQ(c.file, pb::DescriptorPool::generated_pool()->FindFileByName(c.name));
    EXPECT_EQ(c.file->package(), c.package);
    EXPECT_EQ(c.file->syntax(), pb::FileDescriptor::SYNTAX_PROTO3);
    EXPECT_EQ(c.file->message_type_count(), c.messages);
    EXPECT_EQ(c.file->enum_type_count(), c.enums);
    std::vector<std::string> imports;
    for (int i = 0; i < c.file->dependency_count(); ++i) imports.push_back(c.file->dependency(i)->name());
    EXPECT_EQ(imports, c.imports);
    pb::FileDescriptorProto proto;
    c.file->CopyTo(&proto);
    EXPECT_FALSE(proto.has_options());
    EXPECT_EQ(proto.service_size(), 0);
  }
  // A class's descriptor is the file's message at the class's place in the schema.
  EXPECT_EQ(::login_ack::descriptor(), CsbaseReflection::Descriptor()->message_type(14));
  EXPECT_EQ(Protocols::login_ack::descriptor(), Protocols::CspayloadReflection::Descriptor()->message_type(16));
  EXPECT_EQ(Protocols::login_ack::descriptor()->full_name(), "Plov.Ashcairn.Protocols.login_ack");
}

TEST_F(MessageContract, EveryParserSurvivesHostileBytes) {
  std::mt19937 random(16);
  size_t kept = 0, refused = 0;
  for (const auto* d : AllTypes()) {
    SCOPED_TRACE(d->full_name());
    for (const auto& body : HostileBodies(d, random)) {
      auto m = New(d);
      const auto result = msg::Parse(*m, body);
      if (!result) {
        ++refused;
        ASSERT_FALSE(result.error.empty());
        ASSERT_EQ(msg::Size(*m), 0u);
        continue;
      }
      ++kept;
      // What was kept writes and reads back to the very same bytes.
      const std::string once = msg::Serialize(*m);
      auto again = New(d);
      ASSERT_TRUE(msg::Parse(*again, once)) << test::Hex(body);
      ASSERT_EQ(msg::Serialize(*again), once) << test::Hex(body);
    }
  }
  EXPECT_GT(kept, 1000u);
  EXPECT_GT(refused, 1000u);
}
