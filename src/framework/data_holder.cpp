/*
 * Both linking calls let TakeOverFrom settle which value survives before they redirect the
 * caller's pointer. Reset and copying go through SetDataObj, so they notify too, and virtual calls
 * let typed holders swap in their own storage and comparison.
 */
#include "framework/data_holder.h"

#include "platform/engine/per_run.h"

namespace Tovu {

bool DataHolder<void>::IsDefaultValue() const { return _objData.IsEmpty(); }

void DataHolder<void>::Init() {
  s_uid = std::make_unique<S_SimpleUID<HolderFamily>>();
  s_uid->NewUID();
  IsLogWarning = false;
}

void DataHolder<void>::SetDataObj(const Obj& obj) {
  // Must precede DataObj(): a typed holder reports its default only once the flag is set, so a
  // first set of an int to 3 notifies (0, 3), not (none, 3).
  PreSetData();
  const Obj old = DataObj();
  if (!ActOnSetDataChanged) {
    InnerSetDataObj(obj);
    return;
  }
  const bool same = ObjectExtention::SafeEquals(old, obj);
  InnerSetDataObj(obj);
  if (!same) ActOnSetDataChanged(old, DataObj());
}

bool DataHolder<void>::TakeOverFrom(const std::shared_ptr<IDataHolder>& var) {
  if (!var || var.get() == static_cast<IDataHolder*>(this)) return true;
  if (IsDefaultValue()) {
    SetData2OtherHolderData(var.get());
    return true;
  }
  // With ints, 3 here against 0 there keeps 3, while 3 against 5 is refused.
  if (!var->IsDefaultValue() && !IsDataEqual2Other(var.get())) {
    engine::log::Error(kLinkRefusedText);
    return false;
  }
  return true;
}

void DataHolder<void>::RefSetOtherIDataHolder2This(std::shared_ptr<IDataHolder>& dHolderOther) {
  if (!TakeOverFrom(dHolderOther)) return;
  dHolderOther = std::dynamic_pointer_cast<IDataHolder>(shared_from_this());
}

void DataHolder<void>::RefSetOtherDataHolder2This(std::shared_ptr<DataHolder<>>& dHolderOther) {
  if (!TakeOverFrom(dHolderOther)) return;
  dHolderOther = SharedFromThis(this);
}

bool DataHolder<void>::IsDataEqual2Other(const IDataHolder* other) const {
  return other && SameObject(other->GetDataObj(), DataObj());
}

void DataHolder<void>::SetData2OtherHolderData(const IDataHolder* other) {
  // Clears first, so passing this same holder would lose its value; TakeOverFrom returns early for
  // that case.
  ResetData2NullDefault(false);
  if (other) SetDataObj(other->GetDataObj());
}

void DataHolder<void>::ResetData2NullDefault(bool isResetIsEverFlag) {
  SetDataObj(Obj());
  // Comes last because SetDataObj raises the flag again.
  if (isResetIsEverFlag) _isEverSetData = false;
}

namespace {
engine::PerRun<std::string> g_strBuilder;
}  // namespace

std::string& UtilsCommonS::StrBuilder() { return *g_strBuilder; }

}  // namespace Tovu
