#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <type_traits>

#include "message_cases.h"
#include "net/messages/messages.h"
#include "net/messages/protocols.h"

namespace pb = google::protobuf;
namespace msg = Tovu::Messages;
namespace Protobuf = Tovu::Restaurant::Protobuf;
namespace Protocols = Tovu::Restaurant::Protocols;

class MessageIds : public test::MessageTest {};

namespace {

struct Revision {
  std::string name;
  const pb::EnumDescriptor* ids;
  const pb::EnumDescriptor* errors;
  std::vector<const pb::FileDescriptor*> files;
  const pb::Message* (*prototypeFor)(int);
};

std::vector<Revision> Revisions() {
  return {
      {"current", Protobuf::MESSAGE_TYPE_descriptor(), Protobuf::ERROR_TYPE_descriptor(),
       {CsbaseReflection::Descriptor(), CsspaceReflection::Descriptor(), CsminimallReflection::Descriptor()},
       [](int id) { return msg::PrototypeFor(static_cast<Protobuf::MESSAGE_TYPE>(id)); }},
      {"superseded", Protocols::MESSAGE_TYPE_descriptor(), Protocols::ERROR_TYPE_descriptor(),
       {Protocols::CspayloadReflection::Descriptor()},
       [](int id) { return msg::PrototypeFor(static_cast<Protocols::MESSAGE_TYPE>(id)); }},
  };
}

std::vector<int> Numbers(const pb::EnumDescriptor* e) {
  std::vector<int> out;
  for (int i = 0; i < e->value_count(); ++i) out.push_back(e->value(i)->number());
  return out;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int v = from; v <= to; ++v) out.push_back(v);
  return out;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST_F(MessageIds, EachRevisionHasItsMembersInOrder) {
  EXPECT_EQ(Numbers(Protobuf::MESSAGE_TYPE_descriptor()),
            Join({Range(0, 26), Range(201, 248), {1001, 1003, 1004, 20002}}));
  EXPECT_EQ(Numbers(Protocols::MESSAGE_TYPE_descriptor()),
            Join({Range(0, 26), Range(201, 210), {1001, 1003, 1004}}));
  EXPECT_EQ(Numbers(Protobuf::ERROR_TYPE_descriptor()),
            Join({Range(0, 7), {1000}, Range(2000, 2017)}));
  EXPECT_EQ(Numbers(Protocols::ERROR_TYPE_descriptor()), Join({Range(0, 6), {1000, 2000, 2001}}));
  // The superseded members are current members: same name, same number.
  for (const auto& [old, now] : {std::pair{Protocols::MESSAGE_TYPE_descriptor(), Protobuf::MESSAGE_TYPE_descriptor()},
                                 std::pair{Protocols::ERROR_TYPE_descriptor(), Protobuf::ERROR_TYPE_descriptor()}}) {
    for (int i = 0; i < old->value_count(); ++i) {
      const auto* match = now->FindValueByName(old->value(i)->name());
      ASSERT_NE(match, nullptr) << old->value(i)->name();
      EXPECT_EQ(match->number(), old->value(i)->number());
    }
  }
}

TEST_F(MessageIds, MembersAreNamedInPascalCaseForLogs) {
  const std::pair<std::string, std::string> cases[] = {
      {msg::MemberName(Protobuf::LOGIN_REQ), "LoginReq"},
      {msg::MemberName(Protocols::LOGIN_ACK), "LoginAck"},
      {msg::MemberName(Protobuf::MINIMALL_GET_CS_SHOP_HR_REQ), "MinimallGetCsShopHrReq"},
      {msg::MemberName(Protobuf::EVENT_TEST_NOTIFY), "EventTestNotify"},
      {msg::MemberName(Protobuf::BLANK), "Blank"},
      // A number that names no member is still an id; it is logged as the number.
      {msg::MemberName(static_cast<Protocols::MESSAGE_TYPE>(20002)), "20002"},
      {msg::MemberName(static_cast<Protocols::MESSAGE_TYPE>(1002)), "1002"},
      {msg::MemberName(static_cast<Protobuf::MESSAGE_TYPE>(-7)), "-7"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(name, expected);

  // The status codes, as the server numbers them.
  const std::vector<std::pair<int, std::string>> errors = {
      {0, "ErrOk"}, {1, "ErrInternalError"}, {2, "ErrNotLogin"}, {3, "ErrUserNotFound"},
      {4, "ErrNoMoreThumbUp"}, {5, "ErrNoMoreThumbDown"}, {6, "ErrExistingAvatarName"},
      {7, "ErrStaminaNotEnough"}, {1000, "ErrGroupNotFound"}, {2000, "ErrPermissionDeny"},
      {2001, "ErrOperationForbidden"}, {2002, "ErrBalanceNotEnough"}, {2003, "ErrAmountNotEnough"},
      {2004, "ErrShopIllegal"}, {2005, "ErrItemSnIllegal"}, {2006, "ErrPublishTaskDenied"},
      {2007, "ErrNoSuchTaskCfg"}, {2008, "ErrDesignSlotFull"}, {2009, "ErrDesignNoUpload"},
      {2010, "ErrDesignNoMoreUpload"}, {2011, "ErrMinimallAuctionClosed"},
      {2012, "ErrMinimallSetCsFirst"}, {2013, "ErrMinimallCsNotRecruiting"},
      {2014, "ErrMinimallCsHasApplied"}, {2015, "ErrMinimallCsHasEmployed"},
      {2016, "ErrMinimallCsNotApplied"}, {2017, "ErrMinimallCsNoPayment"}};
  for (const auto& [value, name] : errors) {
    EXPECT_EQ(msg::MemberName(static_cast<Protobuf::ERROR_TYPE>(value)), name);
    const bool superseded = value <= 6 || value == 1000 || value == 2000 || value == 2001;
    EXPECT_EQ(msg::MemberName(static_cast<Protocols::ERROR_TYPE>(value)),
              superseded ? name : std::to_string(value));
  }
}

TEST_F(MessageIds, EveryRequestIsOddAndItsReplyFollows) {
  for (const auto& r : Revisions()) {
    SCOPED_TRACE(r.name);
    std::set<std::string> unpaired;
    for (int i = 0; i < r.ids->value_count(); ++i) {
      const std::string name = r.ids->value(i)->name();
      const int id = r.ids->value(i)->number();
      const std::string stem = name.substr(0, name.size() - 4);
      if (EndsWith(name, "_REQ") && r.ids->FindValueByName(stem + "_ACK")) {
        EXPECT_EQ(id % 2, 1) << name;
        EXPECT_EQ(r.ids->FindValueByName(stem + "_ACK")->number(), id + 1) << name;
      } else if (!EndsWith(name, "_ACK") || !r.ids->FindValueByName(stem + "_REQ")) {
        unpaired.insert(name);
      }
    }
    std::set<std::string> expected = {"BLANK", "TAP_GAME_REQ"};
    if (r.name == "current") expected.insert("EVENT_TEST_NOTIFY");
    EXPECT_EQ(unpaired, expected);
    EXPECT_EQ(r.ids->FindValueByNumber(1002), nullptr);
  }
}

TEST_F(MessageIds, AnIdCarriesTheClassOfItsNameAndEveryOtherClassIsARecord) {
  struct Counts {
    size_t withId, records;
  };
  const std::map<std::string, Counts> expected = {{"current", {77, 33}}, {"superseded", {38, 14}}};
  for (const auto& r : Revisions()) {
    SCOPED_TRACE(r.name);
    std::set<const pb::Descriptor*> withId;
    for (int i = 0; i < r.ids->value_count(); ++i) {
      const auto* v = r.ids->value(i);
      const pb::Message* prototype = r.prototypeFor(v->number());
      if (v->number() == 21 || v->number() == 22) {  // CREATE_AVATAR_REQ and _ACK have no class
        EXPECT_EQ(prototype, nullptr) << v->name();
        continue;
      }
      ASSERT_NE(prototype, nullptr) << v->name();
      std::string upper = prototype->GetDescriptor()->name();
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(upper, v->name());
      EXPECT_NE(std::find(r.files.begin(), r.files.end(), prototype->GetDescriptor()->file()), r.files.end());
      withId.insert(prototype->GetDescriptor());
    }
    EXPECT_EQ(r.prototypeFor(1002), nullptr);
    EXPECT_EQ(r.prototypeFor(-1), nullptr);

    // A class without an id is carried by another message; heart_beat alone stands apart.
    std::set<const pb::Descriptor*> carried;
    std::vector<std::string> apart;
    size_t records = 0;
    for (const auto* file : r.files)
      for (int m = 0; m < file->message_type_count(); ++m)
        for (int f = 0; f < file->message_type(m)->field_count(); ++f)
          carried.insert(file->message_type(m)->field(f)->message_type());
    for (const auto* file : r.files) {
      for (int m = 0; m < file->message_type_count(); ++m) {
        const auto* d = file->message_type(m);
        if (withId.count(d)) continue;
        ++records;
        if (!carried.count(d)) apart.push_back(d->name());
      }
    }
    EXPECT_EQ(withId.size(), expected.at(r.name).withId);
    EXPECT_EQ(records, expected.at(r.name).records);
    EXPECT_EQ(apart, std::vector<std::string>{"heart_beat"});
  }
}

TEST_F(MessageIds, TheTwoRevisionsKeepTheirIdTypesApart) {
  static_assert(!std::is_same_v<Protobuf::MESSAGE_TYPE, Protocols::MESSAGE_TYPE>);
  EXPECT_EQ(Protobuf::LOGIN_REQ, 1);
  EXPECT_EQ(Protocols::LOGIN_REQ, 1);
  EXPECT_EQ(Protocols::LOGIN_ACK, 2);
  EXPECT_EQ(msg::PrototypeFor(Protobuf::LOGIN_ACK), &::login_ack::default_instance());
  EXPECT_EQ(msg::PrototypeFor(Protocols::LOGIN_ACK), &Protocols::login_ack::default_instance());
  EXPECT_EQ(msg::PrototypeFor(Protobuf::EVENT_TEST_NOTIFY), &::event_test_notify::default_instance());
  EXPECT_EQ(msg::PrototypeFor(static_cast<Protocols::MESSAGE_TYPE>(20002)), nullptr);
  // A received id outside the superseded members still converts to its type.
  const auto id = static_cast<Protocols::MESSAGE_TYPE>(20002);
  EXPECT_EQ(static_cast<int>(id), 20002);
  EXPECT_FALSE(Protocols::MESSAGE_TYPE_IsValid(id));
}
