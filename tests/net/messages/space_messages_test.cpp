#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include "message_cases.h"
#include "net/messages/messages.h"

class SpaceMessages : public test::MessageTest {};

TEST_F(SpaceMessages, TheSchemaFileDescriptorHasItsSize) {
  google::protobuf::FileDescriptorProto proto;
  CsspaceReflection::Descriptor()->CopyTo(&proto);
  EXPECT_EQ(proto.ByteSizeLong(), 1376u);
  test::CheckPlaces("csspace.proto", 16, {
      {0, "building_info"}, {2, "space_info"}, {3, "get_rank_list_req"}, {6, "get_space_req"},
      {15, "thumb_down_ack"}});
}

TEST_F(SpaceMessages, WriteAndReadTheirBytes) {
  test::CheckWrites({
      {"building_info", "pos_x: 1", "1D 00 00 80 3F"},
      {"building_info", "angle_z: -1 building_id: 'b'", "0A 01 62 45 00 00 80 BF"},
      {"space_info", "do_up: -1", "30 FF FF FF FF FF FF FF FF FF 01"},
      {"space_info", "space_data: 'd' buildings {}", "22 00 2A 01 64"},
      {"set_buildings_ack", "common {}", "0A 00"},
      {"set_buildings_req", "buildings {} buildings { type: 't' }", "0A 00 0A 03 12 01 74"},
      {"del_buildings_req", "building_ids: ['a', '']", "0A 01 61 0A 00"},
      {"rank_info", "thumb_up: 1099511627776 rank: 1", "08 80 80 80 80 80 20 18 01"},
      // space_id and owner_id swap numbers between these two.
      {"get_space_req", "space_id: 's' owner_id: 'o'", "0A 01 73 12 01 6F"},
      {"get_rank_list_req", "space_id: 's' owner_id: 'o'", "0A 01 6F 12 01 73"},
      {"get_rank_list_ack", "rank_list { owner_name: 'n' thumb_down: 2 }", "12 05 1A 01 6E 28 02"},
  });
  test::CheckReads({
      {"set_buildings_ack", "", "", ""},
      // A record given twice merges; a list given twice grows.
      {"space_info", "1A 02 08 01 1A 02 10 02", "rank { thumb_up: 1 thumb_down: 2 }", ""},
      {"space_info", "22 03 0A 01 61 22 00", "buildings { building_id: 'a' } buildings {}", ""},
      {"building_info", "48 01 0A 01 62", "building_id: 'b'", "0A 01 62"},
  });
}
