#pragma once
// View skins: which UI package a view loads and which of its components it builds, and
// the library that maps each view type to its skin.
//
//   auto skin = std::make_shared<ViewSkinFGUI>("FGUI/Hollowmere", "Hollowmere",
//   "UI_FullScreen_ResBar"); skin->AddDependentSkin({commonSkin});          // imported first
//   skin->AddThisSkinItemExtension<TaskListItem>("UI_Item_Task");
//   ViewSkinLibrary::Instance()->RegistViewSkin<ResBarView>(skin);
//
// A skin imports its package once (dependents first); every Import registers the
// recorded item classes again, so classes recorded after the first import count from the
// next one. A package that cannot be added leaves the skin not imported (a later Import
// tries again) and gives none; a skin met again while its own dependents are imported (a
// cycle) is refused with an error. The URL and the full name are computed on first use
// and never change afterwards. Main thread only.
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/data_holder.h"
#include "framework/obj.h"
#include "framework/singleton.h"
#include "platform/ui/toolkit.h"

namespace Tovu::FGUI {

class IViewSkin {
 public:
  virtual ~IViewSkin() = default;
  // The loaded package, or none.
  virtual Obj Import() = 0;
  // A new display object, or none.
  virtual Obj CreateDisplayView() = 0;
  // The list itself. Skins own their dependents, so a cycle of skins keeps itself alive
  // until one of its lists is emptied.
  virtual std::vector<std::shared_ptr<IViewSkin>>& ListDependentSkin() = 0;
  virtual void AddDependentSkin(std::initializer_list<std::shared_ptr<IViewSkin>> skins) = 0;
  // Unique per look: skins with equal texts share it.
  virtual const std::string& UIDString() = 0;
};

class ViewSkin : public Object, public IViewSkin {
 public:
  std::vector<std::shared_ptr<IViewSkin>>& ListDependentSkin() override {
    return _dhlistDependentSkin.InitOrGetData();
  }
  // Appends in order, duplicates included.
  void AddDependentSkin(std::initializer_list<std::shared_ptr<IViewSkin>> skins) override;

 private:
  DataHolder_Struct<std::vector<std::shared_ptr<IViewSkin>>> _dhlistDependentSkin;
};

class ViewSkinFGUI : public ViewSkin {
 public:
  static constexpr const char* URL_PREFIX = "ui://";
  static constexpr const char* Name_DefaultPackage = "Thistlebrook";
  // Package name -> component name -> how to build that component.
  using ExtensionMap = std::map<std::string, std::map<std::string, ui::ItemCreator>>;

  ViewSkinFGUI(std::string packagePath, std::string packageName, std::string componentName);
  // A component of the settings' default package (an error line for each empty setting).
  explicit ViewSkinFGUI(std::string componentName);

  static std::shared_ptr<ViewSkinFGUI> CreateWithDefPackageFolder(
      const std::string& packageSaveName, std::string packageName, std::string componentName);
  // The settings' package folder + `packageSaveName`; a folder without its trailing "/"
  // gets one, written back into the settings. Empty (with an error line) when the
  // settings have no folder.
  static std::string CombineDefPackageFolderPath(const std::string& packageSaveName);
  static std::string GetDefPackPath();
  static std::string GetDefPackName() { return Name_DefaultPackage; }
  static std::string GetItemURL(std::string_view packageName, std::string_view componentName);

  // "ui://<package>/<component>" and "<path>|<package>|<component>", cached on first use.
  const std::string& GetComponentURL();
  const std::string& GetUniqueFullName();
  const std::string& UIDString() override { return GetUniqueFullName(); }

  // Builds component `resName` of package `pkgName` with `creator` (replacing an
  // earlier one), registered with the toolkit at every Import.
  void AddSkinItemExtension(const std::string& pkgName, const std::string& resName,
                            ui::ItemCreator creator);
  template <class T>
  void AddSkinItemExtension(const std::string& pkgName, const std::string& resName) {
    AddSkinItemExtension(pkgName, resName, [] { return std::make_shared<T>(); });
  }
  void AddThisSkinItemExtension(const std::string& resName, ui::ItemCreator creator) {
    AddSkinItemExtension(PackageName, resName, std::move(creator));
  }
  template <class T>
  void AddThisSkinItemExtension(const std::string& resName) {
    AddSkinItemExtension<T>(PackageName, resName);
  }
  // Absent until the first extension is recorded.
  const ExtensionMap* DicExtentionURL2Type() const {
    return _dicExtentionURL2Type ? &*_dicExtentionURL2Type : nullptr;
  }

  // The package (a boxed std::shared_ptr<ui::Package>), or none.
  Obj Import() override;
  // A new element built from ComponentName (boxed as the binder's element value).
  Obj CreateDisplayView() override;
  std::shared_ptr<ui::Package> ImportSP();
  std::shared_ptr<ui::Component> CreateDisplayViewSP();
  bool IsImported() const { return _isImported; }

  std::string PackagePath;
  std::string PackageName;
  std::string ComponentName;
  std::shared_ptr<ui::Package> BaseUIPackage;
  // Inside BaseUIPackage; none when the component is missing or not asked for.
  const ui::PackageItem* ComponetPackageItem = nullptr;

 private:
  static void ImportDependentPackage(ViewSkinFGUI& skin);
  static void SetSkinPackageItemExtension(const ViewSkinFGUI& skin);

  std::string _fullName;
  std::string _ComponentPath;
  bool _isImported = false;
  bool _isImporting = false;
  std::optional<ExtensionMap> _dicExtentionURL2Type;
};

class UIPackageExtention {
 public:
  // A new component from the skin's component URL; its package must be added already.
  static std::shared_ptr<ui::Component> CreateComponent(ViewSkinFGUI& skin);
};

// Skins by view type (a manager on "ManagerRoot"). Register and Regist, Get and Ge, are
// the same operations under two names.
template <class TViewSkin, class TSigletion>
class ViewSkinLibraryT : public Singleton<TSigletion, IDependeniceMode> {
 public:
  void Initialize() override {}

  template <class T, class TSkin>
  std::shared_ptr<TSkin> RegistViewSkin(std::shared_ptr<TSkin> skin) {
    _dicType2Skin[std::type_index(typeid(T))] = skin;
    return skin;
  }
  template <class T, class TSkin>
  std::shared_ptr<TSkin> RegistSkin(std::shared_ptr<TSkin> skin) {
    return RegistViewSkin<T>(std::move(skin));
  }
  template <class T>
  void UnRegistViewSkin() {
    _dicType2Skin.erase(std::type_index(typeid(T)));
  }
  template <class T>
  void UnRegistSkin() {
    UnRegistViewSkin<T>();
  }
  template <class T>
  std::shared_ptr<TViewSkin> GetViewSkin() const {
    return GetSkin(std::type_index(typeid(T)));
  }
  template <class T>
  std::shared_ptr<TViewSkin> GeSkin() const {
    return GetViewSkin<T>();
  }
  // None for a type without a skin.
  std::shared_ptr<TViewSkin> GetSkin(std::type_index type) const {
    auto it = _dicType2Skin.find(type);
    return it == _dicType2Skin.end() ? nullptr : it->second;
  }
  void Clear() { _dicType2Skin.clear(); }
  size_t Count() const { return _dicType2Skin.size(); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<TViewSkin>> _dicType2Skin;
};

class ViewSkinLibrary : public ViewSkinLibraryT<IViewSkin, ViewSkinLibrary> {
  ENGINE_COMPONENT(ViewSkinLibrary)
};

}  // namespace Tovu::FGUI
