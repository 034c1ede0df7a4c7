#include "restaurant/screens/screen_util.h"

#include "restaurant/core/ui_mgr.h"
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

void SetTextVar(const std::shared_ptr<ui::TextField>& text, std::string_view var, std::string value) {
  if (!text) return;
  text->SetVar(var, std::move(value));
  text->FlushVars();
}

void SelectPage(const std::shared_ptr<ui::Controller>& controller, int page) {
  if (controller) controller->setSelectedIndex(page);
}

std::string ItemURL(std::string_view item) {
  return std::string(ui::Package::kUrlPrefix) + UIMGR::packgeName + "/" + std::string(item);
}

}  // namespace Tovu::Restaurant
