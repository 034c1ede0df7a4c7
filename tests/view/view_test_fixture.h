#pragma once
// View framework tests: the toolkit fixture with a package "V" of its own, the skins of
// its components and the framework's start-up.
#include <memory>
#include <string>
#include <vector>

#include "view/fgui_frame_work.h"
#include "view/fgui_layer_manager.h"
#include "view/view.h"
#include "view/view_manager.h"
#include "view/view_skin.h"
#include "platform/ui_test_fixture.h"

namespace test {

namespace fgui = Tovu::FGUI;

// "Screen" (a title, a "counter" panel with a number, a button), "Panel" and "Dialog".
inline constexpr const char* kViewPackage = R"({"$type": "UIPackage", "name": "V", "components": {
  "Screen": {"size": [400, 300], "children": [
    {"name": "title", "type": "text", "text": "T"},
    {"name": "counter", "type": "component", "size": [100, 50],
     "children": [{"name": "num", "type": "text"}]},
    {"name": "btn", "type": "button"}]},
  "Panel": {"size": [200, 100], "children": [{"name": "title", "type": "text"}]},
  "Dialog": {"size": [300, 200], "children": [{"name": "title", "type": "text"}]}}})";

// A view that writes what happens to it into a shared log ("<name> shown", ...).
class LoggingView : public fgui::BaseViewFGUI {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  std::string tag = "view";

 protected:
  void OnInitialized() override { Log().push_back(tag + " initialized"); }
  void OnShown() override { Log().push_back(tag + " shown"); }
  void OnHide() override { Log().push_back(tag + " hidden"); }
  void OnEnable() override { Log().push_back(tag + " enabled"); }
  void OnDisable() override { Log().push_back(tag + " disabled"); }
};

class ViewTest : public UIToolkitTest {
 protected:
  void SetUp() override {
    UIToolkitTest::SetUp();
    WriteResource("FGUI/V", kViewPackage);
    LoggingView::Log().clear();
  }

  static std::shared_ptr<fgui::ViewSkinFGUI> Skin(const std::string& component) {
    return std::make_shared<fgui::ViewSkinFGUI>("FGUI/V", "V", component);
  }
  // Registers the skin of `component` for the view type T.
  template <class T>
  static std::shared_ptr<fgui::ViewSkinFGUI> Register(const std::string& component) {
    return fgui::ViewSkinLibrary::Instance()->RegistViewSkin<T>(Skin(component));
  }
  static void Start() { fgui::FGUIFrameWork::Initialize(); }

  static fgui::ViewManager& Stack() { return *fgui::ViewManager::Instance(); }
  static fgui::ViewCacheManager& Cache() { return *fgui::ViewCacheManager::Instance(); }
  static fgui::WindowManager& Windows() { return *fgui::WindowManager::Instance(); }
  static std::shared_ptr<ui::Component> UILayer() {
    return fgui::FGUILayerManager::Instance()->GetUILayer();
  }

  // The view's component (its display object).
  static std::shared_ptr<ui::Component> ComponentOf(
      const std::shared_ptr<fgui::BaseViewFGUI>& view) {
    return view ? view->DisplayViewSp() : nullptr;
  }
};

}  // namespace test
