#pragma once
// ModelPreviewer: draws a 3D model (an object with its descendants) into a texture for
// the UI, seen by its own orthographic camera from a fixed angle, lit by its own light
// and kept apart from the scene on the render layer "ModelPreview".
//
//   auto* p = ModelPreviewer::Instance();         // on "ModelPreviewer" under "ManagerRoot"
//   auto tex = p->Preview(model, "chef", -1, -1, true);     // one shot, 128 x 128, cached
//   auto live = p->AddDynamicPreview("row3", model, true);  // drawn again every frame
//   image->setTexture(live->Img()->texture());
//   p->RemoveDynamicPreview("row3");              // the model gets its layer back
//
// A render moves the model and its descendants to the preview layer, frames its bounds
// (world space, unrotated root, world scale) with the camera looking along the Euler
// angles (x, y, 0), sets the ambient intensity to 0.6 for the render and back to 1 after
// it. The far clip is never below twice the model's size, and a model without renderers
// keeps the camera on its angles. A one-shot preview leaves the model on the preview
// layer; a dynamic preview gives it back its layer when disposed (or after every render,
// with IsRestoreGOLayerEveryFrame). A camera or light that is missing at a render is made
// again. Main thread only; renders run inside the calls and in the previewer's frame
// callback.
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/delegate.h"
#include "framework/obj.h"
#include "framework/pass_list.h"
#include "framework/singleton.h"
#include "platform/engine/camera.h"
#include "platform/engine/entity.h"
#include "platform/engine/texture.h"
#include "platform/ui/elements.h"

namespace Tovu::FGUI {

class DynamicPreviewInfo;

class ModelPreviewer : public Singleton<ModelPreviewer, ISeparateMode> {
  ENGINE_COMPONENT(ModelPreviewer)

 public:
  static constexpr int DefaultVale = -1;  // a size or angle argument asking for the default
  static constexpr int Def_RenderTexDepth = 24;
  static constexpr const char* kPreviewLayerName = "ModelPreview";
  static constexpr const char* kLightName = "PreviewLight";

  int WIDTH = 128;  // default texture size, pixels
  int HEIGHT = 128;
  float ANGLE_X = 30;  // default camera angles, degrees
  float ANGLE_Y = 45;
  engine::Ref<engine::Camera> renderCamera;
  engine::Ref<engine::Light> previewLight;
  int PreviewLayer = -1;  // the render layer "ModelPreview"

  static std::shared_ptr<engine::RenderTexture> CreateRenderTexture(
      int width, int height, int depth = Def_RenderTexDepth,
      engine::RenderTextureFormat format = engine::RenderTextureFormat::ARGB32);
  // The layer of `obj` and of all its descendants; nothing for no object.
  static void SetLayerRecursively(engine::Entity* obj, int lay);

  // Renders `go` into `rt` (which stays the active render target); returns the object's
  // layer before the call, or -1 (nothing done) for no object.
  int PreviewRender(engine::Entity* go, const std::shared_ptr<engine::RenderTexture>& rt,
                    float cameraAngleX, float camerangleY, float ratioCameraSize = 1.0f);
  // After a render: destroys the active render target when asked, clears the targets,
  // switches camera and light off and sets the ambient intensity to 1.
  void CleanRender(bool isDestroyRenderTexture);

  // A one-shot picture of `go` (none for no object). Sizes of -1 take WIDTH / HEIGHT.
  // With `isUseCache` an empty key gives none and a picture cached under the key is
  // returned without rendering; a new one is cached.
  std::shared_ptr<engine::ReadableTexture> Preview(engine::Entity* go, const std::string& key,
                                                   float camAngleX, float camAngleY,
                                                   int width = DefaultVale,
                                                   int height = DefaultVale,
                                                   bool isUseCache = true);
  // The same from ANGLE_X and ANGLE_Y.
  std::shared_ptr<engine::ReadableTexture> Preview(engine::Entity* go, const std::string& key,
                                                   int width = DefaultVale,
                                                   int height = DefaultVale,
                                                   bool isUseCache = true);
  // The default angles, no key, no cache.
  std::shared_ptr<engine::ReadableTexture> Preview(engine::Entity* go, int width, int height);

  std::shared_ptr<engine::ReadableTexture> GetCachedPreviewTexture(const std::string& key) const;
  // Forgets the picture; whoever holds it keeps it.
  void RemoveCache(const std::string& key);

  // The dynamic preview of `cacheKey`, made when there is none (an existing one is
  // returned unchanged); none for no object. Sizes of -1 take WIDTH / HEIGHT, angles of
  // -1 ANGLE_X / ANGLE_Y. With `isRenderNow` it renders at once.
  std::shared_ptr<DynamicPreviewInfo> AddDynamicPreview(
      const std::string& cacheKey, engine::Entity* go, bool isRenderNow, int width = DefaultVale,
      int height = DefaultVale, float ratioCameraSize = 1.0f, float cameraAngleX = DefaultVale,
      float camerangleY = DefaultVale);
  std::shared_ptr<DynamicPreviewInfo> GetDynamicPreview(const std::string& key) const;
  // Disposes and forgets the preview; an unknown key does nothing.
  void RemoveDynamicPreview(const std::string& key);
  void ClearDynamicPreview();
  // Every dynamic preview, then the picture cache (the pictures are not destroyed).
  void Clear();

  void OnCreate() override;
  // Renders every dynamic preview with IsAutoUpdate, in the order they were added.
  void OnFrame() override;

 private:
  // The camera on the previewer's own object, and the light under it, when missing.
  void EnsureCamera();
  void EnsureLight();

  std::unordered_map<std::string, std::shared_ptr<engine::ReadableTexture>> cachedTextures;
  PassList<std::string, DynamicPreviewInfo> _dicKey2DynamicRenderInfo;
};

// One dynamic preview: a render texture drawn again every frame (at most once a frame),
// with an optional UI image over it and an optional readable copy.
class DynamicPreviewInfo : public Object {
 public:
  DynamicPreviewInfo(std::string key, engine::Entity* go, int width, int height, float cameraAngleX,
                     float camerangleY, float ratioCameraSize = 1.0f);

  std::shared_ptr<engine::RenderTexture> RenderTex;
  // Called after every render with the preview.
  MulticastDelegate<void(DynamicPreviewInfo&)> OnPostRender;
  float CameraAngleX;
  float CameraAngleY;
  int RenderFrame = -1;  // engine frame of the last render; -1: never rendered
  std::string Key;
  bool IsRestoreGOLayerEveryFrame = false;
  bool IsRestoreGOLayerWhenDispose = true;
  bool IsAutoUpdate = true;
  float RatioCameraSize = 1.0f;

  // The previewed object (none once destroyed). A new one first gives the old one back
  // its layer.
  engine::Entity* Go() const { return _go.getLive(); }
  void Go(engine::Entity* go);
  // Made on first read while the render texture exists: a UI image without blending over
  // the render texture; a readable copy (filled from the next render on); a UI texture
  // over the readable copy.
  const std::shared_ptr<ui::Image>& Img();
  const std::shared_ptr<engine::ReadableTexture>& Tex2D();
  const std::shared_ptr<ui::Texture>& NTex();

  // At most once per engine frame: ForceRender, then OnPostRender.
  void Render();
  void ForceRender();
  // Remembers the first layer given; a later one other than the preview layer means
  // someone else moved the object, which is logged ("layer <n>").
  void SetOldGoLayer(int val);
  // Gives the object and its descendants the remembered layer, then forgets it.
  void RestoreGoLayer();
  int OldGoLayer() const { return _valGoLayer; }
  // Gives the layer back (with IsRestoreGOLayerWhenDispose) and frees the textures and
  // the UI objects; later renders do nothing.
  void Dispose();
  bool IsDisposed() const { return _isDisposed; }

 private:
  std::shared_ptr<ui::Image> _image;
  std::shared_ptr<ui::Texture> _nTex;
  engine::Ref<engine::Entity> _go;
  std::shared_ptr<engine::ReadableTexture> _tex2D;
  int _valGoLayer = -1;
  bool _isDisposed = false;
};

}  // namespace Tovu::FGUI
