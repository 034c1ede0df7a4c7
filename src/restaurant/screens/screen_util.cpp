#include "restaurant/screens/screen_util.h"

#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/world/dy_model_mgr.h"

namespace Tovu::Restaurant {

bool FirstGuideFinished() {
  const GuideDataMGR& guides = GuideDataMGR::Instance();
  return guides.firstData && guides.firstData->finished;
}

FxList PlaceFx(FxType type, const std::shared_ptr<ui::Graph>& placeHolder) {
  if (!placeHolder) return {};
  return DyModelMGR::Instance().AddFx(type, *placeHolder);
}

void PlayThen(const std::shared_ptr<ui::Transition>& transition, std::function<void()> done) {
  if (transition)
    transition->Play(std::move(done));
  else if (done)
    done();
}

}  // namespace Tovu::Restaurant
