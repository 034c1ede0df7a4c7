#include "message_cases.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

#include "net/messages/contract.h"

namespace test {

namespace pb = google::protobuf;
namespace msg = Tovu::Messages;

void MessageTest::TearDown() {
  for (const auto& line : log_->Lines())
    if (line.level != engine::log::Level::Info) ADD_FAILURE() << "unexpected log line: " << line.text;
  log_.reset();
}

std::string Bytes(std::string_view hex) {
  std::string out;
  std::string digits;
  for (char c : hex) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      out += static_cast<char>(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  EXPECT_TRUE(digits.empty()) << "odd hex: " << hex;
  return out;
}

std::string Hex(std::string_view bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

const pb::Descriptor* TypeNamed(const std::string& fullName) {
  const auto* d = pb::DescriptorPool::generated_pool()->FindMessageTypeByName(fullName);
  EXPECT_NE(d, nullptr) << "no message type " << fullName;
  return d;
}

std::unique_ptr<pb::Message> Make(const std::string& type, const std::string& text) {
  const auto* d = TypeNamed(type);
  if (!d) return nullptr;
  std::unique_ptr<pb::Message> m(pb::MessageFactory::generated_factory()->GetPrototype(d)->New());
  EXPECT_TRUE(pb::TextFormat::ParseFromString(text, m.get())) << type << " { " << text << " }";
  return m;
}

std::vector<const pb::Descriptor*> TypesOf(const std::string& fileName) {
  std::vector<const pb::Descriptor*> out;
  const auto* file = pb::DescriptorPool::generated_pool()->FindFileByName(fileName);
  EXPECT_NE(file, nullptr) << fileName;
  for (int i = 0; file && i < file->message_type_count(); ++i) out.push_back(file->message_type(i));
  return out;
}

void CheckPlaces(const std::string& fileName, size_t count,
                 const std::vector<std::pair<int, std::string>>& places) {
  const auto types = TypesOf(fileName);
  ASSERT_EQ(types.size(), count) << fileName;
  for (const auto& [index, name] : places) EXPECT_EQ(types.at(index)->name(), name) << index;
}

void Fill(pb::Message& m, int depth) {
  const auto* d = m.GetDescriptor();
  const auto* r = m.GetReflection();
  for (int k = 0; k < d->field_count(); ++k) {
    const auto* f = d->field(k);
    ASSERT_TRUE(!f->is_repeated() || f->cpp_type() == pb::FieldDescriptor::CPPTYPE_INT32 ||
                f->cpp_type() == pb::FieldDescriptor::CPPTYPE_STRING ||
                f->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE)
        << f->full_name();
    for (int i = 0; i < (f->is_repeated() ? 2 : 1); ++i) {
      const bool add = f->is_repeated();
      switch (f->cpp_type()) {
        case pb::FieldDescriptor::CPPTYPE_INT32:
          add ? r->AddInt32(&m, f, -300) : r->SetInt32(&m, f, -300);
          break;
        case pb::FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&m, f, int64_t{1} << 40); break;
        case pb::FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&m, f, 4000000000u); break;
        case pb::FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&m, f, 1.5f); break;
        case pb::FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&m, f, true); break;
        case pb::FieldDescriptor::CPPTYPE_STRING:
          add ? r->AddString(&m, f, "ab") : r->SetString(&m, f, "ab");
          break;
        case pb::FieldDescriptor::CPPTYPE_MESSAGE:
          if (depth > 0) Fill(add ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f), depth - 1);
          break;
        default: FAIL() << "a field kind the schemas do not use: " << f->full_name();
      }
    }
  }
}

bool HoldsUnknownFields(const pb::Message& m) {
  std::unique_ptr<pb::Message> known(m.New());
  known->CopyFrom(m);
  known->DiscardUnknownFields();
  return known->SerializeAsString() != m.SerializeAsString();
}

void CheckWrites(const std::vector<WriteCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " { " + c.text + " }");
    auto m = Make(c.type, c.text);
    if (!m) continue;
    const std::string body = msg::Serialize(*m);
    EXPECT_EQ(Hex(body), Hex(Bytes(c.hex)));
    EXPECT_EQ(msg::Size(*m), body.size());
    std::unique_ptr<pb::Message> back(m->New());
    ASSERT_TRUE(msg::Parse(*back, body));
    if (c.text.find("nan") == std::string::npos) {
      EXPECT_TRUE(msg::Equals(*back, *m));  // a NaN equals nothing
    }
    EXPECT_EQ(Hex(msg::Serialize(*back)), Hex(body));
  }
}

void CheckReads(const std::vector<ReadCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " from " + c.hex);
    auto expected = Make(c.type, c.text);
    if (!expected) continue;
    std::unique_ptr<pb::Message> read(expected->New());
    const auto result = msg::Parse(*read, Bytes(c.hex));
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(msg::Equals(*read, *expected)) << read->ShortDebugString();
    EXPECT_FALSE(HoldsUnknownFields(*read));
    const std::string rewritten = c.rewritten.empty() ? msg::Serialize(*expected) : Bytes(c.rewritten);
    EXPECT_EQ(Hex(msg::Serialize(*read)), Hex(rewritten));
  }
}

}  // namespace test
