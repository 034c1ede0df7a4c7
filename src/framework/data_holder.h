#pragma once
// Value holders and state flags.
//
//   auto h = std::make_shared<DataHolder<int>>();     // typed
//   h->ActOnSetDataChangedSP = [](const int& old, const int& now) { ... };
//   h->SetDataSpecific(3);                            // notifies (0, 3)
//   auto any = std::make_shared<DataHolder<>>();      // untyped: an Obj
//   any->SetDataObj(Obj(view));
//
// A holder remembers whether it was ever set and reports changes to its optional
// callbacks; RefSetOtherDataHolder2This links two owners to one holder. Holders are
// shared objects (create them with make_shared): linking hands out shared pointers.
// DataHolder_Struct makes its object on first access. AbleAndDoIng is the pair of flags
// "able" and "doing" that notifies its owner whenever doing changes.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/delegate.h"
#include "framework/exceptions.h"
#include "framework/extensions.h"
#include "framework/obj.h"
#include "framework/simple_uid.h"
#include "framework/type_name.h"
#include "platform/engine/log.h"

namespace Tovu {

// The identifier family of value holders.
struct HolderFamily {};

class IDataHolder {
 public:
  virtual ~IDataHolder() = default;
  virtual Obj GetDataObj() const = 0;
  virtual bool IsDefaultValue() const = 0;
};

template <class TDataType = void>
class DataHolder;

// The untyped holder (DataHolder<>): its value is an Obj.
template <>
class DataHolder<void> : public Object, public IDataHolder {
 public:
  using ChangedAction = std::function<void(const Obj& oldValue, const Obj& newValue)>;

  DataHolder() { Init(); }

  Obj GetDataObj() const override { return DataObj(); }
  // Untyped: no value; typed: the type's default value.
  bool IsDefaultValue() const override;
  virtual bool IsEverSetData() const { return _isEverSetData; }
  // The untyped value when there is one, else the typed one.
  virtual Obj DataObj() const { return _objData.HasValue() ? _objData : GetDataSpecificObj(); }
  // A new identifier generator with one identifier drawn; the warning flag cleared.
  virtual void Init();
  // Sets the value through the untyped face; the change callback runs when it differs.
  virtual void SetDataObj(const Obj& obj);
  // Stores without notifying.
  virtual void InnerSetDataObj(const Obj& data) { _objData = data; }
  // Untyped: none. Typed: the typed value once it was ever set.
  virtual Obj GetDataSpecificObj() const { return {}; }
  // Makes the caller's variable refer to this holder, taking over its value when this
  // one holds none. Two different values are refused with an error line; the variable
  // then keeps its holder.
  virtual void RefSetOtherIDataHolder2This(std::shared_ptr<IDataHolder>& dHolderOther);
  void RefSetOtherDataHolder2This(std::shared_ptr<DataHolder<>>& dHolderOther);
  // Untyped: the other's value is the very same object as this one's.
  virtual bool IsDataEqual2Other(const IDataHolder* other) const;
  // Copies the other's value into this holder (after a reset that keeps the ever-set flag).
  virtual void SetData2OtherHolderData(const IDataHolder* other);
  // Sets the value to none (untyped) or the default (typed), notifying like any set;
  // clears the ever-set flag when asked.
  virtual void ResetData2NullDefault(bool isResetIsEverFlag = false);

  void PreSetData() { _isEverSetData = true; }

  int64_t UID() const { return s_uid ? s_uid->UID() : SimpleUID::Invalid_UID; }
  const S_SimpleUID<HolderFamily>* UIDGenerator() const { return s_uid.get(); }

  // Enables the typed holder's boxing message.
  bool IsLogWarning = false;
  ChangedAction ActOnSetDataChanged;

  static constexpr const char* kLinkRefusedText =
      "holder内容不同, 必须保证dHolderOther没有值, 因为不能确定值应该用哪个或者是否应该释放, SetNull处理好以后再调用";

 protected:
  // Whether `var` may be made to refer to this holder (step 1 of linking).
  bool TakeOverFrom(const std::shared_ptr<IDataHolder>& var);

  bool _isEverSetData = false;
  Obj _objData;
  std::unique_ptr<S_SimpleUID<HolderFamily>> s_uid;
};

// A holder of a TDataType value (the type's default at first).
template <class TDataType>
class DataHolder : public DataHolder<void> {
 public:
  using ChangedActionSP = std::function<void(const TDataType& oldValue, const TDataType& newValue)>;

  const TDataType& DataSpecific() const { return _dataWithType; }
  const TDataType& DataSpecificCanSet() const { return _dataWithType; }
  void DataSpecificCanSet(const TDataType& data) { SetDataSpecific(data); }

  bool IsDefaultValue() const override { return GenericExtention::IsDefaultValue(_dataWithType); }

  // Converts and stores through SetDataSpecific; a value of another type throws
  // InvalidCast. With IsLogWarning, a plain value type logs that it was boxed.
  void InnerSetDataObj(const Obj& objData) override {
    if (IsLogWarning && !IsReferenceLikeV<TDataType>)
      engine::log::Error(TypeName<TDataType>::Full() + " cause boxing, use SetDataSpecific instead");
    SetDataSpecific(FromObj(objData));
  }

  Obj GetDataSpecificObj() const override { return _isEverSetData ? ToObj(_dataWithType) : Obj(); }

  bool IsDataEqual2Other(const IDataHolder* other) const override {
    if (auto* same = dynamic_cast<const DataHolder<TDataType>*>(other))
      return GenericExtention::SafeEqualsTryIEquatable(_dataWithType, same->_dataWithType);
    return DataHolder<void>::IsDataEqual2Other(other);
  }

  void SetData2OtherHolderData(const IDataHolder* other) override {
    ResetData2NullDefault(false);
    if (!other) {
      SetDataSpecific(TDataType{});
      return;
    }
    if (auto* same = dynamic_cast<const DataHolder<TDataType>*>(other)) {
      SetDataSpecific(same->_dataWithType);
      return;
    }
    SetDataObj(other->GetDataObj());
  }

  void ResetData2NullDefault(bool isResetIsEverFlag = false) override {
    SetDataSpecific(TDataType{});
    if (isResetIsEverFlag) _isEverSetData = false;
  }

  // Stores the value; the typed callback runs when it differs from the old one.
  virtual void SetDataSpecific(const TDataType& data) {
    _isEverSetData = true;
    TDataType old = _dataWithType;
    _dataWithType = data;
    if (ActOnSetDataChangedSP && !GenericExtention::SafeEqualsTryIEquatable(old, data))
      ActOnSetDataChangedSP(old, _dataWithType);
  }

  ChangedActionSP ActOnSetDataChangedSP;

  static Obj ToObj(const TDataType& v) {
    if constexpr (std::is_constructible_v<Obj, const TDataType&>)
      return Obj(v);
    else
      return Obj::Box(v);
  }
  static TDataType FromObj(const Obj& o) {
    if constexpr (IsSharedObjectPtr<TDataType>::value) {
      return o.As<TDataType>();  // absent stays absent
    } else {
      if (o.IsEmpty()) {
        if constexpr (IsReferenceLikeV<TDataType>)
          return TDataType{};
        else
          throw InvalidCast(TypeName<TDataType>::Full(), "absent");
      }
      return o.As<TDataType>();
    }
  }

 protected:
  TDataType _dataWithType{};
};

// An object embedded in its owner, made by T's parameterless constructor on first access.
template <class T>
class DataHolder_Struct {
 public:
  T& DataOrNewData() { return InitOrGetData(); }
  T& InitOrGetData() {
    InitDataIfNull();
    return *_datafield;
  }
  void InitDataIfNull() {
    if (!_datafield) _datafield = std::make_shared<T>();
  }
  bool HasData() const { return static_cast<bool>(_datafield); }

  bool IsSetDifDataWarning = false;

 private:
  std::shared_ptr<T> _datafield;
};

class UtilsCommonS {
 public:
  // `state` holds and no extra flag is false (an empty list passes).
  static bool AndCombineState(bool state, const std::vector<bool>& exAbles) {
    if (!state) return false;
    for (bool b : exAbles)
      if (!b) return false;
    return true;
  }
  // One text builder shared by its users, made on first use.
  static std::string& StrBuilder();
};

// Able and doing, for an owner of type T (passed to the notification).
template <class T>
class AbleAndDoIng {
 public:
  using Action = Delegate<void(T, bool)>;
  using Notification = MulticastDelegate<void(T, bool)>;

  AbleAndDoIng(T parent, Action notification) : _dHSimpleSetDoing(std::make_shared<DataHolder<Notification>>()), _parent(parent) {
    Notification n;
    n.Add(std::move(notification));
    _dHSimpleSetDoing->SetDataSpecific(n);
    _isAble = true;
  }

  bool IsAble() const { return _isAble; }
  bool IsDoIng() const { return _isDoIng; }
  const T& Parent() const { return _parent; }
  DataHolder<Notification>& DHSimpleSetDoing() { return *_dHSimpleSetDoing; }
  const Notification& ActSimpleSetDoIng() const { return _dHSimpleSetDoing->DataSpecific(); }
  void ActSimpleSetDoIng(const Notification& n) { _dHSimpleSetDoing->SetDataSpecific(n); }

  bool IsAbleWithEx(const std::vector<bool>& exAbles = {}) const { return UtilsCommonS::AndCombineState(_isAble, exAbles); }

  // A change of able starts doing (when every extra flag holds) or stops it.
  void SetAble(bool isAble, const std::vector<bool>& exAbles = {}) {
    if (isAble == _isAble) return;
    _isAble = isAble;
    ForceSetDoing(UtilsCommonS::AndCombineState(isAble, exAbles));
  }

  void SetDoIng(bool isShouldDo, const std::vector<bool>& exAbles = {}) {
    ForceSetDoing(IsAbleWithEx(exAbles) ? isShouldDo : false);
  }

  bool TryCheckDoingChanged(bool newState) const { return newState != _isDoIng; }

  // Notifies (owner, isDoing) when it differs, and only then stores it.
  void ForceSetDoing(bool isDoing) {
    if (isDoing == _isDoIng) return;
    const Notification& n = ActSimpleSetDoIng();
    if (!n.Empty()) n.Invoke(_parent, isDoing);
    _isDoIng = isDoing;
  }

  // Runs `actDo` for the length of one doing phase: attached when doing starts (and
  // told so), told when it stops, then detached.
  void SetDoingWithAct(bool isShouldDo, const Action& actDo, const std::vector<bool>& exAbles = {}) {
    const bool wanted = isShouldDo && IsAbleWithEx(exAbles);
    if (wanted == _isDoIng) return;
    if (wanted) {
      Notification n = ActSimpleSetDoIng();
      n.Add(actDo);
      ActSimpleSetDoIng(n);
      SetDoIng(true);
    } else {
      SetDoIng(false);
      Notification n = ActSimpleSetDoIng();
      n.RemoveLast(actDo);
      ActSimpleSetDoIng(n);
    }
  }

 private:
  bool _isAble = true;
  bool _isDoIng = false;
  std::shared_ptr<DataHolder<Notification>> _dHSimpleSetDoing;
  T _parent;
};

}  // namespace Tovu
