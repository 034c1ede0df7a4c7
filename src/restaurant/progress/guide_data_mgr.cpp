#include "restaurant/progress/guide_data_mgr.h"

#include "platform/engine/log.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/message_id.h"
#include "restaurant/progress/guide_confs.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Guide";
}

// --- GuideData ---

GuideData GuideData::Build(GuideType type, std::vector<GuideConf> rows) {
  GuideData g;
  g.type = type;
  g.confs = std::move(rows);
  const DatabaseMGR& db = DatabaseMGR::Instance();
  if (!db.hasDB) return g;
  if (type == GuideType::FIRST) {
    g.finished = db.sceneInfo.firstGuideFinished;
    return g;
  }
  for (const auto& info : db.sceneInfo.multiGuideInfos.infos)
    if (info.type == type) {
      g.finished = info.finished;
      break;
    }
  return g;
}

const GuideConf* GuideData::GetCurConf() const {
  if (stepIndex < 0 || static_cast<size_t>(stepIndex) >= confs.size()) return nullptr;
  return &confs[static_cast<size_t>(stepIndex)];
}

const GuideConf* GuideData::GetNextConf() const {
  const int64_t next = static_cast<int64_t>(stepIndex) + 1;
  if (next < 0 || static_cast<size_t>(next) >= confs.size()) return nullptr;
  return &confs[static_cast<size_t>(next)];
}

// --- GuideDataMGR ---

GuideDataMGR::GuideDataMGR() {
  ProgressAnswers& p = AskProgress();
  p.guidesBuilt = [] { return Instance().firstData != nullptr; };
  p.firstGuideFinished = [] {
    const GuideDataMGR& g = Instance();
    return g.firstData && g.firstData->finished;
  };
  p.guidesFinished = [] { return Instance().finished; };
  p.currentGuideStep = [] { return Instance().GetCurConf(); };
  p.guideInfos = [](GuideInfos& out) { Instance().FillInfos(out); };
}

void GuideDataMGR::Init() {
  const GuideConfs& table = GuideConfs::Instance();
  curData = nullptr;
  firstData = std::make_unique<GuideData>(
      GuideData::Build(GuideType::FIRST, table.RowsOf(GuideType::FIRST)));
  multiDatas.clear();
  for (const auto& [name, type] : EnumNames<GuideType>::kEntries) {
    if (type == GuideType::FIRST) continue;
    std::vector<GuideConf> rows = table.RowsOf(type);
    if (!rows.empty()) multiDatas.emplace(type, GuideData::Build(type, std::move(rows)));
  }
  // A second Init rebuilds the guides but must not make every message heard twice.
  if (listening_) return;
  EventManager* bus = EventManager::Instance();
  listening_ = bus->IsInitialized();
  bus->RegisterEvent(MESSAGE_ID::GUIDE_ACTION, owner_,
                     EventHandler::Bind<&GuideDataMGR::ReceiveGuideMsg>(this));
}

void GuideDataMGR::StartFirst() {
  if (!firstData) {
    engine::log::Error("StartFirst: the guides are not built", kTag);
    return;
  }
  curData = firstData.get();
}

const GuideConf* GuideDataMGR::GetCurConf() const {
  return curData ? curData->GetCurConf() : nullptr;
}

// Until the guides have their step machine, a message moves no guide on.
void GuideDataMGR::ReceiveGuideMsg(const std::vector<Obj>*) {}

void GuideDataMGR::FillInfos(GuideInfos& out) const {
  for (const auto& [type, guide] : multiDatas) out.infos.push_back({guide.type, guide.finished});
}

}  // namespace Tovu::Restaurant
