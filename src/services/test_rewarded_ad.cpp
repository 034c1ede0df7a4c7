#include "services/test_rewarded_ad.h"

#include "platform/ui/toolkit.h"

namespace Tovu {

void TestRewardedAd::OnFirstFrame() {
  ui::Package::AddPackage(kPackagePath);
  auto* panel = entity().AddComponent<ui::Panel>();
  panel->packageName = kPackageName;
  panel->componentName = kComponentName;
  panel->renderMode = ui::RenderMode::WorldSpace;
  panel->CreateUI();
}

}  // namespace Tovu
