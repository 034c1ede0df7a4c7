#include "restaurant/core/data_mgr.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"

namespace Tovu::Restaurant {

namespace {

constexpr const char* kTag = "DataMGR";

// Adds in 64 bits; below 0 logs `label` with the would-be value and gives 0.
int32_t AddClamped(int32_t have, int32_t v, const char* label) {
  const int64_t sum = static_cast<int64_t>(have) + v;
  if (sum < 0) {
    engine::log::Error(std::string(label) + std::to_string(sum), kTag);
    return 0;
  }
  return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

bool Heard(const char* name) { return EventManager::Instance()->HasListeners(name); }
void Send(const char* name, Obj value) { EventManager::Instance()->SendEventMessage(name, {std::move(value)}); }
// A sale announces the new amount; the text is built only when someone listens.
void SendDollar(double v) {
  if (Heard(MESSAGE_ID::REFRESH_DOLLAR)) Send(MESSAGE_ID::REFRESH_DOLLAR, Obj(NumTool::ToStr(v, 0)));
}
void SendDiamond(int32_t v) { Send(MESSAGE_ID::REFRESH_DIAMOND, Obj(v)); }
void SendPrestige(int32_t v) { Send(MESSAGE_ID::REFRESH_PRESTIGE, Obj(v)); }

}  // namespace

void DataMGR::Init(bool checkDB) {
  dollar = RestarantDataMGR::Instance().GetCurrentData().conf->cash;
  const DatabaseMGR& db = DatabaseMGR::Instance();
  if (checkDB && db.hasDB) {
    dollar = NumTool::ToDouble(db.sceneInfo.data.dollar);
    diamond = db.sceneInfo.data.diamond;
    prestige = db.sceneInfo.data.prestige;
    AddPrestige(0);
  }
}

void DataMGR::Reset() {
  Init(false);
  // The new restaurant's levels are being built now; the switch is over for saves.
  RestarantDataMGR::Instance().SwitchDone();
}

void DataMGR::AddDollar(double v) {
  const double sum = dollar + v;
  if (!std::isfinite(v) || !std::isfinite(sum)) {
    engine::log::Error("AddDollar refused a non-finite amount: " + NumTool::ToStr(v, 0), kTag);
    return;
  }
  dollar = sum;
  if (dollar < 0) {
    engine::log::Error("dollar<0: " + NumTool::ToExactStr(dollar), kTag);
    dollar = 0;
  }
  SendDollar(dollar);
}

void DataMGR::AddDiamond(int32_t v) {
  diamond = AddClamped(diamond, v, "diamond<0: ");
  SendDiamond(diamond);
}

void DataMGR::AddPrestige(int32_t v) {
  prestige = AddClamped(prestige, v, "prestige<0: ");
  SendPrestige(prestige);
}

void DataMGR::UpdateResource() {
  SendDollar(dollar);
  SendDiamond(diamond);
  SendPrestige(prestige);
}

double DataMGR::BuyFood() {
  const double price = AskEconomy().machinePrice(true);
  ++sales;
  AddDollar(price);
  return price;
}

float DataMGR::GetMultiCustomerProb() { return AskEconomy().multiCustomerProb(); }

}  // namespace Tovu::Restaurant
