#include <gtest/gtest.h>

#include "message_cases.h"
#include "net/messages/messages.h"

class BaseMessages : public test::MessageTest {};

// Property names follow the field names, misspellings included.
static_assert(goods_info::kAmoutFieldNumber == 3);
static_assert(user_item::kAmountFieldNumber == 2);
static_assert(player_info::kIsBindFieldNumber == 5);
static_assert(get_avatar_info_ack::kCommonFieldNumber == 3);

TEST_F(BaseMessages, WriteTheirBytes) {
  test::CheckWrites({
      {"login_ack", "common {}", "0A 00"},
      {"login_ack", "common { status: 3 }", "0A 02 08 03"},
      {"check_name_ack", "name: 'c' existing_names: ['a', 'b'] common {}",
       "0A 00 12 01 61 12 01 62 1A 01 63"},
      {"blank", "helper: false", ""},
      {"blank", "helper: true", "08 01"},
      // The status record is the last field here.
      {"get_avatar_info_ack", "common { status: 1 } avatar { name: 'n' } player_id: 'p'",
       "0A 01 70 12 03 12 01 6E 1A 02 08 01"},
      {"avatar_info", "attributes { attr: 'a' } attributes { value: 'v' } gender: true",
       "18 01 22 03 0A 01 61 22 03 12 01 76"},
      {"player_info", "is_bind: true stamina: 5", "20 05 28 01"},
      {"goods_list", "goods { amout: 2 sn: 's' }", "0A 05 12 01 73 18 02"},
      {"user_item_bag", "items { sn: 's' amount: 1 }", "1A 05 0A 01 73 10 01"},
      {"event_test_notify", "id: 20002 message: 'm'", "08 A2 9C 01 12 01 6D"},
      {"bind_account_req", "user_id: 'u' email: 'e' password: 'p'", "0A 01 75 12 01 65 1A 01 70"},
  });
  test::CheckReads({
      // player_info has no field 3.
      {"player_info", "0A 01 75 1A 02 0A 00 20 05", "user_id: 'u' stamina: 5", ""},
      {"bind_account_ack", "", "", ""},
  });
}

TEST_F(BaseMessages, StandInSchemaOrder) {
  test::CheckPlaces("csbase.proto", 28, {
      {0, "common_ack"}, {5, "blank"}, {12, "player_info"}, {13, "login_req"}, {14, "login_ack"},
      {23, "event_test_notify"}, {27, "user_item"}});
}
