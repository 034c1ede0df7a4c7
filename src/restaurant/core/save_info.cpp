/*
 * Gathers the live game state into one save record and converts that record to and from JSON.
 * UpdateData asks the wallet, the clock, the restaurant chain and the economy and progress
 * managers for their parts, and ToJson writes the result. FromJson goes the other way, using
 * Reader to check member types and collect the first error, and hands over a record only when the
 * whole text has passed. Keys are spelled out separately in ToJson and FromJson, so a renamed or
 * added member needs both changed. Values are checked for type and size here, not for whether they
 * fit the tables or enums.
 */
#include "restaurant/core/save_info.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"

namespace Tovu::Restaurant {

using OJson = nlohmann::ordered_json;

// --- snapshot ---

void Data::Update() {
  const DataMGR& w = DataMGR::Instance();
  dollar = NumTool::ToExactStr(w.dollar);
  diamond = w.diamond;
  prestige = w.prestige;
}

void OfflineTimer::Update() {
  // The clock is read once so that all six fields describe the same moment; separate reads around
  // 12:59:59 could mix the old hour with the new minute.
  const LocalDateTime now = LocalClock::Now();
  year = now.year;
  month = now.month;
  day = now.day;
  hour = now.hour;
  minute = now.minute;
  second = now.second;
}

LocalDateTime OfflineTimer::ToDateTime() const {
  LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

double OfflineTimer::SecondsUntil(const LocalDateTime& now) const {
  if (!IsValid() || !LocalClock::IsValid(now)) return 0;
  // The saved time goes first, so elapsed time is positive: a snapshot at 10:00:00 and a now of
  // 10:01:30 on the same day give 90.
  return LocalClock::SecondsBetween(ToDateTime(), now);
}

LockMode DefaultLockMode(size_t row) {
  return row == 0 ? LockMode::UNLOCKED : (row == 1 ? LockMode::TO_UNLOCK : LockMode::LOCKED);
}

MachineInfos DefaultMachineInfos() {
  MachineInfos m;
  const auto& rows = MachineConfs::Instance().configs;
  // Counts by index because the lock mode depends on the row's position; level and segLevel stay
  // at MachineInfo's initial 1.
  for (size_t i = 0; i < rows.size(); ++i) {
    MachineInfo info;
    info.id = rows[i].ID;
    info.lockMode = DefaultLockMode(i);
    m.infos.push_back(std::move(info));
  }
  return m;
}

DeptInfos DefaultDeptInfos() {
  DeptInfos d;
  for (const auto& row : DeptsConfs::Instance().confs) {
    DeptInfo info;
    info.type = row.type;
    d.infos.push_back(info);
  }
  return d;
}

// The record passes itself to the economy, which fills it in place; the department and improvement
// records below work the same way.
void MachineInfos::UpdateData() { AskEconomy().machineInfos(*this); }

void DeptInfos::UpdateData() { AskEconomy().deptInfos(*this); }

void ImproveInfos::UpdateData() { AskEconomy().improveInfos(*this); }

// Declared in progress_records.h and defined here with the other fillers, as is the task record's
// UpdateData.
void GuideInfos::Update() { AskProgress().guideInfos(*this); }

void TaskInfos::UpdateData() { AskProgress().taskInfos(*this); }

// Guides and tasks are described as appended, so this should run on a fresh record; filling the
// same one twice would list them twice.
void SceneSaveInfo::UpdateData() {
  version = engine::app::Version();
  ProgressAnswers& progress = AskProgress();
  firstGuideFinished = progress.firstGuideFinished();
  multiGuideInfos.Update();
  data.Update();
  machineInfos.UpdateData();
  deptInfos.UpdateData();
  // During a restaurant switch this is already the new restaurant while the live levels are still
  // the old one's; ApplyRestaurantStart replaces the parts that differ.
  restarantID = RestarantDataMGR::Instance().curID;
  offlineTimer.Update();
  AskEconomy().adTimers(adProfitsTimer, adCarTimer);
  taskInfos.UpdateData();
  improveInfos.UpdateData();
  AskEconomy().owedOffline(owedOfflineTimer);
}

// Leaves restarantID alone, so it must already name the restaurant of conf. In data just the money
// changes; diamond and prestige stay.
void SceneSaveInfo::ApplyRestaurantStart(const RestarantConf& conf) {
  data.dollar = NumTool::ToExactStr(conf.cash);
  machineInfos = DefaultMachineInfos();
  deptInfos = DefaultDeptInfos();
}

// --- writing ---

std::string SceneSaveInfo::ToJson() const {
  // ordered_json keeps insertion order, where the plain json type sorts its keys, so the order of
  // the assignments below is the order in the file.
  OJson j = OJson::object();
  j["version"] = version;
  j["restarantID"] = restarantID;
  j["firstGuideFinished"] = firstGuideFinished;
  // Starting from array() makes an empty list come out as [] and not as null, which a
  // default-constructed value would give.
  OJson guides = OJson::array();
  for (const auto& g : multiGuideInfos.infos)
    guides.push_back(OJson{{"type", static_cast<int32_t>(g.type)}, {"finished", g.finished}});
  // Lists sit inside an object under "infos", the shape Reader::Infos looks for.
  j["multiGuideInfos"] = OJson{{"infos", guides}};
  j["data"] = OJson{{"dollar", data.dollar}, {"diamond", data.diamond}, {"prestige", data.prestige}};
  j["offlineTimer"] = OJson{{"year", offlineTimer.year},     {"month", offlineTimer.month},
                            {"day", offlineTimer.day},       {"hour", offlineTimer.hour},
                            {"minute", offlineTimer.minute}, {"second", offlineTimer.second}};
  auto timer = [](const ADTimer& t) {
    return OJson{{"awardTimer", t.awardTimer}, {"cdTimer", t.cdTimer}, {"watchTimes", t.watchTimes}};
  };
  j["adProfitsTimer"] = timer(adProfitsTimer);
  j["adCarTimer"] = timer(adCarTimer);
  OJson machines = OJson::array();
  for (const auto& m : machineInfos.infos)
    machines.push_back(OJson{{"id", m.id},
                             {"level", m.level},
                             {"segLevel", m.segLevel},
                             {"lockMode", static_cast<int32_t>(m.lockMode)}});
  j["machineInfos"] = OJson{{"infos", machines}};
  OJson depts = OJson::array();
  for (const auto& d : deptInfos.infos)
    depts.push_back(OJson{{"type", static_cast<int32_t>(d.type)}, {"level", d.level}, {"employees", d.employees}});
  j["deptInfos"] = OJson{{"infos", depts}};
  OJson tasks = OJson::array();
  for (const auto& t : taskInfos.infos)
    tasks.push_back(OJson{{"ID", t.ID}, {"mode", static_cast<int32_t>(t.mode)}, {"taskNum", t.taskNum}});
  j["taskInfos"] = OJson{{"infos", tasks}};
  OJson improves = OJson::array();
  for (const auto& i : improveInfos.infos) improves.push_back(OJson{{"ID", i.ID}, {"level", i.level}});
  j["improveInfos"] = OJson{{"infos", improves}};
  // Absent from every save in which nothing is owed, as from those of earlier versions.
  if (!owedOfflineTimer.IsNone())
    j["owedOfflineTimer"] =
        OJson{{"awayTimer", owedOfflineTimer.awayTimer}, {"profitTimer", owedOfflineTimer.profitTimer}};
  // nlohmann's dump throws when a string is not valid UTF-8, so the IDs and texts put into the
  // record have to be.
  return j.dump(4);
}

// --- reading ---

namespace {

// Reads members by name with their types checked; the first mismatch is kept.
class Reader {
 public:
  // Reading may go on after a mismatch, since the error stays set; the caller can test once after
  // many reads.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // A JSON null counts as missing, so the target keeps its default. The pointer returned leads
  // into the parsed tree and is valid only while that tree lives.
  const engine::Json* Member(const engine::Json& obj, const char* key) {
    const engine::Json* v = engine::json::Find(obj, key);
    return v && !v->is_null() ? v : nullptr;
  }

  // The prefix in where is joined to the key for the error text, so "data." and "dollar" are
  // reported as data.dollar. On a mismatch out keeps its value.
  void Text(const engine::Json& obj, const char* key, std::string& out, const std::string& where) {
    const engine::Json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_string()) return Fail(where + key, "text");
    out = v->get<std::string>();
  }

  void Flag(const engine::Json& obj, const char* key, bool& out, const std::string& where) {
    const engine::Json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_boolean()) return Fail(where + key, "true or false");
    out = v->get<bool>();
  }

  void Int(const engine::Json& obj, const char* key, int32_t& out, const std::string& where) {
    const engine::Json* v = Member(obj, key);
    if (!v) return;
    double d = 0;
    // This test is true for signed and unsigned numbers alike. Unsigned ones are handled first
    // because a value above the int64 range would change if read as int64_t. 3000000000 is refused
    // for exceeding INT32_MAX, 2147483647.
    if (v->is_number_integer()) {
      if (v->is_number_unsigned()) {
        const uint64_t u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(INT32_MAX)) return Fail(where + key, "a 32-bit integer");
        out = static_cast<int32_t>(u);
        return;
      }
      const int64_t i = v->get<int64_t>();
      if (i < INT32_MIN || i > INT32_MAX) return Fail(where + key, "a 32-bit integer");
      out = static_cast<int32_t>(i);
      return;
    }
    if (!v->is_number_float()) return Fail(where + key, "an integer");
    d = v->get<double>();
    // Whole numbers written as fractions or with an exponent pass: 5.0 gives 5 and 1e3 gives 1000,
    // while 2.5 is refused. The range has to be tested before the cast, because converting a
    // double that does not fit an int32_t is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX)
      return Fail(where + key, "a 32-bit integer");
    out = static_cast<int32_t>(d);
  }

  template <class E>
  void EnumValue(const engine::Json& obj, const char* key, E& out, const std::string& where) {
    // Starts from the present value so that a missing member, or one that Int refuses, leaves the
    // enum as it was.
    int32_t n = static_cast<int32_t>(out);
    Int(obj, key, n, where);
    out = static_cast<E>(n);  // range is checked when the record is restored
  }

  // Null means either missing or of the wrong type, and just the second sets an error. Callers
  // skip the part in both cases and rely on the later ok() test.
  const engine::Json* Object(const engine::Json& obj, const char* key, const std::string& where) {
    const engine::Json* v = Member(obj, key);
    if (!v) return nullptr;
    if (!v->is_object()) {
      Fail(where + key, "an object");
      return nullptr;
    }
    return v;
  }

  // The "infos" list of a record member.
  const engine::Json* Infos(const engine::Json& obj, const char* key, const std::string& where) {
    const engine::Json* rec = Object(obj, key, where);
    if (!rec) return nullptr;
    const engine::Json* list = Member(*rec, "infos");
    if (!list) return nullptr;
    if (!list->is_array()) {
      Fail(where + key + ".infos", "a list");
      return nullptr;
    }
    // All items are checked before the list is handed out, so callers can look up members in each
    // without testing its type.
    for (const auto& item : *list)
      if (!item.is_object()) {
        Fail(where + key + ".infos", "a list of objects");
        return nullptr;
      }
    return list;
  }

 private:
  void Fail(const std::string& member, const char* expected) {
    // Later mismatches are dropped, so the message names the first one in reading order, for
    // example "data.diamond is not an integer".
    if (error_.empty()) error_ = member + " is not " + expected;
  }
  std::string error_;
};

// The record nests four levels deep; far deeper text is no save and is not parsed.
bool NestsTooDeep(std::string_view text) {
  // Runs on the raw text before parsing, so the parser never has to descend that far. Depth 32
  // still passes; a 33rd bracket opened inside the others does not.
  constexpr int kMaxDepth = 32;
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    // Brackets inside strings are text and do not count. The escaped flag lasts for one character,
    // so \" does not end a string, whereas in \\" the quote does.
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

bool SceneSaveInfo::FromJson(std::string_view text, SceneSaveInfo& out, std::string& error) {
  if (NestsTooDeep(text)) {
    error = "nested too deeply";
    return false;
  }
  std::string parseError;
  const engine::Json j = engine::json::Parse(text, &parseError);
  // A failed parse shows up as nlohmann's discarded value, which must be ruled out before the tree
  // is used.
  if (j.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Reading into a local record leaves out untouched on failure, and its initial values stand in
  // for members the text lacks.
  SceneSaveInfo r;
  Reader rd;
  rd.Text(j, "version", r.version, "");
  rd.Text(j, "restarantID", r.restarantID, "");
  rd.Flag(j, "firstGuideFinished", r.firstGuideFinished, "");
  if (const auto* list = rd.Infos(j, "multiGuideInfos", ""))
    for (const auto& item : *list) {
      // A fresh item for each pass keeps values from leaking between entries; one without a type
      // stays at GuideType::FIRST.
      GuideInfo g;
      rd.EnumValue(item, "type", g.type, "multiGuideInfos.infos.");
      rd.Flag(item, "finished", g.finished, "multiGuideInfos.infos.");
      r.multiGuideInfos.infos.push_back(g);
    }
  if (const auto* d = rd.Object(j, "data", "")) {
    rd.Text(*d, "dollar", r.data.dollar, "data.");
    rd.Int(*d, "diamond", r.data.diamond, "data.");
    rd.Int(*d, "prestige", r.data.prestige, "data.");
    // The amount is tested only while no mismatch has been found, so an earlier error remains the
    // one reported. The message quotes at most 64 bytes of the text, however long it is.
    if (rd.ok() && NumTool::TryToDouble(r.data.dollar).status == NumTool::ParseStatus::BadNumber) {
      error = "data.dollar is not an amount: \"" + r.data.dollar.substr(0, 64) + "\"";
      return false;
    }
  }
  if (const auto* t = rd.Object(j, "offlineTimer", "")) {
    // Any 32-bit number is accepted in these fields; whether the six make a real date is decided
    // later by IsValid, and SecondsUntil gives 0 if they do not.
    rd.Int(*t, "year", r.offlineTimer.year, "offlineTimer.");
    rd.Int(*t, "month", r.offlineTimer.month, "offlineTimer.");
    rd.Int(*t, "day", r.offlineTimer.day, "offlineTimer.");
    rd.Int(*t, "hour", r.offlineTimer.hour, "offlineTimer.");
    rd.Int(*t, "minute", r.offlineTimer.minute, "offlineTimer.");
    rd.Int(*t, "second", r.offlineTimer.second, "offlineTimer.");
  }
  // Both boosts share one layout, so the key supplies the error prefix too, as in
  // adCarTimer.cdTimer.
  auto timer = [&](const char* key, ADTimer& t) {
    if (const auto* o = rd.Object(j, key, "")) {
      const std::string where = std::string(key) + ".";
      rd.Int(*o, "awardTimer", t.awardTimer, where);
      rd.Int(*o, "cdTimer", t.cdTimer, where);
      rd.Int(*o, "watchTimes", t.watchTimes, where);
    }
  };
  timer("adProfitsTimer", r.adProfitsTimer);
  timer("adCarTimer", r.adCarTimer);
  // A missing list leaves the record's list empty; the table defaults of DefaultMachineInfos are
  // not filled in here.
  if (const auto* list = rd.Infos(j, "machineInfos", ""))
    for (const auto& item : *list) {
      MachineInfo m;
      rd.Text(item, "id", m.id, "machineInfos.infos.");
      rd.Int(item, "level", m.level, "machineInfos.infos.");
      rd.Int(item, "segLevel", m.segLevel, "machineInfos.infos.");
      rd.EnumValue(item, "lockMode", m.lockMode, "machineInfos.infos.");
      r.machineInfos.infos.push_back(std::move(m));
    }
  if (const auto* list = rd.Infos(j, "deptInfos", ""))
    for (const auto& item : *list) {
      DeptInfo d;
      rd.EnumValue(item, "type", d.type, "deptInfos.infos.");
      rd.Int(item, "level", d.level, "deptInfos.infos.");
      rd.Int(item, "employees", d.employees, "deptInfos.infos.");
      r.deptInfos.infos.push_back(d);
    }
  if (const auto* list = rd.Infos(j, "taskInfos", ""))
    for (const auto& item : *list) {
      TaskInfo t;
      rd.Text(item, "ID", t.ID, "taskInfos.infos.");
      rd.EnumValue(item, "mode", t.mode, "taskInfos.infos.");
      rd.Int(item, "taskNum", t.taskNum, "taskInfos.infos.");
      r.taskInfos.infos.push_back(std::move(t));
    }
  if (const auto* list = rd.Infos(j, "improveInfos", ""))
    for (const auto& item : *list) {
      ImproveInfo i;
      rd.Text(item, "ID", i.ID, "improveInfos.infos.");
      rd.Int(item, "level", i.level, "improveInfos.infos.");
      r.improveInfos.infos.push_back(std::move(i));
    }
  // ToJson omits this member when nothing is owed; its absence leaves both timers at 0, which
  // IsNone reports as none.
  if (const auto* o = rd.Object(j, "owedOfflineTimer", "")) {
    rd.Int(*o, "awayTimer", r.owedOfflineTimer.awayTimer, "owedOfflineTimer.");
    rd.Int(*o, "profitTimer", r.owedOfflineTimer.profitTimer, "owedOfflineTimer.");
  }
  // One test covers all reads above. Items already added to r are discarded with it, so a single
  // bad member rejects the whole save.
  if (!rd.ok()) {
    error = rd.error();
    return false;
  }
  out = std::move(r);
  return true;
}

}  // namespace Tovu::Restaurant
