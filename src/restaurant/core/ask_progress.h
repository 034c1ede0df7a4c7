#pragma once
// What the core, the economy and the world ask of the tasks and guides (progress/), which
// are built on top of them: the guides' state and the records the save writes. Until the
// guides are built the answers are the neutral ones written beside each question, which
// is what the game does before the scene start builds them. Answered by the wiring
// (flow/layer_wiring.cpp).
#include "restaurant/core/answers.h"
#include "restaurant/core/guide_conf.h"
#include "restaurant/core/progress_records.h"

namespace Tovu::Restaurant {

struct ProgressAnswers {
  // GuideDataMGR: the first guide exists (the scene start builds it). Before: false.
  Answer<bool()> guidesBuilt{"AskProgress().guidesBuilt"};
  // GuideDataMGR: the first guide has ended. Before: false.
  Answer<bool()> firstGuideFinished{"AskProgress().firstGuideFinished"};
  // GuideDataMGR::finished: the guides are over; until then the game sends its guide
  // messages. Before: false.
  Answer<bool()> guidesFinished{"AskProgress().guidesFinished"};
  // GuideDataMGR::GetCurConf: the current step's row; none between steps. Before: none.
  Answer<const GuideConf*()> currentGuideStep{"AskProgress().currentGuideStep"};

  // The save's records, each filling an empty record: GuideDataMGR (every guide other
  // than the first) and TaskDataMGR. Before: no record.
  Answer<void(GuideInfos&)> guideInfos{"AskProgress().guideInfos"};
  Answer<void(TaskInfos&)> taskInfos{"AskProgress().taskInfos"};
};

inline ProgressAnswers& AskProgress() { return AnswerTable<ProgressAnswers>(); }

}  // namespace Tovu::Restaurant
