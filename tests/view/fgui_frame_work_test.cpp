/*
 * Tests how the view framework starts, restarts and clears, and how its three root layers are
 * built, sized and rebuilt. The first suite goes through FGUIFrameWork, which passes its settings
 * to the layers and starts the skin library, view cache and stack; the second drives the layer
 * manager directly. The tests share the singletons ui::Root and Layers::Instance(), so most checks
 * look at the root's children, its size and its count of size handlers. Start, Stack, Cache and
 * the log expectations come from the ViewTest fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/exceptions.h"
#include "platform/engine/layers.h"
#include "view_test_fixture.h"

// Suites are named after the classes.
class FGUIFrameWork : public test::ViewTest {};
// In this file the plain name means this suite, so the tests reach the layer manager itself
// through the alias Layers.
class FGUILayerManager : public test::ViewTest {};

namespace {

using engine::log::Level;
namespace fgui = Tovu::FGUI;
using Layers = fgui::FGUILayerManager;
using LayerType = fgui::FGUILayerManager::ELayerType;

// A view with nothing of its own, enough to be registered, pushed and cached.
struct ScreenView : fgui::BaseViewFGUI {};

// Names in child order, so a comparison checks the order of the layers as well as their presence.
std::vector<std::string> RootChildNames() {
  std::vector<std::string> names;
  for (const auto& c : ui::Root::Instance().children()) names.push_back(c->name());
  return names;
}

// Compares with the root's present size, so it can be called again after each resize.
void ExpectRootSized(const std::shared_ptr<ui::Component>& layer) {
  EXPECT_FLOAT_EQ(layer->width(), ui::Root::Instance().width()) << layer->name();
  EXPECT_FLOAT_EQ(layer->height(), ui::Root::Instance().height()) << layer->name();
}

}  // namespace

TEST_F(FGUIFrameWork, InitializeScalesTheRootBuildsThreeLayersAndStartsTheViewManagers) {
  Start();
  ui::Root& root = ui::Root::Instance();
  EXPECT_EQ(root.designWidth(), 1136) << "the default settings";
  EXPECT_EQ(root.designHeight(), 640);
  EXPECT_EQ(RootChildNames(), (std::vector<std::string>{"Background", "UI", "Overlay"}));
  for (const auto& c : root.children()) {
    EXPECT_EQ(c->displayName(), c->name());
    ExpectRootSized(std::static_pointer_cast<ui::Component>(c));
  }
  EXPECT_EQ(UILayer()->name(), "UI");
  EXPECT_EQ(Cache().UILayer(), UILayer());
  EXPECT_EQ(engine::find::ByName("ManagerRoot")->layer(), engine::layers::NameToLayer("UI"));
  EXPECT_EQ(Layers::Instance()->RenderLayer(), engine::layers::kUI);

  // The settings given to it are the settings in force.
  ExpectWarning("ViewCacheManager initialised again; its caches are kept");
  WriteResource("UIConfig/Portrait", R"({"$type": "UIFrameworkConfig", "DesignResolutionX": 720,
    "DesignResolutionY": 1280, "UIScreenMatchMode": 2})");
  // A second Initialize applies the new resolution and match mode to the root and to the layer
  // manager, but builds no second set of layers.
  fgui::FGUIFrameWork::Initialize("UIConfig/Portrait");
  EXPECT_EQ(root.designWidth(), 720);
  EXPECT_EQ(root.matchMode(), ui::ScreenMatchMode::MatchHeight);
  EXPECT_EQ(Layers::Instance()->DesignResolutionY(), 1280);
  EXPECT_EQ(root.numChildren(), 3) << "the layers are built once";
}

// Contrasts the two ways to begin again: a second start keeps views, skins and layers, while Clear
// drops views and skins and keeps only the layers.
TEST_F(FGUIFrameWork, ASecondStartKeepsTheCachedViewsAndClearDestroysThemAll) {
  Start();
  Register<ScreenView>("Screen");
  auto view = Stack().Push<ScreenView>();
  ASSERT_TRUE(view);
  Start();
  ExpectWarning("ViewCacheManager initialised again; its caches are kept");
  ExpectWarning("_isInitialized is true warning");
  EXPECT_EQ(Cache().Count(), 1u) << "views made before stay known";
  // Pushing the same class again must give the cached object, not a new one.
  EXPECT_EQ(Stack().Push<ScreenView>(), view) << "and single";

  fgui::FGUIFrameWork::Clear();
  EXPECT_EQ(Stack().StackCount(), 0);
  EXPECT_EQ(Cache().Count(), 0u);
  EXPECT_TRUE(Cache().Skin2Views().empty());
  EXPECT_TRUE(view->IsDisposed());
  EXPECT_TRUE(ComponentOf(view)->isDisposed());
  EXPECT_FALSE(fgui::ViewSkinLibrary::Instance()->GetViewSkin<ScreenView>())
      << "the skins are forgotten";
  EXPECT_EQ(RootChildNames(), (std::vector<std::string>{"Background", "UI", "Overlay"}))
      << "the layers stay";
  ExpectError("has no view skin");
  // With the skin gone a push cannot make the view: it logs an error and returns null.
  EXPECT_FALSE(Stack().Push<ScreenView>());
}

TEST_F(FGUILayerManager, TheLayersFollowTheRootsSizeAndASecondInitializeAddsNone) {
  auto* layers = Layers::Instance();
  layers->Initialize(1136, 640, 0);
  ui::Root& root = ui::Root::Instance();
  // The width ratio is 1136 / 1136 = 1 and the height ratio 1280 / 640 = 2. A root height of 1280
  // below shows that mode 0 took the smaller one and left the scale at 1.
  root.SetScreenSize(1136, 1280);
  for (int i = 0; i < Layers::kLayerCount; ++i)
    ExpectRootSized(layers->GetLayer(static_cast<LayerType>(i)));
  EXPECT_FLOAT_EQ(root.height(), 1280);

  layers->Initialize(800, 600, 1);
  EXPECT_EQ(layers->DesignResolutionX(), 800);
  EXPECT_EQ(layers->DesignResolutionY(), 600);
  EXPECT_EQ(root.matchMode(), ui::ScreenMatchMode::MatchWidth);
  // Matching the width alone gives 1136 / 800 = 1.42, whatever the height.
  EXPECT_FLOAT_EQ(root.contentScaleFactor(), 1136.0f / 800.0f);
  EXPECT_EQ(root.numChildren(), 3);
  ExpectRootSized(layers->GetLayer(LayerType::Overlay));
  // One size handler for each layer; a second Initialize that subscribed again would make it six.
  EXPECT_EQ(root.onSizeChanged().Count(), 3u);
}

TEST_F(FGUILayerManager, GetLayerBeforeTheLayersExistOrOutOfRangeThrows) {
  auto* layers = Layers::Instance();
  // No layer is built yet, so even a valid layer type is out of range.
  EXPECT_THROW(layers->GetUILayer(), Tovu::ArgumentOutOfRange);
  layers->InitLayers();
  EXPECT_EQ(layers->GetLayer(LayerType::Background)->name(), "Background");
  // Three layers take the indices 0 to 2, so 3 and -1 are the nearest values outside on either
  // side.
  EXPECT_THROW(layers->GetLayer(static_cast<LayerType>(3)), Tovu::ArgumentOutOfRange);
  EXPECT_THROW(layers->GetLayer(static_cast<LayerType>(-1)), Tovu::ArgumentOutOfRange);
}

TEST_F(FGUILayerManager, LayersThatAClearOfTheRootTookAreBuiltAgain) {
  auto* layers = Layers::Instance();
  layers->InitLayers();
  ui::Root& root = ui::Root::Instance();
  auto oldUI = layers->GetUILayer();
  auto screen = std::make_shared<ui::Component>();
  root.AddChild(screen);
  // Disposes the layers along with the screen while the manager still holds its pointers to them,
  // so it has to notice that they are dead.
  root.RemoveChildren(0, -1, true);  // what the screen stack's Clear does
  ASSERT_TRUE(oldUI->isDisposed());
  root.AddChild(screen = std::make_shared<ui::Component>());

  // Asking for one layer is enough to rebuild the whole set.
  auto ui = layers->GetUILayer();
  EXPECT_NE(ui, oldUI);
  EXPECT_FALSE(ui->isDisposed());
  EXPECT_EQ(RootChildNames(), (std::vector<std::string>{"", "Background", "UI", "Overlay"}))
      << "appended in order";
  EXPECT_EQ(root.onSizeChanged().Count(), 3u) << "the dead layers' handlers are gone";
  // Shows that the new layers have size handlers that work, not just the right number of them.
  root.SetScreenSize(600, 1400);
  ExpectRootSized(ui);

  // A layer only taken off the root goes back with what it holds.
  auto background = layers->GetLayer(LayerType::Background);
  auto held = std::make_shared<ui::Component>();
  background->AddChild(held);
  // Taken off but not disposed, so InitLayers must put the same object back rather than make a new
  // one.
  background->RemoveFromParent();
  layers->InitLayers();
  EXPECT_EQ(layers->GetLayer(LayerType::Background), background);
  EXPECT_EQ(background->parent(), &root);
  EXPECT_EQ(held->parent(), background.get());
  EXPECT_EQ(root.onSizeChanged().Count(), 3u);
}
