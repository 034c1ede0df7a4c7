#include "net/messages/body_scan.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/unknown_field_set.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "message_cases.h"
#include "net/messages/messages.h"
#include "net/messages/protocols.h"
#include "net/net_fixture.h"

namespace pb = google::protobuf;
namespace msg = Tovu::Messages;
using Verdict = msg::BodyScan::Verdict;
using test::Record;
using test::Varint;

class BodyScan : public test::MessageTest {};

namespace {

constexpr size_t kNoBudget = SIZE_MAX;

std::string Tag(int field, int wireType) { return Varint(static_cast<uint64_t>(field) << 3 | wireType); }

// A varint field inside `levels` unknown groups, each the only field of the one before.
std::string NestedGroups(int levels) {
  std::string s = Tag(1, 0) + Varint(1);
  for (int i = 0; i < levels; ++i) s = Tag(9, 3) + s + Tag(9, 4);
  return s;
}

// What the runtime itself counts for the message `body` decodes into, unknown fields kept
// as they are while decoding.
size_t RuntimeCount(const pb::Descriptor& type, const std::string& body) {
  std::unique_ptr<pb::Message> m(pb::MessageFactory::generated_factory()->GetPrototype(&type)->New());
  EXPECT_TRUE(m->ParseFromString(body)) << type.full_name();
  return m->SpaceUsedLong();
}

// Puts fields of every wire type that the type does not know (the schemas number their
// fields up to 10) into each message `depth` levels below `m`.
void AddUnknownFields(pb::Message& m, int depth) {
  const pb::Reflection* r = m.GetReflection();
  if (depth == 0) {
    pb::UnknownFieldSet* unknown = r->MutableUnknownFields(&m);
    unknown->AddVarint(15, 7);
    unknown->AddLengthDelimited(14, "xy");
    unknown->AddFixed32(13, 1);
    unknown->AddFixed64(12, 2);
    unknown->AddGroup(11)->AddVarint(1, 1);
    return;
  }
  std::vector<const pb::FieldDescriptor*> fields;
  r->ListFields(m, &fields);
  for (const pb::FieldDescriptor* f : fields) {
    if (f->cpp_type() != pb::FieldDescriptor::CPPTYPE_MESSAGE) continue;
    if (!f->is_repeated()) {
      AddUnknownFields(*r->MutableMessage(&m, f), depth - 1);
      continue;
    }
    for (int i = 0; i < r->FieldSize(m, f); ++i) AddUnknownFields(*r->MutableRepeatedMessage(&m, f, i), depth - 1);
  }
}

std::vector<const pb::Descriptor*> EveryType() {
  std::vector<const pb::Descriptor*> all;
  for (const char* file : {"csbase.proto", "csspace.proto", "csminimall.proto", "cspayload.proto"})
    for (const auto* d : test::TypesOf(file)) all.push_back(d);
  return all;
}

}  // namespace

TEST_F(BodyScan, EstimatesAtLeastWhatTheRuntimeCountsAndNotFarMoreForOrdinaryMessages) {
  for (const pb::Descriptor* type : EveryType()) {
    SCOPED_TRACE(type->full_name());
    std::unique_ptr<pb::Message> m(pb::MessageFactory::generated_factory()->GetPrototype(type)->New());
    test::Fill(*m, 3);
    const std::string body = test::Body(*m);
    const msg::BodyScan scan = msg::ScanBody(*type, body, kNoBudget);
    ASSERT_EQ(scan.verdict, Verdict::Fits) << scan.error;
    EXPECT_FALSE(scan.unknownFields);
    const size_t counted = RuntimeCount(*type, body);
    EXPECT_GE(scan.decodedBytes, counted);
    EXPECT_LE(scan.decodedBytes, 4 * counted + 256) << "an ordinary message is not refused for its shape";
  }
}

TEST_F(BodyScan, ChargesWhatSmallEntriesBecomeOnceDecoded) {
  const pb::Descriptor& ack = *::login_ack::descriptor();
  const std::string longText(3000, 'x');
  struct Case {
    const char* name;
    const pb::Descriptor& type;
    std::string body;
    bool unknown;
  };
  std::string names, attributes, packed, unpacked, unknownVarints, unknownGroups;
  for (int i = 0; i < 5000; ++i) {
    attributes += Record(4, "");
    names += Record(2, "ab");
    packed += Varint(static_cast<uint64_t>(i % 100));
    unpacked += Tag(4, 0) + Varint(static_cast<uint64_t>(i));
    unknownVarints += Tag(9, 0) + Varint(1);
    unknownGroups += Tag(9, 3) + Tag(1, 0) + Varint(7) + Tag(9, 4);
  }
  const Case cases[] = {
      {"empty list entries", ack, Record(2, Record(2, attributes)), false},
      {"short strings", *::check_name_ack::descriptor(), names, false},
      {"a long string", *::common_ack::descriptor(), Record(3, longText), false},
      {"packed numbers", *::minimall_get_design_infos_ack::descriptor(), Record(4, packed), false},
      {"numbers one per tag", *::minimall_get_design_infos_ack::descriptor(), unpacked, false},
      {"unknown varints", ack, unknownVarints, true},
      {"unknown groups", ack, unknownGroups, true},
      {"a known number with another wire type", ack, Tag(2, 0) + Varint(1), true},
      {"groups nested as deep as the runtime goes", ack, NestedGroups(100), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const msg::BodyScan scan = msg::ScanBody(c.type, c.body, kNoBudget);
    ASSERT_EQ(scan.verdict, Verdict::Fits) << scan.error;
    EXPECT_EQ(scan.unknownFields, c.unknown);
    EXPECT_GE(scan.decodedBytes, RuntimeCount(c.type, c.body));
  }
}

TEST_F(BodyScan, StopsAtTheBudget) {
  const std::string body = test::AmplifyingLoginAck(1 << 20);
  const msg::BodyScan whole = msg::ScanBody(*::login_ack::descriptor(), body, kNoBudget);
  EXPECT_GT(whole.decodedBytes, 20 * body.size()) << "each 2-byte entry is a message object";
  const msg::BodyScan capped = msg::ScanBody(*::login_ack::descriptor(), body, 64 << 10);
  EXPECT_EQ(capped.verdict, Verdict::OverBudget);
  EXPECT_GT(capped.decodedBytes, size_t{64 << 10});
  EXPECT_LT(capped.decodedBytes, size_t{65 << 10}) << "it stops at the entry that passes the budget";
}

TEST_F(BodyScan, BytesTheRuntimeRefusesAreMalformed) {
  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"a cut tag", "\xFF"},
      {"a cut varint", Tag(3, 0) + "\x80"},
      {"a length past the end", Tag(1, 2) + Varint(5) + "ab"},
      {"a nested length past its record", Record(1, Tag(3, 2) + Varint(9) + "abc")},
      {"field number 0", Tag(0, 0) + Varint(1)},
      {"wire type 6", Tag(5, 6)},
      {"wire type 7", Tag(5, 7)},
      {"a cut fixed value", Tag(9, 5) + "ab"},
      {"an end without a group", Tag(9, 4)},
      {"a group never closed", Tag(9, 3) + Tag(1, 0) + Varint(1)},
      {"a group closed by another number", Tag(9, 3) + Tag(8, 4)},
      {"groups nested past the runtime's limit", NestedGroups(101)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const msg::BodyScan scan = msg::ScanBody(*::login_ack::descriptor(), c.body, kNoBudget);
    EXPECT_EQ(scan.verdict, Verdict::Malformed);
    EXPECT_NE(scan.error.find(" at byte "), std::string::npos) << scan.error;
    ::login_ack ack;
    EXPECT_FALSE(msg::Parse(ack, c.body)) << "the runtime refuses it as well";
  }
}

// The codec and Parse drop unknown fields only when the scan saw one, so the scan must see
// every one the runtime would keep, and refuse nothing the runtime reads.
TEST_F(BodyScan, FindsUnknownFieldsExactlyWhereTheRuntimeKeepsThem) {
  std::mt19937 random(32);
  size_t withUnknown = 0, without = 0, refused = 0;
  for (const pb::Descriptor* type : EveryType()) {
    SCOPED_TRACE(type->full_name());
    const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(type);
    std::vector<std::string> bodies;
    for (int depth = -1; depth <= 2; ++depth) {
      std::unique_ptr<pb::Message> m(prototype->New());
      test::Fill(*m, 3);
      if (depth >= 0) AddUnknownFields(*m, depth);
      bodies.push_back(m->SerializeAsString());
      for (int flip = 0; flip < 8 && !bodies.back().empty(); ++flip) {
        std::string flipped = m->SerializeAsString();
        flipped[random() % flipped.size()] = static_cast<char>(random() % 256);
        bodies.push_back(std::move(flipped));
      }
    }
    for (const std::string& body : bodies) {
      std::unique_ptr<pb::Message> m(prototype->New());
      bool read;
      {
        const pb::LogSilencer quiet;  // the runtime's own line on invalid UTF-8
        read = m->ParseFromString(body);
      }
      const msg::BodyScan scan = msg::ScanBody(*type, body, kNoBudget);
      if (scan.verdict == Verdict::Malformed) {
        ++refused;
        EXPECT_FALSE(read) << "refused what the runtime reads: " << scan.error << " in " << test::Hex(body);
        continue;
      }
      ASSERT_EQ(scan.verdict, Verdict::Fits);
      if (!read) continue;  // the runtime refuses more (invalid UTF-8, a cut packed value)
      const bool kept = test::HoldsUnknownFields(*m);
      EXPECT_EQ(scan.unknownFields, kept) << test::Hex(body);
      ++(kept ? withUnknown : without);
    }
  }
  EXPECT_GT(withUnknown, 400u);
  EXPECT_GT(without, 150u);
  EXPECT_GT(refused, 100u);
}
