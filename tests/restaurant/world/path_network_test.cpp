/*
 * Checks the path networks from file to use: PathConfMGR loads the JSON files in GameData into
 * PathsConf records, PathDBMGR picks the record of the current scene, and VicUtils turns the start
 * of a path into a position and a facing. The other direction is covered too, with an editing
 * scene of PathMGR entities exported to such a file. The registry loads when it is first reached,
 * so a test has to write or remove its network files before the first Instance call.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/registry.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/path_db_mgr.h"
#include "restaurant/world/path_tool.h"
#include "world_test.h"

namespace {

using namespace worldtest;
using engine::log::Level;
class PathConfMGR : public WorldTest {};
class PathDBMGR : public WorldTest {};
class VicUtils : public WorldTest {};

TEST_F(PathConfMGR, LoadsTheThreeNetworksInOrderAndLeavesOutAMissingOne) {
  // Different stall counts, 3 and 5, show which file each record came from.
  WriteNetwork(SmallNetwork(3), "Path_Min");
  WriteNetwork(SmallNetwork(5), "Path_Max");
  RemoveNetwork("Path_Mid");
  auto& reg = R::PathConfMGR::Instance();
  ASSERT_EQ(reg.pathInfoMap.size(), 2u);
  EXPECT_EQ(reg.Find("Path_Min")->parkStalls.size(), 3u);
  EXPECT_EQ(reg.Find("Path_Max")->parkStalls.size(), 5u);
  EXPECT_EQ(reg.Find("Path_Mid"), nullptr);
  const std::string mid = (dataPath() / "GameData" / "Path_Mid.json").string();
  EXPECT_TRUE(Logged(Level::Error, "sceninfo file not exit: " + mid));
  std::vector<std::string> order;
  // The prefix "node path:" is 10 characters long, so substr(10) leaves the bare file path.
  // Searching backwards from position 0 makes it a test for the start of the line.
  for (const auto& l : LogLines())
    if (l.text.rfind("node path:", 0) == 0) order.push_back(l.text.substr(10));
  // The missing network is still announced in its turn, between the other two, before its error is
  // logged.
  EXPECT_EQ(order, (std::vector<std::string>{(dataPath() / "GameData" / "Path_Min.json").string(), mid,
                                             (dataPath() / "GameData" / "Path_Max.json").string()}));
}

TEST_F(PathConfMGR, BrokenFilesAreLoggedAndLeftOut) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // An empty file counts as missing, while cut-off text is broken. So is the array: it is valid
  // JSON, but a network has to be an object.
  const Case cases[] = {
      {"Path_Min", "", "sceninfo file not exit: "},
      {"Path_Mid", "{\"drivePath\": {\"nodeList\": [", "sceninfo file broken: "},
      {"Path_Max", "[1, 2, 3]", "sceninfo file broken: "},
  };
  for (const auto& c : cases) {
    WriteNetworkText(c.text, c.name);
    ExpectError(c.error);
  }
  // The registry is first reached here, after the loop has written all three files, so one load
  // meets every case.
  EXPECT_TRUE(R::PathConfMGR::Instance().pathInfoMap.empty());
  EXPECT_EQ(CountLogged(Level::Error, "sceninfo file broken: "), 2u);
}

TEST_F(PathConfMGR, ReadsOddValuesAsTheNewRecordWould) {
  // A byte-order mark, wrong types, unknown keys and members, types out of range and a
  // coordinate beyond the float range.
  WriteNetworkText(
      "\xEF\xBB\xBF{\"CashierQueueNum\": \"5\", \"SortingQueueNum\": 2, \"unknown\": 1, \"parkStalls\": {},"
      " \"seats\": [{\"nodeList\": [{\"name\": \"s\", \"pos\": {\"x\": 1e39, \"y\": \"2\", \"z\": 3},"
      " \"nodeType\": 99, \"reverse\": 1}, {\"nodeType\": -1}, {\"nodeType\": 5, \"reverse\": true}, 7]}],"
      " \"cashiers\": 4, \"busPath\": {\"nodeList\": {}}}");
  const R::PathsConf* c = R::PathConfMGR::Instance().Find("Path_Min");
  ASSERT_NE(c, nullptr);
  // The text "5" is not converted to a number; the field keeps its default of 3, just like
  // DinningQueueNum, which the file leaves out.
  EXPECT_EQ(c->CashierQueueNum, 3);
  // A good value next to bad ones is still read; one wrong field does not spoil the record.
  EXPECT_EQ(c->SortingQueueNum, 2);
  EXPECT_EQ(c->DinningQueueNum, 3);
  // An object or a number where a list is expected gives an empty list.
  EXPECT_TRUE(c->parkStalls.empty());
  EXPECT_TRUE(c->cashiers.empty());
  EXPECT_TRUE(c->busPath.nodeList.empty());
  ASSERT_EQ(c->seats.size(), 1u);
  const auto& nodes = c->seats[0].nodeList;
  // The bare 7 in the list becomes a default node and is not skipped, so later nodes would keep
  // their positions.
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0].name, "s");
  // 1e39 is above the largest float, about 3.4e38, and "2" is text; both become 0, while z is
  // kept.
  EXPECT_EQ(nodes[0].pos, engine::Vector3(0, 0, 3));
  // 99 and, in the next node, -1 lie outside the node types and fall back to NONE.
  EXPECT_EQ(nodes[0].nodeType, NodeType::NONE);
  // The number 1 does not count as true; only a JSON boolean sets reverse.
  EXPECT_FALSE(nodes[0].reverse);
  EXPECT_EQ(nodes[1].nodeType, NodeType::NONE);
  EXPECT_EQ(nodes[2].nodeType, NodeType::SEATED);
  EXPECT_TRUE(nodes[2].reverse);
  EXPECT_EQ(nodes[3].pos, engine::Vector3());
}

TEST_F(PathConfMGR, WritesAndReadsBackInFieldOrder) {
  R::PathsConf c = SmallNetwork(2, 2, 1);
  c.CashierQueueNum = 4;
  c.beforeDinning.nodeList[0].reverse = true;
  c.beforeDinning.nodeList[0].name = "q0";
  const std::string text = c.ToJson().dump();
  const R::PathsConf back = R::PathsConf::FromJson(engine::json::Parse(text));
  // Comparing the two texts covers every written field at once, without comparing the records
  // member by member.
  EXPECT_EQ(back.ToJson().dump(), text);
  EXPECT_EQ(back.CashierQueueNum, 4);
  EXPECT_TRUE(back.beforeDinning.nodeList[0].reverse);
  const char* order[] = {"CashierQueueNum",
                         "SortingQueueNum",
                         "DinningQueueNum",
                         "drivePath",
                         "parkEnterPath",
                         "parkExitPath",
                         "parkStalls",
                         "underGroundParking",
                         "customerLeaveUGPark",
                         "customerBackUGPark",
                         "beforeCashier",
                         "beforeSorting",
                         "Sorting",
                         "beforeDinning",
                         "afterDinning",
                         "customerExit",
                         "seats",
                         "cashiers",
                         "BusCustomerPaths",
                         "busPath"};
  size_t at = 0;
  for (const char* key : order) {
    // The quotes and the colon are part of the search: without the opening quote, Sorting would
    // already match inside beforeSorting.
    const size_t found = text.find(std::string("\"") + key + "\":");
    ASSERT_NE(found, std::string::npos) << key;
    // The added 1 lets the first key pass wherever it stands, as at begins at 0; each later key
    // has to follow the one before it.
    EXPECT_GT(found + 1, at) << key;
    at = found;
  }
  EXPECT_LT(text.find("\"stallPath\""), text.find("\"customerLeavePath\""));
  EXPECT_LT(text.find("\"name\""), text.find("\"pos\""));
  EXPECT_LT(text.find("\"nodeType\""), text.find("\"reverse\""));
}

// An editing scene: PathMGR with a drive path of two nodes and one stall.
engine::Json EditingScene(const std::string& pathName) {
  // Builds one node entity; x and z are relative to the parent, and the type is given as its
  // number in the file format.
  auto node = [](const char* name, float x, float z, int type) {
    return engine::Json{
        {"name", name}, {"position", {x, 0, z}}, {"components", {{{"type", "Node"}, {"nodeType", type}}}}};
  };
  // PathMGR stands at x 10, so that local and world positions of the nodes differ. The stall has
  // no child for the leaving path, and SortingQueueNum is left unset; the export has to cope with
  // both.
  return engine::Json::array(
      {{{"name", "PathMGR"},
        {"position", {10, 0, 0}},
        {"components", {{{"type", "PathMGR"}, {"pathName", pathName}, {"DinningQueueNum", 5}}}},
        {"children",
         {{{"name", "DrivePath"},
           {"components", {{{"type", "BasePath"}}}},
           {"children", {node("d0", 0, 0, 0), node("d1", 0, 5, 14)}}},
          {{"name", "ParkStalls"},
           {"children",
            {{{"name", "stall0"},
              {"components", {{{"type", "Stall"}}}},
              {"children",
               {{{"name", "nodeList"}, {"children", {node("p", 1, 1, 3)}}},
                {{"name", "customerBack"}, {"children", {node("b", 2, 2, 6)}}}}}}}}},
          {{"name", "seats"},
           {"children",
            {{{"name", "seat0"}, {"components", {{{"type", "BasePath"}}}}, {"children", {node("s", 3, 3, 5)}}}}}}}}}});
}

TEST_F(PathConfMGR, ExportsTheEditingSceneAsIndentedJson) {
  // The scene names its components by type text, so the types must be registered before the
  // entities are built.
  R::RegisterPathToolComponents();
  engine::BuildEntities(EditingScene("Path_Edit"), nullptr, engine::scenes::ActiveScene());
  R::PathConfMGR::Instance().SaveSceneInfo();
  EXPECT_TRUE(Logged(Level::Info, "Save"));
  std::ifstream in(dataPath() / "GameData" / "Path_Edit.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A line break and four spaces before the key show the indented form; 3 is the default, as the
  // scene sets no value.
  EXPECT_NE(text.find("\n    \"SortingQueueNum\": 3"), std::string::npos);
  const R::PathsConf c = R::PathsConf::FromJson(engine::json::Parse(text));
  EXPECT_EQ(c.DinningQueueNum, 5);
  ASSERT_EQ(c.drivePath.nodeList.size(), 2u);
  EXPECT_EQ(c.drivePath.nodeList[1].name, "d1");
  // Local x 0 plus the manager's 10 gives 10; y and z are unchanged.
  EXPECT_EQ(c.drivePath.nodeList[1].pos, engine::Vector3(10, 0, 5));  // the world position
  EXPECT_EQ(c.drivePath.nodeList[1].nodeType, NodeType::ORDER);
  ASSERT_EQ(c.parkStalls.size(), 1u);
  EXPECT_EQ(c.parkStalls[0].stallPath[0].nodeType, NodeType::PARKED);
  // The child for this path is absent from the scene, which gives an empty path and no error.
  EXPECT_TRUE(c.parkStalls[0].customerLeavePath.empty());
  EXPECT_EQ(c.parkStalls[0].customerBackPath[0].nodeType, NodeType::BACK_PACK);
  ASSERT_EQ(c.seats.size(), 1u);
  EXPECT_EQ(c.seats[0].nodeList[0].nodeType, NodeType::SEATED);
}

TEST_F(PathConfMGR, ExportWritesNothingWithoutAPathManagerOrWithAnUnsafeName) {
  ExpectError("find failed: PathMGR");
  R::PathConfMGR::Instance().SaveSceneInfo();
  R::RegisterPathToolComponents();
  // The name would lead out of GameData into the folder above it, which is where the check below
  // looks for a stray file.
  engine::BuildEntities(EditingScene("../escaped"), nullptr, engine::scenes::ActiveScene());
  ExpectError("Save refused, bad path name: ../escaped");
  R::PathConfMGR::Instance().SaveSceneInfo();
  EXPECT_FALSE(Logged(Level::Info, "Save"));
  EXPECT_FALSE(std::filesystem::exists(dataPath() / "escaped.json"));
  R::PathsConf untouched;
  // Any value other than the default 3 will do, to tell an untouched field from one that was set
  // back.
  untouched.CashierQueueNum = 9;
  // Destroyed at once and not at the end of the frame, so that the search in Init finds no
  // manager.
  engine::DestroyNow(engine::find::ByName("PathMGR"));
  untouched.Init();
  EXPECT_EQ(untouched.CashierQueueNum, 9);
  // One from the first export and one from Init; the refused export did find its manager and adds
  // none.
  EXPECT_EQ(CountLogged(Level::Error, "find failed: PathMGR"), 2u);
}

TEST_F(PathDBMGR, GivesTheNetworkOfTheCurrentScene) {
  WriteNetwork(SmallNetwork(3), "Path_Min");
  WriteNetwork(SmallNetwork(5), "Path_Mid");
  // The minimal chain's first restaurant plays scene "Min", whose network is Path_Min.
  EXPECT_EQ(&R::PathDBMGR::Instance().GetPathsConf(), R::PathConfMGR::Instance().Find("Path_Min"));
}

TEST_F(PathDBMGR, AMissingNetworkGivesOneEmptyNetworkAndOneError) {
  RemoveNetwork("Path_Min");
  ExpectError("GetPathsConf: no path network \"Path_Min\" for scene Min");
  const R::PathsConf& a = R::PathDBMGR::Instance().GetPathsConf();
  const R::PathsConf& b = R::PathDBMGR::Instance().GetPathsConf();
  // Both calls return the same fallback record, so a caller may keep the reference.
  EXPECT_EQ(&a, &b);
  EXPECT_TRUE(a.parkStalls.empty());
  EXPECT_TRUE(a.drivePath.nodeList.empty());
  // The fallback still carries the default queue sizes, although its paths are empty.
  EXPECT_EQ(a.CashierQueueNum, 3);
  // Asked twice, logged once: a lookup repeated every frame does not flood the log.
  EXPECT_EQ(CountLogged(Level::Error, "GetPathsConf"), 1u);
}

TEST_F(VicUtils, SpawnPoseFromTheFirstTwoNodes) {
  // Starting values that differ from the expected ones, so a result that was not written would
  // show.
  engine::Vector3 pos(9, 9, 9);
  engine::Quaternion rot = engine::Quaternion::Euler(0, 45, 0);
  // The third node lies in another direction and must have no effect on the facing.
  ASSERT_TRUE(R::VicUtils::GetDirFromPath(P({N(1, 0, NodeType::NONE, true), N(1, 5), N(7, 7)}), pos, rot));
  EXPECT_EQ(pos, engine::Vector3(1, 0, 0));
  EXPECT_EQ(rot, engine::Quaternion::Identity());  // facing +z; node 0's reverse is ignored

  ASSERT_TRUE(R::VicUtils::GetDirFromPath(P({N(0, 0), N(-3, 0)}), pos, rot));
  EXPECT_EQ(rot * engine::Vector3::Forward(), engine::Vector3(-1, 0, 0));

  ASSERT_TRUE(R::VicUtils::GetDirFromPath(P({N(2, 2), N(2, 2)}), pos, rot));
  EXPECT_EQ(rot, engine::Quaternion::Identity());  // coincident nodes: no direction, no NaN

  // The nodes are 6e38 apart, more than a float can hold; a plain float subtraction would give
  // infinity and no usable direction.
  ASSERT_TRUE(R::VicUtils::GetDirFromPath(P({N(-3e38f, 0), N(3e38f, 0)}), pos, rot));
  EXPECT_EQ(rot * engine::Vector3::Forward(), engine::Vector3(1, 0, 0));  // no overflow at the float range's ends

  ExpectError("GetDirFromPath(): path list count<2");
  // Set to a known value to show that a failed call leaves the caller's position as it was.
  pos = engine::Vector3(4, 4, 4);
  EXPECT_FALSE(R::VicUtils::GetDirFromPath(P({N(1, 1)}), pos, rot));
  EXPECT_FALSE(R::VicUtils::GetDirFromPath(R::PathConf{}, pos, rot));
  EXPECT_EQ(pos, engine::Vector3(4, 4, 4));
  // One error for the single node and one for the empty path.
  EXPECT_EQ(CountLogged(Level::Error, "GetDirFromPath(): path list count<2"), 2u);
}

}  // namespace
