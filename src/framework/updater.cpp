#include "framework/updater.h"

#include <string>

#include "framework/exceptions.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Tovu {

// ---------------------------------------------------------------- BaseUpdater

BaseUpdater::BaseUpdater() { _sUidUpdater.NewUID(); }

BaseUpdater::BaseUpdater(DlgtHandleUpdateEvent handlerOnEventUpdate, Obj paramHandlerOnEventUpdate)
    : _handlerOnEventUpdate(std::move(handlerOnEventUpdate)),
      _paramHandlerOnEventUpdate(std::move(paramHandlerOnEventUpdate)) {
  _sUidUpdater.NewUID();
}

void BaseUpdater::UpdateInterval_FrameCount(int interval) {
  if (_isTimeAndFrameMutex) _updateInterval_MilliSecond = InvalidValue;
  if (interval <= 0) {
    engine::log::Error("UpdateIntervalFrameCount should > 0, set : " + std::to_string(interval));
    _updateInterval_frameCount = 1;
    return;
  }
  _updateInterval_frameCount = interval;
}

void BaseUpdater::UpdateInterval_MilliSecond(int interval) {
  if (_isTimeAndFrameMutex) _updateInterval_frameCount = InvalidValue;
  if (interval <= 0) {
    engine::log::Error("UpdateInterval_MilliSecond should > 0, set : " + std::to_string(interval));
    _updateInterval_MilliSecond = InvalidValue;
    return;
  }
  _updateInterval_MilliSecond = interval;
}

bool BaseUpdater::UpdaterUpdate() {
  // Never ran: due now, whichever interval is set.
  const bool neverRan = _lastUpdate_FrameCount == InvalidValue;
  if (_updateInterval_MilliSecond != InvalidValue &&
      (neverRan || (engine::time::Now() - _lastUpdate_Time) * 1000.0f >=
                       static_cast<float>(_updateInterval_MilliSecond)))
    return RunNow();
  if (_updateInterval_frameCount == InvalidValue) return true;
  if (neverRan) return RunNow();
  const int frame = static_cast<int>(engine::time::FrameCount());
  if (frame == _lastUpdate_FrameCount ||
      frame - _lastUpdate_FrameCount < _updateInterval_frameCount)
    return true;
  return RunNow();
}

bool BaseUpdater::RunNow() {
  InnerUpdaterUpdate_Before();
  return InnerUpdaterUpdate();
}

void BaseUpdater::InnerUpdaterUpdate_Before() {
  _lastUpdate_FrameCount = static_cast<int>(engine::time::FrameCount());
  _lastUpdate_Time = engine::time::Now();
}

bool BaseUpdater::InnerUpdaterUpdate() {
  return _handlerOnEventUpdate ? _handlerOnEventUpdate(this, _paramHandlerOnEventUpdate) : true;
}

bool BaseUpdater::InnerUpdaterUpdate_AllPeriod() { return RunNow(); }

// ---------------------------------------------------------------- UpdaterManager

UpdaterManager::UpdaterManager() { _sUidMgr.NewUID(); }

std::shared_ptr<BaseUpdater> UpdaterManager::AddUpdater(DlgtHandleUpdateEvent eventUpdate,
                                                        Obj paramEventUpdate,
                                                        int frameCountInterval) {
  auto updater = std::make_shared<BaseUpdater>(std::move(eventUpdate), std::move(paramEventUpdate));
  if (frameCountInterval != FrameCount_ConstDefaultUpdateInterval)
    updater->UpdateInterval_FrameCount(frameCountInterval);
  AddUpdater(std::shared_ptr<IUpdater>(updater));
  return updater;
}

std::shared_ptr<BaseUpdater> UpdaterManager::AddUpdater(int updateInterval_MilliSecond,
                                                        DlgtHandleUpdateEvent handler,
                                                        Obj handlerParam) {
  auto updater = std::make_shared<BaseUpdater>(std::move(handler), std::move(handlerParam));
  updater->UpdateInterval_MilliSecond(updateInterval_MilliSecond);
  AddUpdater(std::shared_ptr<IUpdater>(updater));
  return updater;
}

int64_t UpdaterManager::AddUpdater(std::shared_ptr<IUpdater> updater) {
  if (!updater) throw ArgumentNull("updater");
  const int64_t uid = updater->UidUpdater();
  if (_dicID2Updater.Contains(uid)) throw DuplicateKey(std::to_string(uid));
  _dicID2Updater.Set(uid, std::move(updater));
  return uid;
}

void UpdaterManager::RemoveUpdater(const IUpdater* updater) {
  if (updater) RemoveUpdater(updater->UidUpdater());
}

void UpdaterManager::RemoveUpdater(int64_t uidUpdater) { _dicID2Updater.Remove(uidUpdater); }

std::shared_ptr<IUpdater> UpdaterManager::GetUpdater(int64_t uid) const {
  return _dicID2Updater.Get(uid);
}

bool UpdaterManager::InnerUpdaterUpdate() {
  OnBeforeUpdate.Invoke();
  {
    // An exception ends the pass: what was collected is dropped, not removed.
    struct Scratch {
      std::vector<std::pair<int64_t, const IUpdater*>>& list;
      ~Scratch() { list.clear(); }
    } scratch{_list2Remove};
    _dicID2Updater.ForEach([this](int64_t uid, IUpdater& u) {
      if (!u.UpdaterUpdate()) _list2Remove.emplace_back(uid, &u);
    });
    for (const auto& [uid, u] : _list2Remove) _dicID2Updater.RemoveIf(uid, u);
  }
  OnAfterUpdate.Invoke();
  return BaseUpdater::InnerUpdaterUpdate();
}

}  // namespace Tovu
