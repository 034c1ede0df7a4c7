#include "framework/gl_line_drawer.h"

#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/gesture.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"

namespace Tovu {

namespace {
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

struct Shared {
  std::shared_ptr<engine::Material> material;
};
engine::PerRun<Shared> g_shared;
Shared& S() { return *g_shared; }
}  // namespace

const std::shared_ptr<engine::Material>& GLLineDrawer::S_LineMaterial() {
  Shared& s = S();
  if (!s.material) {
    if (auto shader = engine::Shader::Find(kShaderName))
      s.material = std::make_shared<engine::Material>(std::move(shader));
    else
      engine::log::Error(std::string("line shader '") + kShaderName +
                         "' not found; lines are drawn without a material");
  }
  return s.material;
}

void GLLineDrawer::S_LineMaterial(std::shared_ptr<engine::Material> material) {
  S().material = std::move(material);
}

std::vector<engine::Vector3>& GLLineDrawer::ListLinePos() {
  if (!_listLinePos) _listLinePos.emplace();
  return *_listLinePos;
}

void GLLineDrawer::ListLinePos(std::vector<engine::Vector3> points) {
  _listLinePos = std::move(points);
  IsLineInfoUpdated = true;
}

void GLLineDrawer::UpdateLineParam() {
  if (engine::LineRenderer* r = LineRenderer()) UpdateLineParam(*r, LineParam);
}

void GLLineDrawer::UpdateLineParam(engine::LineRenderer& renderer, const LineRendererParam& param) {
  renderer.startWidth = param.WidthLineStart;
  renderer.endWidth = param.WidthLineEnd;
  renderer.startColor = param.colorLineStart;
  renderer.endColor = param.colorLineEnd;
  renderer.useWorldSpace = param.isUseWorldSpace;
}

void GLLineDrawer::Init() {
  IsLineInfoUpdated = false;
  engine::LineRenderer* r = entity().GetOrAddComponent<engine::LineRenderer>();
  _lineRenderer = engine::Ref<engine::LineRenderer>(r);
  r->setSharedMaterial(S_LineMaterial());
  LineParam = LineRendererParam{};
  r->setPositionCount(0);
  UpdateLineParam();
  r->sortingLayerName = "UI";
  r->sortingOrder = -1;
}

void GLLineDrawer::OnCreate() {
  Init();
  _guiToken = engine::gui::Subscribe(this, [this] { OnGUI(); });
}

void GLLineDrawer::OnDestroyed() { engine::gui::Unsubscribe(_guiToken); }

void GLLineDrawer::Load(const engine::Json& props) {
  IsDrawPosByMouse = engine::json::GetBool(props, "IsDrawPosByMouse", IsDrawPosByMouse);
}

void GLLineDrawer::OnFrame() {
  if (!IsDrawPosByMouse) return;
  namespace input = engine::input;
  if (input::GetButtonDown(0)) {
    if (engine::Camera* cam = engine::Camera::Main()) {
      const engine::Vector2 p = input::PointerPosition();
      ListLinePos().push_back(cam->ScreenToWorldPoint({p.x, p.y, 1.0f}));
    } else {
      engine::log::Warning("no main camera; the line point is dropped");
    }
    LineParam.colorLineStart = LineParam.colorLineEnd = kGreen;
    IsLineInfoUpdated = true;
  }
  if (input::GetButtonUp(0)) {
    LineParam.colorLineStart = LineParam.colorLineEnd = kRed;
    IsLineInfoUpdated = true;
  }
  if (input::GetButtonUp(1)) {
    ListLinePos().clear();
    IsLineInfoUpdated = true;
  }
}

void GLLineDrawer::OnGUI() {
  if (!IsLineInfoUpdated) return;
  engine::LineRenderer* r = LineRenderer();
  if (!r) return;
  UpdateLineParam(*r, LineParam);
  IsLineInfoUpdated = false;
  _aryPos = ListLinePos();
  r->setPositionCount(static_cast<int>(_aryPos.size()));
  r->SetPositions(_aryPos);
}

}  // namespace Tovu
