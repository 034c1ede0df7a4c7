#pragma once
// What the core, the economy and the world ask of the tasks and guides (progress/), which
// are built on top of them: the guides' state and the records the save writes. The guide
// and task managers fill their answers when they are created; until then each answer is
// the neutral one written beside it, which is what the game does before the guides are
// built. The table is rebuilt with its defaults for every run of the engine.
#include <functional>

#include "restaurant/core/answers.h"
#include "restaurant/core/progress_records.h"

namespace Tovu::Restaurant {

struct ProgressAnswers {
  // GuideDataMGR: the first guide exists (the scene start builds it). Default: false.
  std::function<bool()> guidesBuilt = [] { return false; };
  // GuideDataMGR: the first guide has ended. Default: false.
  std::function<bool()> firstGuideFinished = [] { return false; };
  // GuideDataMGR::finished: the guides are over; until then the game sends its guide
  // messages. Default: false.
  std::function<bool()> guidesFinished = [] { return false; };
  // GuideDataMGR::GetCurConf: the current step's row; none between steps. Default: none.
  std::function<const GuideConf*()> currentGuideStep = []() -> const GuideConf* { return nullptr; };

  // The save's records, each filling an empty record: GuideDataMGR (every guide other
  // than the first) and TaskDataMGR. Default: no record.
  std::function<void(GuideInfos&)> guideInfos = [](GuideInfos&) {};
  std::function<void(TaskInfos&)> taskInfos = [](TaskInfos&) {};
};

inline ProgressAnswers& AskProgress() { return AnswerTable<ProgressAnswers>(); }

}  // namespace Tovu::Restaurant
