#pragma once
// Where the loading facades look names up: the installed bundles, the resources built
// into the application, or the bundles first and then the built-in resources.
#include <memory>

#include "platform/engine/per_run.h"

namespace Tovu::Bundle {

enum class emLoadPattern { AssetBundle = 0, Original = 1, All = 2 };

class ILoadPattern {
 public:
  virtual ~ILoadPattern() = default;
  virtual emLoadPattern ResourcesLoadPattern() const = 0;
  virtual emLoadPattern SceneLoadPattern() const = 0;
};

class DefaultLoadPattern : public ILoadPattern {
 public:
  emLoadPattern ResourcesLoadPattern() const override { return emLoadPattern::All; }
  emLoadPattern SceneLoadPattern() const override { return emLoadPattern::All; }
};

class AssetBundleLoadPattern : public ILoadPattern {
 public:
  emLoadPattern ResourcesLoadPattern() const override { return emLoadPattern::AssetBundle; }
  emLoadPattern SceneLoadPattern() const override { return emLoadPattern::AssetBundle; }
};

class OriginalResourcesLoadPattern : public ILoadPattern {
 public:
  emLoadPattern ResourcesLoadPattern() const override { return emLoadPattern::Original; }
  emLoadPattern SceneLoadPattern() const override { return emLoadPattern::Original; }
};

// A facade's pattern: a DefaultLoadPattern until replaced by assignment; back to the
// default when the engine shuts down.
class LoadPatternSlot {
 public:
  LoadPatternSlot& operator=(std::shared_ptr<ILoadPattern> pattern) {
    *pattern_ = std::move(pattern);
    return *this;
  }
  const ILoadPattern* operator->() const {
    const auto* p = pattern_.Peek();
    return p && *p ? p->get() : &default_;
  }
  const ILoadPattern& operator*() const { return *operator->(); }

 private:
  engine::PerRun<std::shared_ptr<ILoadPattern>> pattern_;
  DefaultLoadPattern default_;
};

}  // namespace Tovu::Bundle
