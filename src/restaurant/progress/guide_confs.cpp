#include "restaurant/progress/guide_confs.h"

#include "restaurant/core/design_table.h"

namespace Tovu::Restaurant {

GuideConfs::GuideConfs() {
  DesignTable table("GuideData");
  Load(table);
}

void GuideConfs::Load(DesignTable& table) {
  confs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    GuideConf c;
    c.guideType = r.Enum<GuideType>("guideType");
    c.ID = r.Text("ID");
    c.enableDuration = r.Bool("enableDuration");
    c.duration = r.Float("duration");
    if (const std::string trigger = r.Text("trigger"); !trigger.empty()) {
      if (const auto m = ParseGuideMessage(trigger))
        c.trigger = *m;
      else
        r.Reject("trigger", "a guide message", trigger);
    }
    c.triggerID = r.Text("triggerID");
    c.triggerNum = r.Int("triggerNum");
    c.enableDialog = r.Bool("enableDialog");
    c.des = r.Text("des");
    c.clickToNext = r.Bool("clickToNext");
    c.clickToClose = r.Bool("clickToClose");
    c.enableCamera = r.Bool("enableCamera");
    c.lookAtPos = r.Vec3("lookAtPos");
    c.cameraSize = r.Float("cameraSize");
    c.moveSmoothTime = r.Float("moveSmoothTime");
    c.fallowType = r.Enum<CameraFallowType>("fallowType");
    c.enableArrow = r.Bool("enableArrow");
    c.arrowPos = r.Vec3("arrowPos");
    c.enableTask = r.Bool("enableTask");
    c.closeTask = r.Bool("closeTask");
    c.enableMainUI = r.Bool("enableMainUI");
    c.enableMask = r.Bool("enableMask");
    c.maskType = r.Enum<MaskType>("maskType");
    c.enableHighlight = r.Bool("enableHighlight");
    c.highlightSize = r.RectCell("highlightSize");
    c.enableFinger = r.Bool("enableFinger");
    c.enableToggle = r.Text("enableToggle");
    c.closeAD = r.Bool("closeAD");
    confs.push_back(std::move(c));
  }
  if (table.Refused("no guide is read")) confs.clear();
}

std::vector<GuideConf> GuideConfs::RowsOf(GuideType type) const {
  std::vector<GuideConf> rows;
  for (const auto& c : confs)
    if (c.guideType == type) rows.push_back(c);
  return rows;
}

}  // namespace Tovu::Restaurant
