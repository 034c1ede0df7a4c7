#include "platform/engine/animation.h"

#include <cmath>

#include "platform/engine/component_data.h"
#include "platform/engine/engine.h"

namespace engine {

void Animator::SetBool(std::string_view name, bool value) {
  if (auto it = bools_.find(name); it != bools_.end())
    it->second = value;
  else
    bools_.emplace(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

bool Animator::HasParameter(std::string_view name) const { return bools_.find(name) != bools_.end(); }

void Animator::Load(const Json& p) {
  if (const Json* b = json::Find(p, "bools"); b && b->is_object())
    for (const auto& [k, v] : b->items())
      if (v.is_boolean()) SetBool(k, v.get<bool>());
  detail::LoadEnabled(*this, p);
}

void AnimationPlayer::AddClip(std::string name, float length) {
  const float len = std::isfinite(length) && length > 0 ? length : 0.0f;
  for (auto& c : clips_)
    if (c.name == name) {
      c.length = len;
      return;
    }
  clips_.push_back({std::move(name), len});
}

const AnimationClip* AnimationPlayer::GetClip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimationClip* AnimationPlayer::clip() const { return current_ >= 0 ? &clips_[current_] : nullptr; }

bool AnimationPlayer::setClip(std::string_view name) {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) {
      current_ = static_cast<int>(i);
      return true;
    }
  return false;
}

void AnimationPlayer::Play() {
  if (current_ < 0) return;
  playing_ = true;
  startedAt_ = time::NowPrecise();
  ++plays_;
}

bool AnimationPlayer::Play(std::string_view name) {
  if (!setClip(name)) return false;
  Play();
  return true;
}

void AnimationPlayer::Stop() { playing_ = false; }

bool AnimationPlayer::isPlaying() const {
  return playing_ && current_ >= 0 && time::NowPrecise() - startedAt_ < clips_[current_].length;
}

void AnimationPlayer::Load(const Json& p) {
  if (const Json* list = json::Find(p, "clips"); list && list->is_array())
    for (const Json& c : *list) {
      const std::string n = json::GetString(c, "name");
      if (!n.empty()) AddClip(n, json::GetFloat(c, "length"));
    }
  if (const std::string c = json::GetString(p, "clip"); !c.empty()) setClip(c);
  detail::LoadEnabled(*this, p);
}

}  // namespace engine
