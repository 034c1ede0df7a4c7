#include "restaurant/progress/guide_data_mgr.h"

#include "restaurant/core/ask_progress.h"

namespace Tovu::Restaurant {

GuideDataMGR::GuideDataMGR() {
  ProgressAnswers& p = AskProgress();
  p.guidesBuilt = [] { return Instance().firstData != nullptr; };
  p.firstGuideFinished = [] {
    const GuideDataMGR& g = Instance();
    return g.firstData && g.firstData->finished;
  };
  p.guidesFinished = [] { return Instance().finished; };
  p.currentGuideStep = [] { return Instance().GetCurConf(); };
  p.guideInfos = [](GuideInfos& out) { Instance().FillInfos(out); };
}

void GuideDataMGR::FillInfos(GuideInfos&) const {}

void GuideDataMGR::Init() {}

void GuideDataMGR::StartFirst() {}

}  // namespace Tovu::Restaurant
