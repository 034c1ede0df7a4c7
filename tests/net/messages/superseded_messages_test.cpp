#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <map>

#include "message_cases.h"
#include "net/messages/messages.h"
#include "net/messages/protocols.h"

namespace pb = google::protobuf;
namespace msg = Tovu::Messages;
namespace Protocols = Tovu::Restaurant::Protocols;

class SupersededMessages : public test::MessageTest {};

namespace {

std::string Old(const std::string& name) { return "Plov.Ashcairn.Protocols." + name; }

enum class Kinship { Identical, CarriesOtherRecord, OtherFields };

// How a superseded message stands to its current namesake: same fields throughout, same
// fields carrying a record that differs, or fields that differ.
Kinship Compare(const pb::Descriptor* old, const pb::Descriptor* now) {
  if (old->field_count() != now->field_count()) return Kinship::OtherFields;
  Kinship kin = Kinship::Identical;
  for (int i = 0; i < old->field_count(); ++i) {
    const auto* a = old->field(i);
    const auto* b = now->field(i);
    if (a->number() != b->number() || a->name() != b->name() || a->type() != b->type() ||
        a->label() != b->label())
      return Kinship::OtherFields;
    if (a->message_type() && a->message_type()->name() != b->message_type()->name())
      return Kinship::OtherFields;
    if (a->message_type() && Compare(a->message_type(), b->message_type()) != Kinship::Identical)
      kin = Kinship::CarriesOtherRecord;
  }
  return kin;
}

}  // namespace

TEST_F(SupersededMessages, StandBesideTheCurrentOnesUnderTheirOwnPackage) {
  test::CheckPlaces("cspayload.proto", 52, {
      {0, "common_ack"}, {13, "space_info"}, {14, "player_info"}, {16, "login_ack"},
      {23, "bind_account_ack"}, {24, "get_space_req"}, {38, "minimall_user_info"},
      {46, "minimall_shop_full_info"}, {51, "minimall_custom_shop_item"}});
  const auto types = test::TypesOf("cspayload.proto");
  for (const auto* d : types) EXPECT_EQ(d->full_name(), Old(d->name()));
  static_assert(!std::is_same_v<Protocols::login_ack, ::login_ack>);
  static_assert(Protocols::set_minimall_user_info_req::kRequiredSalaryFieldNumber == 2);
  static_assert(Protocols::minimall_user_info::kRequiredSalaryFieldNumber == 6);

  std::map<Kinship, std::vector<std::string>> kin;
  std::vector<std::string> onlyHere;
  for (const auto* old : types) {
    const auto* now = pb::DescriptorPool::generated_pool()->FindMessageTypeByName(old->name());
    if (now)
      kin[Compare(old, now)].push_back(old->name());
    else
      onlyHere.push_back(old->name());
  }
  EXPECT_EQ(kin[Kinship::Identical].size(), 36u);
  EXPECT_EQ(kin[Kinship::CarriesOtherRecord],
            (std::vector<std::string>{"login_ack", "get_space_ack", "set_buildings_ack",
                                      "del_buildings_ack", "set_minimall_user_info_ack",
                                      "get_minimall_user_info_ack", "minimall_custom_shops_ack"}));
  EXPECT_EQ(kin[Kinship::OtherFields],
            (std::vector<std::string>{"space_info", "player_info", "minimall_user_info",
                                      "set_minimall_user_info_req", "minimall_shop_list_item",
                                      "set_minimall_shop_ack", "get_minimall_shop_ack"}));
  EXPECT_EQ(onlyHere, (std::vector<std::string>{"minimall_shop_full_info", "minimall_custom_shop_item"}));
  // 110 current classes, 50 of them namesakes.
  EXPECT_EQ(110u - (types.size() - onlyHere.size()), 60u);

  // The identical ones carry the same bytes both ways, every field filled.
  for (const auto& name : kin[Kinship::Identical]) {
    SCOPED_TRACE(name);
    auto now = test::Make(name, "");
    test::Fill(*now, 3);
    auto old = test::Make(Old(name), "");
    ASSERT_TRUE(msg::Parse(*old, msg::Serialize(*now)));
    EXPECT_EQ(msg::Serialize(*old), msg::Serialize(*now));
  }
}

TEST_F(SupersededMessages, WriteAndReadTheirBytes) {
  test::CheckWrites({
      {Old("set_minimall_user_info_req"), "required_salary: 1.5", "15 00 00 C0 3F"},
      {Old("blank"), "", ""},
      {Old("blank"), "helper: true", "08 01"},
      {Old("get_avatar_info_ack"), "common {} avatar {} player_id: 'p'", "0A 01 70 12 00 1A 00"},
      {Old("building_info"), "pos_x: -0", ""},
      {Old("building_info"), "pos_x: nan", "1D 00 00 C0 7F"},
      {Old("thumb_up_ack"), "owner_id: '' thumb_up: 0", ""},
      {Old("minimall_custom_shop_item"), "price: -0 level: 1", "18 01"},
      {Old("minimall_user_info"), "required_salary: -0", ""},
      {Old("del_buildings_req"), "building_ids: ['a', '', 'c']", "0A 01 61 0A 00 0A 01 63"},
      {Old("player_info"), "do_down: 2 space {} do_up: 1", "1A 00 30 01 38 02"},
      {Old("get_minimall_shop_ack"), "items { name: 'n' } shop { start: 1 }", "12 02 30 01 1A 03 0A 01 6E"},
  });
  test::CheckReads({
      {Old("login_ack"), "", "", ""},
      {Old("minimall_custom_shops_req"), "0A 00", "", ""},
  });
}

TEST_F(SupersededMessages, DecodeAcrossTheRevisions) {
  struct Case {
    std::string from, text, to, expected;
  };
  const std::vector<Case> cases = {
      {"set_minimall_user_info_req", "required_salary: 1.5", Old("set_minimall_user_info_req"), ""},
      {Old("set_minimall_user_info_req"), "required_salary: 1.5", "set_minimall_user_info_req", ""},
      {"player_info", "user_id: 'u' avatar { name: 'n' } stamina: 5 is_bind: true", Old("player_info"),
       "user_id: 'u' avatar { name: 'n' } stamina: 5 is_bind: true"},
      {Old("player_info"),
       "user_id: 'u' avatar {} space { space_id: 's' } stamina: 5 is_bind: true do_up: 1 do_down: 2",
       "player_info", "user_id: 'u' avatar {} stamina: 5 is_bind: true"},
      {"space_info",
       "space_id: 's' owner_id: 'o' rank { rank: 1 } buildings { pos_x: 1 } space_data: 'd' "
       "do_up: 1 do_down: 2",
       Old("space_info"),
       "space_id: 's' owner_id: 'o' rank { rank: 1 } buildings { pos_x: 1 } space_data: 'd'"},
      {"login_ack", "common { status: 3 } player_info { user_id: 'u' stamina: 5 } is_new: true",
       Old("login_ack"), "common { status: 3 } player_info { user_id: 'u' stamina: 5 } is_new: true"},
      {Old("login_ack"), "common {} player_info { do_up: 4 space {} user_id: 'u' }", "login_ack",
       "common {} player_info { user_id: 'u' }"},
      {"minimall_shop_base",
       "id: 'i' owner_id: 'o' position: 1 shop_type: 2 name: 'n' start: 3 duration: 4 "
       "item_start: 5 item_duration: 6 hr { deposit: 7 }",
       Old("minimall_shop_full_info"),
       "id: 'i' owner_id: 'o' position: 1 shop_type: 2 name: 'n' start: 3 duration: 4"},
      {"get_minimall_shop_ack",
       "common {} shop { id: 'i' item_start: 5 } items { sn: 's' price: 1.5 level: 2 amount: 3 } "
       "my_work { player_id: 'p' }",
       Old("get_minimall_shop_ack"),
       "common {} shop { id: 'i' } items { name: 's' price: 1.5 level: 2 amount: 3 }"},
      {"minimall_user_info",
       "user_id: 'u' required_salary: 2 buildings_bag { name: 'b' } clothes_bag {} rewards { goods {} }",
       Old("minimall_user_info"), "user_id: 'u' required_salary: 2"},
      {"minimall_custom_shops_ack", "shops { id: 'i' name: 'n' is_recruiting: true }",
       Old("minimall_custom_shops_ack"), "shops { id: 'i' name: 'n' }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " { " + c.text + " } as " + c.to);
    auto into = test::Make(c.to, "");
    const auto result = msg::Parse(*into, msg::Serialize(*test::Make(c.from, c.text)));
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(msg::Equals(*into, *test::Make(c.to, c.expected))) << into->ShortDebugString();
  }
}
