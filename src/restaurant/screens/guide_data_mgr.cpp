/*
 * The three operations have empty bodies, so calling them changes no state.
 */
#include "restaurant/screens/guide_data_mgr.h"

namespace Tovu::Restaurant {

void GuideInfos::Update() {}

void GuideDataMGR::Init() {}

void GuideDataMGR::StartFirst() {}

}  // namespace Tovu::Restaurant
