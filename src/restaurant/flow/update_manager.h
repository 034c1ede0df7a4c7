#pragma once
// The update entry point: a manager on its own child of the manager root that holds the
// remote content updater on its object and runs it against the platform's update URL.
//
//   auto* m = UpdateManager::Instance();
//   m->Launch();                  // one run against URL
//   ... m->Progress(), m->IsDone(), m->IsFailed()
//   m->Relaunch();                // aborts the running update and starts again
//
// Nothing at start-up launches an update.
#include <string>

#include "framework/singleton.h"
#include "platform/engine/object.h"
#include "resources/updater.h"

namespace Tovu::Restaurant {

class UpdateManager : public Singleton<UpdateManager, ISeparateMode> {
  ENGINE_COMPONENT(UpdateManager)

 public:
  std::string URL;  // set on creation to PlatformPath::UpdateURL()

  // The updater of this object; none once it is gone.
  Bundle::Updater* updater() const { return updater_.get(); }
  // False when the updater refused to start (see Updater::StartUpdate).
  bool Launch();
  bool Relaunch();
  float Progress() const;
  bool IsDone() const;
  bool IsFailed() const;

  void OnCreate() override;

 private:
  engine::Ref<Bundle::Updater> updater_;
};

}  // namespace Tovu::Restaurant
