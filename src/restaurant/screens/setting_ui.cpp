#include "restaurant/screens/setting_ui.h"

#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/test_data_mgr.h"
#include "restaurant/screens/screen_util.h"
#include "services/service_settings.h"

namespace Tovu::Restaurant {

SettingUI::SettingUI() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  if (button_exit) button_exit->onClick().Add([this] { OnBtnExitClick(); });
  if (gm_add) gm_add->onClick().Add([] { TestDataMGR::Instance().AddDollar(); });
  if (gm_clear) gm_clear->onClick().Add([] { TestDataMGR::Instance().Clear(); });
  if (n44) n44->setVisible(Settings::DevToolsEnabled());
  if (trans_in) trans_in->Play();
}

void SettingUI::OnBtnExitClick() {
  if (destroyed()) return;
  if (button_exit) button_exit->onClick().Clear();
  PlayThen(trans_out, [this] { PopUI(); });
}

void SettingUI::PopUI() { UIMGR::Instance().Pop(); }

}  // namespace Tovu::Restaurant
