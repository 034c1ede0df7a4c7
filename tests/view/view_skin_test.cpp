#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/ui_framework_config.h"
#include "view_test_fixture.h"

// Suites are named after the classes.
class ViewSkin : public test::ViewTest {};
class ViewSkinLibrary : public test::ViewTest {};

namespace {

using engine::log::Level;
namespace fgui = Tovu::FGUI;
using Config = Tovu::UIFrameworkConfig;

struct PanelItem : ui::Component {};
struct OtherView : fgui::BaseViewFGUI {};
struct SomeView : fgui::BaseViewFGUI {};

std::vector<std::string> PackageNames() {
  std::vector<std::string> names;
  for (const auto& p : ui::Package::Packages()) names.push_back(p->name());
  return names;
}

}  // namespace

TEST_F(ViewSkin, TheURLAndTheFullNameComeFromTheThreeTextsAndAreKept) {
  fgui::ViewSkinFGUI skin("FGUI/Hollowmere", "Hollowmere", "UI_FullScreen_ResBar");
  EXPECT_EQ(skin.GetComponentURL(), "ui://Hollowmere/UI_FullScreen_ResBar");
  EXPECT_EQ(skin.GetUniqueFullName(), "FGUI/Hollowmere|Hollowmere|UI_FullScreen_ResBar");
  EXPECT_EQ(skin.UIDString(), skin.GetUniqueFullName());
  skin.ComponentName = "Other";
  EXPECT_EQ(skin.GetComponentURL(), "ui://Hollowmere/UI_FullScreen_ResBar")
      << "cached on first use";
  EXPECT_EQ(skin.GetUniqueFullName(), "FGUI/Hollowmere|Hollowmere|UI_FullScreen_ResBar");
  EXPECT_EQ(fgui::ViewSkinFGUI::GetItemURL("P", "C"), "ui://P/C");
  EXPECT_EQ(fgui::ViewSkinFGUI::GetDefPackName(), "Thistlebrook")
      << "the constant, not the settings' name";
}

TEST_F(ViewSkin, DefaultsComeFromTheSettingsAndMissingOnesAreLogged) {
  fgui::ViewSkinFGUI byDefault("Screen");
  EXPECT_EQ(byDefault.PackagePath, "FGUI/_Example");
  EXPECT_EQ(byDefault.PackageName, "_Example");
  EXPECT_EQ(fgui::ViewSkinFGUI::GetDefPackPath(), "FGUI/_Example");

  // A folder without its "/" gets one, written back into the settings.
  Config::Instance()->UIPackage_FolderPath = "UIPackages";
  EXPECT_EQ(fgui::ViewSkinFGUI::CombineDefPackageFolderPath("V"), "UIPackages/V");
  EXPECT_EQ(Config::Instance()->UIPackage_FolderPath, "UIPackages/");
  EXPECT_EQ(fgui::ViewSkinFGUI::CombineDefPackageFolderPath("W"), "UIPackages/W");
  EXPECT_EQ(Config::Instance()->UIPackage_FolderPath, "UIPackages/");
  EXPECT_EQ(fgui::ViewSkinFGUI::CreateWithDefPackageFolder("V", "V", "Panel")->PackagePath,
            "UIPackages/V");

  WriteResource("UIConfig/Empty", R"({"$type": "UIFrameworkConfig", "UIPackage_FolderPath": "",
    "UIPackage_DefaultPackagePath": "", "UIPackage_DefaultPackageName": ""})");
  Config::Initialize("UIConfig/Empty");
  ExpectError("UIPackage_DefaultPackagePath in UIFrameworkConfig not set");
  ExpectError("UIPackage_DefaultPackageName in UIFrameworkConfig not set");
  ExpectError("UIPackage_FolderPath in UIFrameworkConfig not set");
  fgui::ViewSkinFGUI empty("Screen");
  EXPECT_EQ(empty.PackagePath, "");
  EXPECT_EQ(empty.ComponentName, "Screen") << "made all the same";
  EXPECT_EQ(fgui::ViewSkinFGUI::CombineDefPackageFolderPath("V"), "");
  EXPECT_EQ(CountLogged(Level::Error, "in UIFrameworkConfig not set"), 3u);
}

TEST_F(ViewSkin, ImportAddsThePackageOnceAfterItsDependents) {
  WriteResource("FGUI/Common",
                R"({"$type": "UIPackage", "name": "Common", "components": {"Btn": {}}})");
  auto common = Skin("Btn");
  common->PackagePath = "FGUI/Common";
  common->PackageName = "Common";
  auto screen = Skin("Screen");
  screen->AddDependentSkin({common, common});
  EXPECT_EQ(screen->ListDependentSkin().size(), 2u) << "duplicates kept";
  EXPECT_FALSE(screen->IsImported());
  auto pkg = screen->ImportSP();
  ASSERT_TRUE(pkg);
  EXPECT_EQ(pkg->name(), "V");
  EXPECT_EQ(PackageNames(), (std::vector<std::string>{"Common", "V"})) << "the dependent first";
  EXPECT_TRUE(common->IsImported());
  ASSERT_TRUE(screen->ComponetPackageItem);
  EXPECT_EQ(screen->ComponetPackageItem->name, "Screen");
  EXPECT_EQ(screen->ImportSP(), pkg);
  EXPECT_EQ(ui::Package::Packages().size(), 2u);

  // Every display view is a new one; an unknown component gives none.
  auto a = screen->CreateDisplayViewSP();
  auto b = screen->CreateDisplayViewSP();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->GetChild("title"));
  auto byUrl = fgui::UIPackageExtention::CreateComponent(*screen);
  ASSERT_TRUE(byUrl);
  EXPECT_EQ(byUrl->packageURL(), "ui://V/Screen");
  auto missing = Skin("Nothing");
  ExpectError("UI package 'V' has no component 'Nothing'");
  EXPECT_FALSE(missing->CreateDisplayView());
  EXPECT_TRUE(missing->IsImported()) << "the package itself was there";
  EXPECT_FALSE(missing->ComponetPackageItem);
}

TEST_F(ViewSkin, AFailedImportStaysUndoneAndIsTriedAgain) {
  auto skin = Skin("Panel");
  skin->PackagePath = "FGUI/Late";
  skin->PackageName = "Late";
  ExpectError("UI package 'FGUI/Late' not found");
  ExpectError("Import FGUI/Late|Late|Panel failed: no UI package at 'FGUI/Late'");
  EXPECT_FALSE(skin->Import());
  EXPECT_FALSE(skin->IsImported());
  EXPECT_FALSE(skin->CreateDisplayView());
  WriteResource("FGUI/Late",
                R"({"$type": "UIPackage", "name": "Late", "components": {"Panel": {}}})");
  ASSERT_TRUE(skin->ImportSP());
  EXPECT_TRUE(skin->IsImported());
  EXPECT_TRUE(skin->CreateDisplayViewSP());
}

TEST_F(ViewSkin, ADependencyCycleIsRefusedWithAnError) {
  WriteResource("FGUI/Common",
                R"({"$type": "UIPackage", "name": "Common", "components": {"Btn": {}}})");
  auto a = Skin("Screen");
  auto b = Skin("Btn");
  b->PackagePath = "FGUI/Common";
  b->PackageName = "Common";
  a->AddDependentSkin({b});
  b->AddDependentSkin({a});
  ExpectError("Import FGUI/V|V|Screen refused: its skin depends on itself");
  ASSERT_TRUE(a->ImportSP()) << "the cycle ends where it closes";
  EXPECT_EQ(CountLogged(Level::Error, "depends on itself"), 1u);
  EXPECT_TRUE(b->IsImported());
  b->ListDependentSkin().clear();  // the skins own each other
}

TEST_F(ViewSkin, ItemClassesAreRegisteredAtEveryImport) {
  auto panel = Skin("Panel");
  ASSERT_TRUE(panel->ImportSP());
  EXPECT_FALSE(panel->DicExtentionURL2Type());
  panel->AddThisSkinItemExtension<PanelItem>("Panel");
  panel->AddSkinItemExtension<PanelItem>("Missing", "Panel");  // a package nobody added: skipped
  ASSERT_TRUE(panel->DicExtentionURL2Type());
  EXPECT_EQ(panel->DicExtentionURL2Type()->size(), 2u);
  EXPECT_FALSE(ui::Package::HasItemExtension("ui://V/Panel")) << "recorded after the first import";
  auto built = panel->CreateDisplayViewSP();
  EXPECT_TRUE(std::dynamic_pointer_cast<PanelItem>(built)) << "the next import registers it";
  EXPECT_TRUE(ui::Package::HasItemExtension("ui://V/Panel"));
}

TEST_F(ViewSkinLibrary, SkinsAreKeptByViewTypeUnderBothNames) {
  auto* lib = fgui::ViewSkinLibrary::Instance();
  EXPECT_EQ(&lib->entity(), engine::find::ByName("ManagerRoot"));
  EXPECT_FALSE(lib->GetViewSkin<SomeView>());
  auto first = Skin("Screen");
  auto second = Skin("Panel");
  EXPECT_EQ(lib->RegistViewSkin<SomeView>(first), first);
  EXPECT_EQ(lib->RegistSkin<SomeView>(second), second);
  EXPECT_EQ(lib->GetViewSkin<SomeView>(), second) << "the second replaces the first";
  EXPECT_EQ(lib->GeSkin<SomeView>(), second);
  EXPECT_EQ(lib->GetSkin(typeid(SomeView)), second);
  lib->RegistViewSkin<OtherView>(first);
  lib->UnRegistSkin<SomeView>();
  EXPECT_FALSE(lib->GetViewSkin<SomeView>());
  lib->UnRegistViewSkin<SomeView>();  // nothing to remove
  EXPECT_EQ(lib->GetViewSkin<OtherView>(), first);
  lib->Clear();
  EXPECT_FALSE(lib->GetViewSkin<OtherView>());
  EXPECT_EQ(lib->Count(), 0u);
}
