#pragma once
// Per-frame updaters: handlers called from the frame loop every N frames or every N
// milliseconds of game clock, each deciding on every call whether it stays registered.
//
//   auto mgr = MonoEventProxy::Instance()->UpdaterMgr;
//   mgr->AddUpdater([](IUpdater*, const Obj&) { Tick(); return true; });    // every frame
//   mgr->AddUpdater([](IUpdater*, const Obj&) { return Poll(); }, Obj(), 3);  // every 3rd frame
//   mgr->AddUpdater(500, [](IUpdater*, const Obj&) { return Poll(); });       // every 0.5 s
//
// A handler answers true to stay and false to leave (it is removed after the pass). An
// updater that never ran is due at its first call. With the default mutual switching,
// setting one interval switches the other off; with both set, either one due runs it;
// with both off it never runs and is never removed.
//
// An updater manager is itself an updater, so managers nest. One pass: OnBeforeUpdate,
// every updater in the order it was added, the removal of those that answered false,
// OnAfterUpdate. The pass walks a snapshot: an updater added by a handler is first called
// in the next pass, one removed is not called any more. An exception from a handler ends
// the pass and reaches its caller; the updaters that answered false before it stay
// registered. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/delegate.h"
#include "framework/obj.h"
#include "framework/pass_list.h"
#include "framework/simple_uid.h"

namespace Tovu {

// Identifier families of updaters and of updater managers.
struct UpdaterFamily {};
struct UpdaterManagerFamily {};

class IUpdater;

// (sender, parameter) -> keep the updater.
using DlgtHandleUpdateEvent = std::function<bool(IUpdater* sender, const Obj& param)>;

class IUpdater {
 public:
  virtual ~IUpdater() = default;
  virtual int64_t UidUpdater() const = 0;
  virtual bool UpdaterUpdate() = 0;
  virtual const DlgtHandleUpdateEvent& HandlerOnEventUpdate() const = 0;
  virtual void HandlerOnEventUpdate(DlgtHandleUpdateEvent handler) = 0;
  virtual const Obj& ParamHandlerOnEventUpdate() const = 0;
  virtual void ParamHandlerOnEventUpdate(Obj param) = 0;
  virtual int LastUpdate_FrameCount() const = 0;
  virtual int UpdateInterval_FrameCount() const = 0;
  virtual void UpdateInterval_FrameCount(int interval) = 0;
  virtual float LastUpdate_Time() const = 0;
  virtual int UpdateInterval_MilliSecond() const = 0;
  virtual void UpdateInterval_MilliSecond(int interval) = 0;
  virtual bool IsTimeAndFrameMutex() const = 0;
  virtual void IsTimeAndFrameMutex(bool isMutex) = 0;
};

class BaseUpdater : public Object, public IUpdater {
 public:
  // An interval or time that is off or not set yet.
  static constexpr int InvalidValue = -1;
  // The frame interval a caller did not give.
  static constexpr int FrameCount_ConstDefaultUpdateInterval = -234;
  inline static int FrameCount_DefaultUpdateInterval = 1;

  BaseUpdater();
  explicit BaseUpdater(DlgtHandleUpdateEvent handlerOnEventUpdate,
                       Obj paramHandlerOnEventUpdate = {});

  int64_t UidUpdater() const override { return _sUidUpdater.UID(); }
  const DlgtHandleUpdateEvent& HandlerOnEventUpdate() const override {
    return _handlerOnEventUpdate;
  }
  void HandlerOnEventUpdate(DlgtHandleUpdateEvent handler) override {
    _handlerOnEventUpdate = std::move(handler);
  }
  const Obj& ParamHandlerOnEventUpdate() const override { return _paramHandlerOnEventUpdate; }
  void ParamHandlerOnEventUpdate(Obj param) override {
    _paramHandlerOnEventUpdate = std::move(param);
  }
  int LastUpdate_FrameCount() const override { return _lastUpdate_FrameCount; }
  int UpdateInterval_FrameCount() const override { return _updateInterval_frameCount; }
  // With mutual switching the millisecond interval goes off first; a value <= 0 is
  // refused with an error line and stores 1.
  void UpdateInterval_FrameCount(int interval) override;
  float LastUpdate_Time() const override { return _lastUpdate_Time; }
  int UpdateInterval_MilliSecond() const override { return _updateInterval_MilliSecond; }
  // With mutual switching the frame interval goes off first; a value <= 0 is refused
  // with an error line and switches the millisecond interval off.
  void UpdateInterval_MilliSecond(int interval) override;
  bool IsTimeAndFrameMutex() const override { return _isTimeAndFrameMutex; }
  void IsTimeAndFrameMutex(bool isMutex) override { _isTimeAndFrameMutex = isMutex; }

  const SimpleUID& GetUpdaterUIDGenerator() const { return _sUidUpdater; }
  // The interval test; runs the handler when due. Returns the keep flag.
  bool UpdaterUpdate() override;
  // Records this frame and the game clock as the last run.
  virtual void InnerUpdaterUpdate_Before();
  // The handler's answer (true without a handler).
  virtual bool InnerUpdaterUpdate();
  // Runs now, whatever the intervals.
  bool InnerUpdaterUpdate_AllPeriod();

 protected:
  bool RunNow();

  DlgtHandleUpdateEvent _handlerOnEventUpdate;
  Obj _paramHandlerOnEventUpdate;
  bool _isTimeAndFrameMutex = true;
  int _lastUpdate_FrameCount = InvalidValue;
  float _lastUpdate_Time = InvalidValue;  // game-clock seconds
  int _updateInterval_frameCount = FrameCount_DefaultUpdateInterval;
  int _updateInterval_MilliSecond = InvalidValue;
  S_SimpleUID<UpdaterFamily> _sUidUpdater;  // one identifier drawn at creation
};

class IUpdaterManager {
 public:
  virtual ~IUpdaterManager() = default;
  virtual std::shared_ptr<BaseUpdater> AddUpdater(
      DlgtHandleUpdateEvent eventUpdate, Obj paramEventUpdate = {},
      int frameCountInterval = BaseUpdater::FrameCount_ConstDefaultUpdateInterval) = 0;
  virtual std::shared_ptr<BaseUpdater> AddUpdater(int updateInterval_MilliSecond,
                                                  DlgtHandleUpdateEvent handler,
                                                  Obj handlerParam = {}) = 0;
  virtual int64_t AddUpdater(std::shared_ptr<IUpdater> updater) = 0;
  virtual void RemoveUpdater(const IUpdater* updater) = 0;
  virtual void RemoveUpdater(int64_t uidUpdater) = 0;
  virtual std::shared_ptr<IUpdater> GetUpdater(int64_t uid) const = 0;
};

class UpdaterManager : public BaseUpdater, public IUpdaterManager {
 public:
  UpdaterManager();

  // A new updater of the handler; a given frame interval is written (default: 1).
  std::shared_ptr<BaseUpdater> AddUpdater(
      DlgtHandleUpdateEvent eventUpdate, Obj paramEventUpdate = {},
      int frameCountInterval = BaseUpdater::FrameCount_ConstDefaultUpdateInterval) override;
  // A new updater run every `updateInterval_MilliSecond` of game clock.
  std::shared_ptr<BaseUpdater> AddUpdater(int updateInterval_MilliSecond,
                                          DlgtHandleUpdateEvent handler,
                                          Obj handlerParam = {}) override;
  // Stores it under its identifier, which it returns. An absent updater throws
  // ArgumentNull, an identifier already present DuplicateKey.
  int64_t AddUpdater(std::shared_ptr<IUpdater> updater) override;
  // Unknown updaters and identifiers do nothing.
  void RemoveUpdater(const IUpdater* updater) override;
  void RemoveUpdater(int64_t uidUpdater) override;
  std::shared_ptr<IUpdater> GetUpdater(int64_t uid) const override;
  size_t UpdaterCount() const { return _dicID2Updater.Count(); }

  int64_t UidManager() const { return _sUidMgr.UID(); }

  // One pass (reached through the manager's own interval test, UpdaterUpdate).
  bool InnerUpdaterUpdate() override;

  MulticastDelegate<void()> OnBeforeUpdate;
  MulticastDelegate<void()> OnAfterUpdate;

 private:
  PassList<int64_t, IUpdater> _dicID2Updater;
  std::vector<std::pair<int64_t, const IUpdater*>> _list2Remove;
  S_SimpleUID<UpdaterManagerFamily> _sUidMgr;
};

}  // namespace Tovu
