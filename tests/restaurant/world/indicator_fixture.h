#pragma once
// World indicators on the game's UI package and the minimal chain's scene "Min": two
// cashier points and two packing points per InSceneUIData row.
#include "platform/ui/toolkit.h"
#include "presentation_fixture.h"
#include "restaurant/world/dy_ui_mgr.h"

namespace hmtest {

class IndicatorTest : public PresentationTest {
 protected:
  // Main camera, the UI package and a logic object with the indicator manager.
  Tovu::Restaurant::DyUIMGR* Start() {
    // No coin effect is loaded and no tips screen linked here; the panels say so.
    AllowWarning("DyUIMGR: no coin effect (FT_EARN_MONEY); pop-ups show without it");
    AllowWarning("DyUIMGR: no tips behaviour for UI_InScene_Tips");
    MakeMainCamera();
    ui::Package::AddPackage("FGUI/Hollowmere");
    engine::Entity* logic = engine::Entity::Create("LogicNew");
    engine::scenes::KeepAcrossLoads(logic);
    mgr = logic->AddComponent<Tovu::Restaurant::DyUIMGR>();
    return mgr;
  }
  static std::shared_ptr<ui::Component> ViewOf(engine::Entity& panel) {
    auto* p = panel.GetComponent<ui::Panel>();
    return p ? p->ui() : nullptr;
  }
  static int Page(engine::Entity& panel, const char* controller = "c1") {
    auto v = ViewOf(panel);
    auto c = v ? v->GetController(controller) : nullptr;
    return c ? c->selectedIndex() : -1;
  }
  static std::string Text(engine::Entity& panel, const char* child) {
    auto v = ViewOf(panel);
    auto t = v ? v->GetChild<ui::TextField>(child) : nullptr;
    return t ? t->text() : "<none>";
  }
  Tovu::Restaurant::DyUIMGR* mgr = nullptr;
};

}  // namespace hmtest
