#pragma once
// Helpers for tests of the wallet, the chain and the save file on the minimal chain.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/engine.h"
#include "restaurant/core/local_clock.h"
#include "restaurant/core/save_info.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "table_fixture.h"

namespace hmtest {

namespace R = Tovu::Restaurant;

inline std::filesystem::path SaveFile(const std::filesystem::path& persistent) {
  return persistent / ("brackenfold" + engine::app::Version() + ".json");
}

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The world is built and its first guide has (or has not) ended.
inline void BuildFirstGuide(bool finished) {
  auto& guides = R::GuideDataMGR::Instance();
  guides.firstData = std::make_unique<R::GuideData>();
  guides.firstData->finished = finished;
}

inline R::LocalDateTime Date(int y, int mo, int d, int h, int mi, int s) {
  R::LocalDateTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  return t;
}

inline void FixClock(R::LocalDateTime t) {
  R::LocalClock::SetForTests([t] { return t; });
}

// A whole, valid record of the minimal chain with R1 current.
inline R::SceneSaveInfo ValidRecord() {
  R::SceneSaveInfo s;
  s.version = engine::app::Version();
  s.restarantID = "R1";
  s.firstGuideFinished = true;
  s.data = {"1234.5", 7, 3};
  s.offlineTimer = {2024, 5, 1, 13, 4, 59};
  s.adProfitsTimer = {3600, 0, 1};
  s.machineInfos.infos = {{"M1", 5, 1, R::LockMode::UNLOCKED},
                          {"M2", 1, 1, R::LockMode::TO_UNLOCK},
                          {"M3", 1, 1, R::LockMode::LOCKED}};
  using D = R::DeptType;
  for (D t : {D::DT_ORDER, D::DT_PAY, D::DT_SORTING, D::DT_CASHIER, D::DT_DINING, D::DT_PARKING, D::DT_STAFFS})
    s.deptInfos.infos.push_back({t, t == D::DT_DINING ? 3 : 1, 1});
  s.improveInfos.infos = {{"I_M1", 2}, {"I_STAFF", 0}, {"I_MULTI", 1}, {"I_TIPS", 0}, {"I_VIP", 0}};
  return s;
}

}  // namespace hmtest
