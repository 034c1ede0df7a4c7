#pragma once
// Animation stand-ins: an animator with named bool parameters and a player of named
// clips. Nothing moves headless; the player keeps time on the game clock.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/entity.h"

namespace engine {

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  void SetBool(std::string_view name, bool value);
  // False for a parameter never set nor authored.
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // "bools": {"walking": false, ...}, "enabled".
  void Load(const Json& props) override;

 private:
  std::map<std::string, bool, std::less<>> bools_;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds
};

class AnimationPlayer : public Component {
  ENGINE_COMPONENT(AnimationPlayer)
 public:
  // Adds a clip, or changes the length of the clip of that name.
  void AddClip(std::string name, float length);
  // None when there is no clip of that name. Valid until clips are added.
  const AnimationClip* GetClip(std::string_view name) const;
  // The current clip, or none.
  const AnimationClip* clip() const;
  // False (and the current clip kept) for an unknown name.
  bool setClip(std::string_view name);

  // Plays the current clip from its start; nothing without one.
  void Play();
  // Makes the named clip current and plays it; false for an unknown name.
  bool Play(std::string_view name);
  void Stop();
  // Until the clip's length has passed on the game clock since Play.
  bool isPlaying() const;
  int playCount() const { return plays_; }

  // "clips": [{"name": "route1", "length": 2.5}, ...], "clip": "route1", "enabled".
  void Load(const Json& props) override;

 private:
  std::vector<AnimationClip> clips_;
  int current_ = -1;
  bool playing_ = false;
  double startedAt_ = 0;
  int plays_ = 0;
};

}  // namespace engine
