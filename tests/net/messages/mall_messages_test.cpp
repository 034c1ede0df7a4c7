#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include "message_cases.h"
#include "net/messages/messages.h"

namespace msg = Tovu::Messages;
namespace Protobuf = Tovu::Restaurant::Protobuf;

class MallMessages : public test::MessageTest {};

static_assert(minimall_user_task_brief::kFinishedTimesFieldNumber == 3);
static_assert(minimall_get_design_infos_req::kShopTypeFieldNumber == 2);
static_assert(minimall_get_auction_ack::kCommonFieldNumber == 4);

TEST_F(MallMessages, TheSchemaFileDescriptorHasItsSize) {
  google::protobuf::FileDescriptorProto proto;
  CsminimallReflection::Descriptor()->CopyTo(&proto);
  EXPECT_EQ(proto.ByteSizeLong(), 6909u);
  test::CheckPlaces("csminimall.proto", 66, {
      {0, "minimall_user_info"}, {5, "minimall_custom_shops_req"}, {16, "buy_one_item_ack"},
      {17, "minimall_design_info"}, {32, "minimall_receive_rewards_req"},
      {33, "minimall_receive_rewards_ack"}, {34, "minimall_cs_add_deposit_req"},
      {45, "minimall_get_cs_shop_hr_ack"}, {46, "minimall_task_base_info"},
      {65, "minimall_cs_get_salary_ack"}});
  // The two empty requests have no fields at all.
  EXPECT_EQ(test::TypeNamed("minimall_custom_shops_req")->field_count(), 0);
  EXPECT_EQ(test::TypeNamed("minimall_receive_rewards_req")->field_count(), 0);
}

TEST_F(MallMessages, UsersShopsAndItemsWriteTheirBytes) {
  test::CheckWrites({
      {"minimall_custom_shops_req", "", ""},
      {"set_minimall_user_info_req", "required_salary: 1.5", "0D 00 00 C0 3F"},
      {"minimall_cs_hr_base", "deposit: 300", "08 AC 02"},
      {"minimall_cs_hr_base", "is_recruiting: true", "18 01"},
      {"minimall_shop_list_item", "is_recruiting: true", "28 01"},
      {"minimall_shop_base", "hr {}", "52 00"},
      {"minimall_shop_base", "item_duration: 1 name: 'n'", "2A 01 6E 48 01"},
      {"minimall_user_info", "combat_exp: 1099511627776", "18 80 80 80 80 80 20"},
      {"minimall_user_info", "rewards {} clothes_bag {} buildings_bag {}", "3A 00 42 00 4A 00"},
      {"get_minimall_shop_ack", "my_work {} items { sn: 'a' } items { sn: 'b' } shop {}",
       "12 00 1A 03 0A 01 61 1A 03 0A 01 62 22 00"},
      {"buy_one_item_ack", "player_tiny { stamina: 1 } common {}", "0A 00 1A 02 08 01"},
  });
  test::CheckReads({
      {"set_minimall_user_info_req", "15 00 00 C0 3F", "", ""},
      {"minimall_custom_shops_req", "0A 01 61 10 05", "", ""},
      {"minimall_shop_base", "", "", ""},
  });
}

TEST_F(MallMessages, DesignsAuctionsAndRewardsWriteTheirBytes) {
  test::CheckWrites({
      {"minimall_receive_rewards_req", "", ""},
      {"minimall_get_design_infos_ack", "thumbed_slots_index: [1, 2]", "22 02 01 02"},
      {"minimall_get_design_infos_req", "pic_ignored_slot_ids: ['x', ''] shop_type: 't'",
       "12 01 74 1A 01 78 1A 00"},
      {"minimall_upload_design_req", "image: '\\000\\377' image_name: 'i'", "12 02 00 FF 1A 01 69"},
      {"minimall_auction_info", "can_auction: true is_distributed: false start_at: 0", "10 01"},
      {"minimall_get_auction_ack", "common {} top_n {} me {} auction {}", "0A 00 12 00 1A 00 22 00"},
      {"minimall_auction_add_price_ack", "common { status: 2011 }", "22 03 08 DB 0F"},
      {"minimall_bidder_info", "price: 1099511627776", "10 80 80 80 80 80 20"},
      {"minimall_auction_bidder_top_n", "top_n { rank: 1 } top_n { rank: 2 }", "12 02 08 01 12 02 08 02"},
  });
  test::CheckReads({
      {"minimall_receive_rewards_req", "08 01 12 00", "", ""},
      {"minimall_get_design_infos_req", "0A 01 61 12 01 62", "shop_type: 'b'", "12 01 62"},
      {"minimall_get_auction_ack", "0A 00", "auction {}", ""},
  });
}

TEST_F(MallMessages, JobsAndStaffWriteTheirBytes) {
  test::CheckWrites({
      {"minimall_cs_toggle_recruit_req", "shop_id: 's' open_recruit: false", "0A 01 73"},
      {"minimall_cs_add_deposit_req", "deposit: -1", "10 FF FF FF FF FF FF FF FF FF 01"},
      {"minimall_cs_worker_info", "", ""},
      {"minimall_cs_worker_info", "is_payed: true", "38 01"},
      {"minimall_cs_worker_info", "salary: 5 rewards {} hist_task_num: 2", "30 05 40 02 4A 00"},
      {"minimall_cs_apply_job_ack", "application {}", "12 00"},
      {"minimall_cs_jobs_info",
       "employees { player_id: 'e' } applicators { player_id: 'a' } applicators { player_id: 'b' } "
       "hr_base {} shop_id: 's'",
       "0A 01 73 12 00 1A 03 0A 01 61 1A 03 0A 01 62 22 03 0A 01 65"},
  });
  test::CheckReads({
      {"minimall_cs_apply_job_ack", "", "", ""},
      // A jobs record given twice merges: fields replace, hr_base merges, lists append.
      {"minimall_get_cs_shop_hr_ack",
       "1A 09 0A 01 61 12 02 08 01 1A 00 1A 0C 0A 01 62 12 02 10 02 22 03 0A 01 65",
       "jobs { shop_id: 'b' hr_base { deposit: 1 deposit_used: 2 } applicators {} "
       "employees { player_id: 'e' } }",
       ""},
  });
}

TEST_F(MallMessages, TasksAndWorkersWriteTheirBytes) {
  test::CheckWrites({
      {"minimall_user_task_brief", "finished_times: 5", "18 05"},
      {"minimall_task_base_info", "duration: 4294967296", "28 80 80 80 80 10"},
      {"minimall_cs_get_workers_ack", "common {}", "0A 00"},
      {"minimall_task_detail", "joiners { finished_times: 1 } task_info { base {} intel_xp: 3 }",
       "12 04 0A 00 10 03 1A 02 18 01"},
      {"minimall_publish_task_req", "task_name: 't' total_bonus: 9", "08 09 22 01 74"},
  });
  test::CheckReads({
      {"minimall_user_task_brief", "10 07", "", ""},
      {"minimall_cs_get_workers_ack", "", "", ""},
  });

  // Three replies share their fields; only the frame's id tells them apart.
  const std::string body =
      msg::Serialize(*test::Make("minimall_cs_apply_task_ack", "task_detail { shop_id: 's' }"));
  EXPECT_EQ(msg::Serialize(*test::Make("minimall_cs_join_task_ack", "task_detail { shop_id: 's' }")),
            body);
  const std::pair<int, std::string> byId[] = {{240, "minimall_cs_apply_task_ack"},
                                               {242, "minimall_cs_join_task_ack"},
                                               {244, "minimall_get_task_detail_ack"}};
  for (const auto& [id, name] : byId) {
    std::unique_ptr<google::protobuf::Message> m(
        msg::PrototypeFor(static_cast<Protobuf::MESSAGE_TYPE>(id))->New());
    ASSERT_TRUE(msg::Parse(*m, body));
    EXPECT_EQ(m->GetDescriptor()->name(), name);
    EXPECT_TRUE(msg::Equals(*m, *test::Make(name, "task_detail { shop_id: 's' }")));
  }

  // Lists compare in order.
  auto ab = test::Make("minimall_get_tasks_ack", "tasks { shop_id: 'a' } tasks { shop_id: 'b' }");
  auto ba = test::Make("minimall_get_tasks_ack", "tasks { shop_id: 'b' } tasks { shop_id: 'a' }");
  auto ab2 = test::Make("minimall_get_tasks_ack", "tasks { shop_id: 'a' } tasks { shop_id: 'b' }");
  EXPECT_FALSE(msg::Equals(*ab, *ba));
  EXPECT_TRUE(msg::Equals(*ab, *ab2));
  EXPECT_EQ(msg::Hash(*ab), msg::Hash(*ab2));
}
