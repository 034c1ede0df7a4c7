#include "restaurant/core/ui_mgr.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "restaurant/core/scene_objects.h"

namespace Tovu::Restaurant {

UIMGR::UIMGR() {
  // A destroyed screen stays alive to the end of the next frame: its own click or event
  // handler may still be running, and game-event removals take effect a frame later.
  if (engine::Engine::IsStarted())
    releaseHook_ = engine::Engine::AddFrameHook(engine::FramePhase::AfterLateFrame, [this](float) { ReleaseDestroyed(); });
  InitUI();
}

UIMGR::~UIMGR() {
  if (releaseHook_) engine::Engine::RemoveFrameHook(releaseHook_);
}

void UIMGR::InitUI() {
  ui::SetDefaultFont(kDefaultFont);
  ui::Root::Instance().SetContentScale(720, 1280, static_cast<int>(ui::ScreenMatchMode::MatchWidthOrHeight));
  ui::Package::AddPackage(kPackagePath);
  SceneObjects::InitCameraStack();
}

int UIMGR::LastNonGuide() const {
  for (size_t i = uilist_.size(); i-- > 0;)
    if (!uilist_[i]->isGuide) return static_cast<int>(i);
  return -1;
}

void UIMGR::RemoveAndDestroy(size_t index) {
  auto ui = uilist_[index];
  uilist_.erase(uilist_.begin() + static_cast<std::ptrdiff_t>(index));
  DestroyRemoved(std::move(ui));
}

void UIMGR::DestroyRemoved(std::shared_ptr<BaseUI> ui) {
  destroyed_.emplace_back(ui, engine::time::FrameCount());
  ui->Destroy();
}

void UIMGR::ReleaseDestroyed() {
  const int64_t now = engine::time::FrameCount();
  std::vector<std::shared_ptr<BaseUI>> release;
  for (auto it = destroyed_.begin(); it != destroyed_.end();) {
    if (it->second < now) {
      release.push_back(std::move(it->first));
      it = destroyed_.erase(it);
    } else {
      ++it;
    }
  }
  // `release` frees them here, after the list is consistent again.
}

void UIMGR::Push(std::shared_ptr<BaseUI> ui, UIMode lastUImode) {
  if (!ui) {
    engine::log::Error("Push: no screen");
    return;
  }
  // The very screen pushed again moves to the top; it is not destroyed.
  if (auto it = std::find(uilist_.begin(), uilist_.end(), ui); it != uilist_.end()) uilist_.erase(it);
  for (size_t i = uilist_.size(); i-- > 0;)
    if (uilist_[i]->name == ui->name) {
      RemoveAndDestroy(i);
      break;
    }
  if (const int below = LastNonGuide(); below >= 0) {
    switch (lastUImode) {
      case UIMode::DESTROY: RemoveAndDestroy(static_cast<size_t>(below)); break;
      case UIMode::HIDE: uilist_[static_cast<size_t>(below)]->Hide(); break;
      case UIMode::NONE: break;
    }
  }
  if (ui->view) ui::Root::Instance().AddChild(ui->view);
  uilist_.push_back(std::move(ui));
}

void UIMGR::Pop() {
  if (const int last = LastNonGuide(); last >= 0) RemoveAndDestroy(static_cast<size_t>(last));
  ShowLast();
}

void UIMGR::ShowLast() {
  if (const int last = LastNonGuide(); last >= 0) {
    auto ui = uilist_[static_cast<size_t>(last)];
    ui->Show();
  }
}

void UIMGR::Delete(std::string_view name) {
  for (size_t i = 0; i < uilist_.size(); ++i)
    if (uilist_[i]->name == name) {
      RemoveAndDestroy(i);
      return;
    }
}

void UIMGR::SafePop(std::string_view name) {
  Delete(name);
  ShowLast();
}

std::shared_ptr<BaseUI> UIMGR::GetUI(std::string_view name) {
  for (const auto& ui : uilist_)
    if (ui->name == name) return ui;
  engine::log::Error("GetUI " + std::string(name));
  return nullptr;
}

void UIMGR::Clear() {
  // The stack is emptied first, so a Destroy that pushes a screen leaves it on the stack.
  auto screens = std::move(uilist_);
  uilist_.clear();
  ui::Root::Instance().RemoveChildren(0, -1, true);
  for (auto& ui : screens) DestroyRemoved(ui);
}

}  // namespace Tovu::Restaurant
