#pragma once
// The screen stack. Views go onto the UI root; a pushed screen hides or destroys the
// screen below it, a popped one shows it again. Guide overlays sit on the stack but are
// never "the screen below": hiding, popping and showing pass over them.
//
//   UIMGR::Instance().Push(std::make_shared<MainUI>(), UIMode::NONE);
//   UIMGR::Instance().SafePop("MachineUI");
//
// Creating the stack (the first Instance) sets the UI defaults once: default font, design
// size 720 x 1280 matched by width or height, the package "FGUI/Hollowmere", the camera
// stack. A screen lives from its push until it is popped, deleted, replaced by a screen
// of its name, destroyed by a DESTROY push or cleared; Destroy runs exactly once, and the
// stack holds no reference afterwards (the object itself is released at the end of the
// next frame). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "restaurant/core/base_ui.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

// What a push does to the screen below.
enum class UIMode { NONE = 0, HIDE = 1, DESTROY = 2 };

class UIMGR {
 public:
  static UIMGR& Instance() { return Instances::Get<UIMGR>(); }
  static bool Exists() { return Instances::Exists<UIMGR>(); }

  // The package every screen builds its view from.
  static inline const std::string packgeName = "Hollowmere";
  static constexpr const char* kPackagePath = "FGUI/Hollowmere";
  static constexpr const char* kDefaultFont = "Font/impact";

  // Bottom first.
  const std::vector<std::shared_ptr<BaseUI>>& uilist() const { return uilist_; }

  void InitUI();
  void Push(std::shared_ptr<BaseUI> ui, UIMode lastUImode);
  // Destroys the topmost screen that is not a guide overlay, then ShowLast.
  void Pop();
  // Shows the topmost screen that is not a guide overlay.
  void ShowLast();
  // Destroys the first screen of that name (from the bottom), guide overlays included.
  void Delete(std::string_view name);
  void SafePop(std::string_view name);
  // The first screen of that name; none with the error line "GetUI " + name.
  std::shared_ptr<BaseUI> GetUI(std::string_view name);
  template <class T>
  std::shared_ptr<T> GetUI(std::string_view name) {
    return std::dynamic_pointer_cast<T>(GetUI(name));
  }
  // Disposes every child of the UI root, then destroys every screen, bottom first.
  void Clear();

  ~UIMGR();

 private:
  friend class Instances;
  UIMGR();
  // The last screen that is not a guide overlay; -1 when there is none.
  int LastNonGuide() const;
  void RemoveAndDestroy(size_t index);
  void DestroyRemoved(std::shared_ptr<BaseUI> ui);
  void ReleaseDestroyed();

  std::vector<std::shared_ptr<BaseUI>> uilist_;
  // Destroyed screens, with the frame of their destruction, kept alive a little longer.
  std::vector<std::pair<std::shared_ptr<BaseUI>, int64_t>> destroyed_;
  uint64_t releaseHook_ = 0;
};

}  // namespace Tovu::Restaurant
