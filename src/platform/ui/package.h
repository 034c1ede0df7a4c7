#pragma once
// UI packages: JSON built-in resources that describe components (their children,
// controllers and transitions) and images, built into toolkit elements by name or by
// "ui://<package>/<item>" URL.
//
// ---------------------------------------------------------------- file format
// A package is the resource "<path>.json" holding one object:
//
//   {
//     "$type": "UIPackage",
//     "name": "Hollowmere",                  // the package name used in URLs
//     "dependencies": ["FGUI/Common"],       // packages added before this one (optional)
//     "images": {"icon_burger": {"size": [96, 96]}},
//     "components": {
//       "UI_FullScreen_Main": { <component definition> },
//       ...
//     }
//   }
//
// or the folder "<path>/" read as that one object (for "FGUI/Hollowmere":
// "Resources/FGUI/Hollowmere/"): its "package.json" holds "$type": "UIPackage", the name
// and the dependencies (and may hold images and components too); every other JSON file
// right inside the folder is a part that adds images and components:
//
//   {"$type": "UIPackagePart", "images": {...}, "components": {...}}
//
// A component or image named in two files, or a key given twice in one object, breaks
// the package. Files that are not JSON (a README) are left alone.
//
// Component definition (also the body of an inline sub-component):
//   "type":        root class: "component" (default), "button", "label", "progressbar",
//                  "slider", "combobox", "list" or "window"
//   "size":        [w, h]; "opaque": catches touches on its own area (default true)
//   "controllers": [{"name": "c1", "pages": ["idle", "counting"], "selected": 0}]
//                  ("pages" may also be a page count)
//   "transitions": [{"name": "in", "duration": 0.25, "autoPlay": false, "autoPlayTimes": 1,
//                    "items": [{"time": 0, "target": "n1", "visible": true},
//                              {"time": 0.1, "alpha": 0.5},            // the component
//                              {"time": 0.2, "target": "bar", "xy": [0, 4]},
//                              {"time": 0.2, "target": "n2", "size": [10, 10]},
//                              {"time": 0.2, "scale": [1, 1]},
//                              {"time": 0.25, "controller": "c1", "page": 1}]}]
//   "children":    [ <element>, ... ]       // the last is drawn topmost
//   plus the properties of its type (below).
//
// Element (a child):
//   "type":    "component", "button", "label", "progressbar", "slider", "combobox", "list",
//              "text", "richtext", "input", "loader", "image", "graph", "movieclip", "group"
//   "src":     instead of "type": an instance of another component of this package
//              ("UI_Btn_Round") or of any package ("ui://Common/UI_Btn_Round"); the
//              instance may set the common properties and the title, icon, text, value and
//              link properties below, not children.
//   common:    "name" (default "n<index>"), "xy", "size", "scale", "alpha", "rotation",
//              "visible", "touchable", "enabled", "grayed", "sortingOrder",
//              "group": the name of a sibling group,
//              "relations": ["width" | "height" | "size"]: follows the parent's size,
//              "display": {"controller": "c1", "pages": [1]}: shown only on those pages of
//              a controller of the component that holds the element.
//   component, button, label, progressbar, slider, combobox, list: the component
//              definition keys above ("opaque", "controllers", "transitions", "children")
//   text, richtext, input: "text" (a template: "{num=0}/min"), "font", "fontSize",
//              "color": "#rrggbb", "textRule": {"controller": "c3",
//              "pages": {"1": "{num=0}", "2": "{num=0}/{max=0}"}}
//   input:     "singleLine", "restrict" (a regular expression), "maxLength", "prompt"
//   button:    "title", "icon" (URL), "mode": "common" | "check" | "radio", "selected",
//              "link": {"controller": "c2", "page": 1}: a tab of a controller of the
//              component that holds the button
//   label:     "title", "icon"
//   progressbar, slider: "value", "min", "max"
//   combobox:  "items": [...], "values": [...], "selected"
//   list:      "layout": "column" | "row", "lineGap", "defaultItem": URL,
//              "items": [ <element>, ... ] (rows present from the start)
//   loader:    "url"
//   image:     "image": the name of an image of the package; "color"
//   graph:     "color"
//   movieclip: "playing", "frame"
//
// Adding a package checks it whole: a file that is missing, not a package, or with any
// bad entry (unknown type, unknown "src", controller or transition target, a component
// that contains itself, nesting deeper than 32, a component that would build more than
// kMaxObjectsPerComponent objects) logs one error line naming the first problem, and no
// package is added. Nesting counts the elements from a component's root (1) to its
// deepest leaf, through instances: an instance is the root of the component it builds.
// Instances of other packages are counted as a component is built, by the same rules.
// The line describes a bad value by its kind and cuts names short; it never holds the
// whole input. Later screens add a file of their own to the folder.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/json.h"
#include "platform/ui/elements.h"

namespace ui {

class Package;

enum class ItemType { Component, Image };

struct PackageItem {
  ItemType type = ItemType::Component;
  std::string name;
  std::string url;         // "ui://<package>/<name>"
  std::string objectType;  // of a component: "component", "button", ...
  Vector2 size;
  const engine::Json* definition = nullptr;  // inside the package's data
  const Package* owner = nullptr;
};

// Makes the element a package component is built into (a program-defined class).
using ItemCreator = std::function<std::shared_ptr<Object>()>;

class Package {
 public:
  static constexpr std::string_view kUrlPrefix = "ui://";
  // Building one component, with every instance inside it, makes at most this many
  // objects (our largest screen makes 30).
  static constexpr uint64_t kMaxObjectsPerComponent = 10000;

  // Adds the package at a resource path; adding it again returns the same package. None
  // (with one error line) when the file is missing or broken.
  static std::shared_ptr<Package> AddPackage(std::string_view resourcePath);
  static std::shared_ptr<Package> GetByName(std::string_view name);
  static std::vector<std::shared_ptr<Package>> Packages();

  // A new element built from a component of an added package; none (with an error line)
  // when the package or the component is missing, or when, through instances of other
  // packages, it would nest deeper than 32 or build too many objects.
  static std::shared_ptr<Object> CreateObject(std::string_view packageName, std::string_view componentName);
  static std::shared_ptr<Object> CreateObjectFromURL(std::string_view url);
  // Builds the component as an instance of T (whatever class is registered for it).
  template <class T>
  static std::shared_ptr<T> CreateObjectAs(std::string_view packageName, std::string_view componentName) {
    return std::dynamic_pointer_cast<T>(
        CreateWith(packageName, componentName, [] { return std::make_shared<T>(); }));
  }

  // "ui://<package>/<item>" when the package is added and has the item, else "".
  static std::string GetItemURL(std::string_view packageName, std::string_view itemName);
  static const PackageItem* GetItemByURL(std::string_view url);
  // Splits "ui://<package>/<item>"; false for anything else.
  static bool ParseURL(std::string_view url, std::string_view& packageName, std::string_view& itemName);

  // From now on the component at `url` is built by `creator` (a class deriving from the
  // class its type gives); an empty creator removes the registration.
  static void SetItemExtension(std::string_view url, ItemCreator creator);
  template <class T>
  static void RegisterItemClass(std::string_view url) {
    SetItemExtension(url, [] { return std::make_shared<T>(); });
  }
  static bool HasItemExtension(std::string_view url);

  const std::string& name() const { return name_; }
  const std::string& resourcePath() const { return path_; }
  const PackageItem* GetItem(std::string_view itemName) const;
  const std::vector<PackageItem>& items() const { return items_; }
  std::shared_ptr<Object> CreateObject(std::string_view componentName) const;
  // The image item as a texture; none when the package has no such image.
  std::shared_ptr<Texture> GetTexture(std::string_view imageName) const;

  Package(std::string path, engine::Json data);

 private:
  friend class PackageBuilder;
  static std::shared_ptr<Object> CreateWith(std::string_view packageName, std::string_view componentName,
                                            const ItemCreator& creator);
  std::string path_;
  std::string name_;
  engine::Json data_;
  std::vector<PackageItem> items_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace ui
