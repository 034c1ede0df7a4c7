#pragma once
// The guide manager as the save file, the world and the scene start see it. The guides
// themselves are not built yet: there is no first guide until something sets
// `firstData`, and the save's list of other guides is empty.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "restaurant/core/game_enums.h"
#include "restaurant/core/lazy_singleton.h"

namespace Tovu::Restaurant {

enum class GuideType : int32_t { FIRST = 0, TIPS = 1, UNLOCK_MACHINE = 2, UNLOCK_RESTARANT = 3, NEW_RESTARANT = 4 };

template <>
struct EnumNames<GuideType> {
  static constexpr std::array<std::pair<std::string_view, GuideType>, 5> kEntries{
      {{"FIRST", GuideType::FIRST},
       {"TIPS", GuideType::TIPS},
       {"UNLOCK_MACHINE", GuideType::UNLOCK_MACHINE},
       {"UNLOCK_RESTARANT", GuideType::UNLOCK_RESTARANT},
       {"NEW_RESTARANT", GuideType::NEW_RESTARANT}}};
};

// One guide: its kind and whether it has ended.
struct GuideData {
  GuideType type = GuideType::FIRST;
  bool finished = false;
};

// One step of a guide, as the tap input reads it.
struct GuideConf {
  std::string enableToggle;  // the one scene object that may be tapped during the step
};

struct GuideInfo {
  GuideType type = GuideType::FIRST;
  bool finished = false;
};

struct GuideInfos {
  std::vector<GuideInfo> infos;
  // Appends one record per guide other than the first, in guide-type order.
  void Update();
};

class GuideDataMGR {
 public:
  static GuideDataMGR& Instance() { return LazySingleton<GuideDataMGR>::Instance(); }

  // The first guide (type FIRST); absent until Init has built it.
  std::unique_ptr<GuideData> firstData;
  // Set by no operation; the world sends its guide messages while it is false.
  bool finished = false;

  // Builds the guides from the table and the save; called once by the scene start.
  void Init();
  // Makes the first guide current and runs its first step.
  void StartFirst();
  // The current guide's row at its current step; none while no guide step runs.
  const GuideConf* GetCurConf() const { return curConf ? &*curConf : nullptr; }
  // The current step's row; set by whoever runs a guide step.
  std::optional<GuideConf> curConf;

 private:
  friend class LazySingleton<GuideDataMGR>;
  GuideDataMGR() = default;
};

}  // namespace Tovu::Restaurant
