/*
 * Renders a model through one shared camera and light, in two steps that have to be paired.
 * PreviewRender moves the model to the preview layer, places camera and light, draws, and leaves
 * the texture as the active render target; the caller then reads pixels if it wants them and ends
 * with CleanRender. Preview runs that pair once and hands back a readable copy, while
 * DynamicPreviewInfo::ForceRender runs it for a preview that keeps its texture. The camera, the
 * light, the ambient intensity and the active target are common to all previews, so one pair has
 * to finish before the next begins.
 */
#include "view/model_previewer.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "services/utils.h"

namespace Tovu::FGUI {

namespace {
constexpr float kRenderAmbient = 0.6f;
constexpr float kLightIntensity = 0.4f;
const engine::Color kLightColour{225.0f / 255.0f, 225.0f / 255.0f, 1.0f, 1.0f};
}  // namespace

// ---------------------------------------------------------------- ModelPreviewer

void ModelPreviewer::OnCreate() {
  Singleton::OnCreate();
  // Looked up before EnsureCamera and EnsureLight, because both build their culling masks from it.
  PreviewLayer = engine::layers::NameToLayer(kPreviewLayerName);
  transform().setPosition({0, 0, -2});
  if (!renderCamera) {
    EnsureCamera();
    EnsureLight();
  }
}

void ModelPreviewer::EnsureCamera() {
  // A camera destroyed in the meantime gives no live pointer here, so a new one is set up instead
  // of the dead one being used.
  if (renderCamera.getLive()) return;
  // The camera sits on the previewer's own entity, so placing it for a render moves the previewer,
  // and the light parented under it, as well.
  engine::Camera* cam = entity().GetOrAddComponent<engine::Camera>();
  cam->cullingMask = engine::layers::Mask(PreviewLayer);
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = engine::Color::Clear();
  cam->nearClipPlane = 0.0f;
  cam->orthographic = true;
  cam->setEnabled(true);
  renderCamera = engine::Ref<engine::Camera>(cam);
}

void ModelPreviewer::EnsureLight() {
  if (previewLight.getLive()) return;
  engine::Entity* e = engine::Entity::Create(kLightName);
  auto* light = e->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  light->color = kLightColour;
  light->intensity = kLightIntensity;
  light->cullingMask = engine::layers::Mask(PreviewLayer);
  e->transform().setEulerAngles({60, 0, 0});
  e->transform().SetParent(&transform());
  previewLight = engine::Ref<engine::Light>(light);
}

std::shared_ptr<engine::RenderTexture> ModelPreviewer::CreateRenderTexture(
    int width, int height, int depth, engine::RenderTextureFormat format) {
  auto rt = engine::RenderTexture::Create(width, height, depth, format);
  rt->antiAliasing = 1;
  rt->filterMode = engine::FilterMode::Bilinear;
  rt->anisoLevel = 0;
  rt->useMipMap = false;
  return rt;
}

void ModelPreviewer::SetLayerRecursively(engine::Entity* obj, int lay) {
  if (obj) obj->SetLayerRecursively(lay);
}

int ModelPreviewer::PreviewRender(engine::Entity* go,
                                  const std::shared_ptr<engine::RenderTexture>& rt,
                                  float cameraAngleX, float camerangleY, float ratioCameraSize) {
  if (!go) return -1;
  EnsureCamera();
  EnsureLight();
  // Read before the layer changes, since it is the caller's only way to restore the model. If an
  // earlier render left the model on the preview layer, this is PreviewLayer itself.
  const int oldLayer = go->layer();
  SetLayerRecursively(go, PreviewLayer);
  engine::lighting::SetAmbientIntensity(kRenderAmbient);

  const engine::Bounds bounds = Utils::CalculateBounds(&go->transform(), true, false, true);
  const float size = bounds.size().Magnitude();
  engine::Camera& cam = *renderCamera;
  engine::Transform& ct = cam.transform();
  ct.setPosition(bounds.center);
  cam.orthographicSize = bounds.extents.Magnitude() * ratioCameraSize;
  // Never 0: a pivot at the bounds' centre would clip the whole model away.
  const float distance = engine::Vector3::Distance(bounds.center, go->transform().position());
  // Extents (1, 2, 2) have length 3 and size (2, 4, 4) has length 6. The camera stands 6 from the
  // centre, so the model lies between depths 3 and 9. With the pivot at the centre the far plane
  // is max(0, 12, 0.01) = 12; with the pivot 1 away it is 20.
  cam.farClipPlane = std::max({20.0f * distance, 2.0f * size, 0.01f});

  const engine::Quaternion view = engine::Quaternion::Euler(cameraAngleX, camerangleY, 0);
  ct.setRotation(view);
  ct.setPosition(bounds.center - (view * engine::Vector3::Forward()) * size);
  // With a size of 0 the camera stands exactly on the centre and has no direction to look in, so
  // it keeps the rotation set from the angles.
  if (size > 0.0f) ct.LookAt(bounds.center);

  engine::Light& light = *previewLight;
  // Done after the camera has its final pose, which the light copies. The 60 degree tilt from
  // EnsureLight therefore lasts only until the first render.
  light.transform().SetPositionAndRotation(ct.position(), ct.rotation());
  cam.setEnabled(true);
  light.setEnabled(true);
  cam.targetTexture = rt;
  cam.Render();
  // Preview and ForceRender call ReadPixels next, which reads from the active target.
  engine::RenderTexture::SetActive(rt);
  return oldLayer;
}

void ModelPreviewer::CleanRender(bool isDestroyRenderTexture) {
  // Has to come before the active target is cleared: Preview keeps no handle to its render
  // texture, so this is where it is reached and destroyed.
  if (isDestroyRenderTexture)
    if (const auto& active = engine::RenderTexture::Active()) active->Destroy();
  engine::RenderTexture::SetActive(nullptr);
  if (engine::Camera* cam = renderCamera.getLive()) {
    cam->targetTexture = nullptr;
    cam->setEnabled(false);
  }
  if (engine::Light* light = previewLight.getLive()) light->setEnabled(false);
  engine::lighting::SetAmbientIntensity(1.0f);
}

std::shared_ptr<engine::ReadableTexture> ModelPreviewer::Preview(engine::Entity* go,
                                                                 const std::string& key,
                                                                 float camAngleX, float camAngleY,
                                                                 int width, int height,
                                                                 bool isUseCache) {
  if (!go) return nullptr;
  if (width == DefaultVale) width = WIDTH;
  if (height == DefaultVale) height = HEIGHT;
  if (isUseCache) {
    if (key.empty()) return nullptr;
    // The key alone decides. A picture cached at 128 x 128 is also returned when the call asks for
    // 256 x 256 or other angles.
    if (auto cached = GetCachedPreviewTexture(key)) return cached;
  }
  PreviewRender(go, CreateRenderTexture(width, height), camAngleX, camAngleY, 1.0f);
  auto tex = engine::ReadableTexture::Create(width, height);
  // Copies the pixels while the render texture is still active; CleanRender(true) below destroys
  // it.
  tex->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
  tex->Apply();
  CleanRender(true);
  if (isUseCache) cachedTextures[key] = tex;
  return tex;
}

std::shared_ptr<engine::ReadableTexture> ModelPreviewer::Preview(engine::Entity* go,
                                                                 const std::string& key, int width,
                                                                 int height, bool isUseCache) {
  return Preview(go, key, ANGLE_X, ANGLE_Y, width, height, isUseCache);
}

std::shared_ptr<engine::ReadableTexture> ModelPreviewer::Preview(engine::Entity* go, int width,
                                                                 int height) {
  return Preview(go, std::string(), ANGLE_X, ANGLE_Y, width, height, false);
}

std::shared_ptr<engine::ReadableTexture> ModelPreviewer::GetCachedPreviewTexture(
    const std::string& key) const {
  auto it = cachedTextures.find(key);
  return it == cachedTextures.end() ? nullptr : it->second;
}

void ModelPreviewer::RemoveCache(const std::string& key) { cachedTextures.erase(key); }

std::shared_ptr<DynamicPreviewInfo> ModelPreviewer::AddDynamicPreview(
    const std::string& cacheKey, engine::Entity* go, bool isRenderNow, int width, int height,
    float ratioCameraSize, float cameraAngleX, float camerangleY) {
  if (!go) return nullptr;
  std::shared_ptr<DynamicPreviewInfo> info = _dicKey2DynamicRenderInfo.Get(cacheKey);
  if (!info) {
    if (width == DefaultVale) width = WIDTH;
    if (height == DefaultVale) height = HEIGHT;
    // An angle of exactly -1 cannot be asked for here, as it selects the default. Preview replaces
    // only sizes and takes an angle of -1 literally.
    if (cameraAngleX == DefaultVale) cameraAngleX = ANGLE_X;
    if (camerangleY == DefaultVale) camerangleY = ANGLE_Y;
    info = std::make_shared<DynamicPreviewInfo>(cacheKey, go, width, height, cameraAngleX,
                                                camerangleY, ratioCameraSize);
    _dicKey2DynamicRenderInfo.Set(cacheKey, info);
  }
  // Goes through Render, so a preview already drawn in this frame is not drawn again.
  if (isRenderNow) info->Render();
  return info;
}

std::shared_ptr<DynamicPreviewInfo> ModelPreviewer::GetDynamicPreview(
    const std::string& key) const {
  return _dicKey2DynamicRenderInfo.Get(key);
}

void ModelPreviewer::RemoveDynamicPreview(const std::string& key) {
  if (std::shared_ptr<DynamicPreviewInfo> info = _dicKey2DynamicRenderInfo.Get(key)) {
    info->Dispose();
    // The local shared pointer keeps the preview alive through Dispose, and the entry is removed
    // only if it still holds this same preview.
    _dicKey2DynamicRenderInfo.RemoveIf(key, info.get());
  }
}

void ModelPreviewer::ClearDynamicPreview() {
  // Disposed before the list is emptied, so that models get their layers back and anyone still
  // holding a preview has one that no longer renders.
  _dicKey2DynamicRenderInfo.ForEach(
      [](const std::string&, DynamicPreviewInfo& info) { info.Dispose(); });
  _dicKey2DynamicRenderInfo.Clear();
}

void ModelPreviewer::Clear() {
  ClearDynamicPreview();
  cachedTextures.clear();
}

void ModelPreviewer::OnFrame() {
  _dicKey2DynamicRenderInfo.ForEach([](const std::string&, DynamicPreviewInfo& info) {
    if (info.IsAutoUpdate) info.Render();
  });
}

// ---------------------------------------------------------------- DynamicPreviewInfo

DynamicPreviewInfo::DynamicPreviewInfo(std::string key, engine::Entity* go, int width, int height,
                                       float cameraAngleX, float camerangleY, float ratioCameraSize)
    : RenderTex(ModelPreviewer::CreateRenderTexture(width, height)),
      CameraAngleX(cameraAngleX),
      CameraAngleY(camerangleY),
      Key(std::move(key)),
      RatioCameraSize(ratioCameraSize),
      _go(go) {}

void DynamicPreviewInfo::Go(engine::Entity* go) {
  if (go == _go.get()) return;
  // Runs while _go still names the old object, because RestoreGoLayer works on Go(). It also
  // resets the remembered layer, so the next render records the new object's own.
  RestoreGoLayer();
  _go = engine::Ref<engine::Entity>(go);
}

const std::shared_ptr<ui::Image>& DynamicPreviewInfo::Img() {
  if (!_image && RenderTex) {
    _image = std::make_shared<ui::Image>();
    _image->setBlendMode(ui::BlendMode::None);
    _image->setTexture(
        std::make_shared<ui::Texture>(Key, RenderTex->width(), RenderTex->height(), RenderTex));
  }
  return _image;
}

const std::shared_ptr<engine::ReadableTexture>& DynamicPreviewInfo::Tex2D() {
  if (!_tex2D && RenderTex)
    _tex2D = engine::ReadableTexture::Create(RenderTex->width(), RenderTex->height());
  return _tex2D;
}

const std::shared_ptr<ui::Texture>& DynamicPreviewInfo::NTex() {
  if (!_nTex && RenderTex) {
    // Creates the readable copy if needed, and from then on each render also pays for reading the
    // pixels back.
    const auto& tex = Tex2D();
    _nTex = std::make_shared<ui::Texture>(Key, tex->width(), tex->height(), tex);
  }
  return _nTex;
}

void DynamicPreviewInfo::Render() {
  // ForceRender records the frame before OnPostRender runs, so after a completed render a handler
  // that calls Render again returns here instead of recursing.
  if (RenderFrame == static_cast<int>(engine::time::FrameCount())) return;
  ForceRender();
  OnPostRender.Invoke(*this);
}

void DynamicPreviewInfo::ForceRender() {
  if (_isDisposed) return;
  engine::Entity* go = Go();
  if (!go) {
    engine::log::Info("Go is null, key = " + Key);
    return;
  }
  ModelPreviewer* previewer = ModelPreviewer::Instance();
  SetOldGoLayer(
      previewer->PreviewRender(go, RenderTex, CameraAngleX, CameraAngleY, RatioCameraSize));
  // The copy is refreshed only once someone has asked for it through Tex2D or NTex, and before
  // CleanRender clears the active target.
  if (_tex2D) {
    _tex2D->ReadPixels(
        {0, 0, static_cast<float>(RenderTex->width()), static_cast<float>(RenderTex->height())}, 0,
        0);
    _tex2D->Apply();
  }
  // False keeps RenderTex, which the UI image shows and the next render draws into again.
  previewer->CleanRender(false);
  if (IsRestoreGOLayerEveryFrame) RestoreGoLayer();
  RenderFrame = static_cast<int>(engine::time::FrameCount());
}

void DynamicPreviewInfo::SetOldGoLayer(int val) {
  // For an object on layer 5 the first render stores 5. Later renders report the preview layer and
  // change nothing; a report of 7 is logged and 5 stays remembered. After RestoreGoLayer the value
  // is -1 and the next render stores afresh.
  if (_valGoLayer == -1) {
    _valGoLayer = val;
    return;
  }
  if (val != ModelPreviewer::Instance()->PreviewLayer)
    engine::log::Error("layer " + std::to_string(val));
}

void DynamicPreviewInfo::RestoreGoLayer() {
  if (_valGoLayer != -1)
    if (engine::Entity* go = Go(); go && go->layer() != _valGoLayer)
      go->SetLayerRecursively(_valGoLayer);
  // Forgotten even when the object is gone or already on its layer.
  _valGoLayer = -1;
}

void DynamicPreviewInfo::Dispose() {
  if (_isDisposed) return;
  // Set first, so a nested or repeated Dispose returns at once.
  _isDisposed = true;
  if (IsRestoreGOLayerWhenDispose) RestoreGoLayer();
  _valGoLayer = -1;
  if (RenderTex) RenderTex->Destroy();
  // With no render texture, Img, Tex2D and NTex return null from now on instead of building new
  // objects.
  RenderTex = nullptr;
  if (_image) _image->Dispose();
  _image = nullptr;
  if (_tex2D) _tex2D->Destroy();
  _tex2D = nullptr;
  if (_nTex) _nTex->Dispose();
  _nTex = nullptr;
}

}  // namespace Tovu::FGUI
