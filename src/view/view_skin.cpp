/*
 * Turns a package path, package name and component name into a loaded UI package and the display
 * objects built from it. Import loads the dependent skins first, then the skin's own package once,
 * and applies the registered item creators on every call. CreateDisplayView goes through Import,
 * so a skin needs no separate loading step.
 */
#include "view/view_skin.h"

#include <utility>

#include "view/fgui_binding.h"
#include "platform/engine/log.h"
#include "services/ui_framework_config.h"

namespace Tovu::FGUI {

namespace {
constexpr const char* kTag = "FGUI";
}  // namespace

// Null and duplicate skins are stored as given; ImportDependentPackage skips the nulls.
void ViewSkin::AddDependentSkin(std::initializer_list<std::shared_ptr<IViewSkin>> skins) {
  auto& list = _dhlistDependentSkin.InitOrGetData();
  for (const auto& s : skins) list.push_back(s);
}

// ---------------------------------------------------------------- ViewSkinFGUI

ViewSkinFGUI::ViewSkinFGUI(std::string packagePath, std::string packageName,
                           std::string componentName)
    : PackagePath(std::move(packagePath)),
      PackageName(std::move(packageName)),
      ComponentName(std::move(componentName)) {}

// The package is read from the configuration once, here; later changes to the defaults do not
// reach this skin. Missing values are logged, but the skin is still made.
ViewSkinFGUI::ViewSkinFGUI(std::string componentName) : ComponentName(std::move(componentName)) {
  auto config = UIFrameworkConfig::Instance();
  if (config) {
    PackagePath = config->UIPackage_DefaultPackagePath;
    PackageName = config->UIPackage_DefaultPackageName;
  }
  if (PackagePath.empty())
    engine::log::Error("UIPackage_DefaultPackagePath in UIFrameworkConfig not set", kTag);
  if (PackageName.empty())
    engine::log::Error("UIPackage_DefaultPackageName in UIFrameworkConfig not set", kTag);
}

std::shared_ptr<ViewSkinFGUI> ViewSkinFGUI::CreateWithDefPackageFolder(
    const std::string& packageSaveName, std::string packageName, std::string componentName) {
  return std::make_shared<ViewSkinFGUI>(CombineDefPackageFolderPath(packageSaveName),
                                        std::move(packageName), std::move(componentName));
}

std::string ViewSkinFGUI::CombineDefPackageFolderPath(const std::string& packageSaveName) {
  auto config = UIFrameworkConfig::Instance();
  if (!config || config->UIPackage_FolderPath.empty()) {
    engine::log::Error("UIPackage_FolderPath in UIFrameworkConfig not set", kTag);
    return {};
  }
  // The slash is added to the configuration value itself, so later calls find it there. With
  // folder "ui/res" and name "Main" the result is "ui/res/Main".
  if (config->UIPackage_FolderPath.back() != '/') config->UIPackage_FolderPath += '/';
  return config->UIPackage_FolderPath + packageSaveName;
}

std::string ViewSkinFGUI::GetDefPackPath() {
  auto config = UIFrameworkConfig::Instance();
  return config ? config->UIPackage_DefaultPackagePath : std::string();
}

std::string ViewSkinFGUI::GetItemURL(std::string_view packageName, std::string_view componentName) {
  std::string url(URL_PREFIX);
  url.append(packageName).append("/").append(componentName);
  return url;
}

const std::string& ViewSkinFGUI::GetComponentURL() {
  // Built on first use and then kept, so the names must be final before the first call.
  if (_ComponentPath.empty()) _ComponentPath = GetItemURL(PackageName, ComponentName);
  return _ComponentPath;
}

const std::string& ViewSkinFGUI::GetUniqueFullName() {
  // The path is part of the name, so equal package and component names under two paths stay
  // distinct.
  if (_fullName.empty()) _fullName = PackagePath + "|" + PackageName + "|" + ComponentName;
  return _fullName;
}

// Only records the creator, replacing one already stored for the same package and resource; it
// reaches the toolkit at the next Import.
void ViewSkinFGUI::AddSkinItemExtension(const std::string& pkgName, const std::string& resName,
                                        ui::ItemCreator creator) {
  if (!_dicExtentionURL2Type) _dicExtentionURL2Type.emplace();
  (*_dicExtentionURL2Type)[pkgName][resName] = std::move(creator);
}

void ViewSkinFGUI::ImportDependentPackage(ViewSkinFGUI& skin) {
  // A copy: an Import may add dependents to this very list.
  const auto dependents = skin.ListDependentSkin();
  for (const auto& d : dependents)
    if (d) d->Import();
}

void ViewSkinFGUI::SetSkinPackageItemExtension(const ViewSkinFGUI& skin) {
  if (!skin._dicExtentionURL2Type) return;
  for (const auto& [pkgName, items] : *skin._dicExtentionURL2Type) {
    // Packages not loaded yet and items the package lacks are skipped silently, so the creators
    // take effect only after loading.
    auto pkg = ui::Package::GetByName(pkgName);
    if (!pkg) continue;
    for (const auto& [resName, creator] : items)
      if (const ui::PackageItem* item = pkg->GetItem(resName))
        ui::Package::SetItemExtension(item->url, creator);
  }
}

Obj ViewSkinFGUI::Import() {
  if (!_isImported) {
    // If A and B depend on each other, A's Import calls B's, which calls A's again and is refused
    // here. B then loads its own package, and A goes on to load its own.
    if (_isImporting) {
      engine::log::Error("Import " + GetUniqueFullName() + " refused: its skin depends on itself",
                         kTag);
      return {};
    }
    _isImporting = true;
    ImportDependentPackage(*this);
    auto pkg = ui::Package::AddPackage(PackagePath);
    // Cleared before the result is checked, so a failed load can be tried again by a later call.
    _isImporting = false;
    if (!pkg) {
      engine::log::Error(
          "Import " + GetUniqueFullName() + " failed: no UI package at '" + PackagePath + "'",
          kTag);
      return {};
    }
    BaseUIPackage = std::move(pkg);
    // An empty component name leaves the item null, and the import still counts as done.
    ComponetPackageItem = ComponentName.empty() ? nullptr : BaseUIPackage->GetItem(ComponentName);
    _isImported = true;
  }
  // Runs on repeated imports too, picking up creators added and packages loaded since the last
  // one.
  SetSkinPackageItemExtension(*this);
  return Obj::Box(BaseUIPackage);
}

std::shared_ptr<ui::Package> ViewSkinFGUI::ImportSP() {
  const Obj pkg = Import();
  // Points into the box held by `pkg`, so the shared pointer is copied out before the box goes. A
  // failed import has nothing to point to and gives null.
  const auto* p = pkg.Ptr<std::shared_ptr<ui::Package>>();
  return p ? *p : nullptr;
}

Obj ViewSkinFGUI::CreateDisplayView() {
  auto pkg = ImportSP();
  if (!pkg) return {};
  return detail::ElementValue(pkg->CreateObject(ComponentName));
}

std::shared_ptr<ui::Component> ViewSkinFGUI::CreateDisplayViewSP() {
  return std::dynamic_pointer_cast<ui::Component>(detail::ElementOf(CreateDisplayView()));
}

// Unlike CreateDisplayView this does not import the skin, so its package must already be loaded.
// An object that is no component gives null.
std::shared_ptr<ui::Component> UIPackageExtention::CreateComponent(ViewSkinFGUI& skin) {
  return std::dynamic_pointer_cast<ui::Component>(
      ui::Package::CreateObjectFromURL(skin.GetComponentURL()));
}

}  // namespace Tovu::FGUI
