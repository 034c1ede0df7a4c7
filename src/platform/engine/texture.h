#pragma once
// Texture stand-ins. Nothing is drawn headless: a render texture keeps a picture, the
// record of what the last camera render into it saw, and a readable texture copies that
// picture from the active render target, so tests can check what a render produced.
//
//   auto rt = RenderTexture::Create(128, 128, 24);
//   camera->targetTexture = rt;  camera->Render();
//   RenderTexture::SetActive(rt);
//   auto tex = ReadableTexture::Create(128, 128);
//   tex->ReadPixels({0, 0, 128, 128}, 0, 0);  tex->Apply();
//
// Textures are shared: whoever holds one keeps the object; Destroy frees its content at
// once, and a destroyed texture ignores further use. The active render target is
// forgotten when the engine shuts down. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, Depth, ARGBHalf, RGB565, ARGB4444 };
enum class FilterMode { Point, Bilinear, Trilinear };

// What a render put into a target.
struct Picture {
  uint64_t serial = 0;  // the render that made it; 0 = never drawn
  Color background = Color::Clear();
  std::vector<std::string> drawn;  // names of the entities whose renderers were drawn, in order
  bool operator==(const Picture&) const = default;
};

class RenderTexture {
 public:
  // `depth`: depth-buffer bits. Sizes below 1 become 1.
  static std::shared_ptr<RenderTexture> Create(
      int width, int height, int depth = 24,
      RenderTextureFormat format = RenderTextureFormat::ARGB32);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  int antiAliasing = 1;  // samples per pixel
  FilterMode filterMode = FilterMode::Bilinear;
  int anisoLevel = 0;
  bool useMipMap = false;

  const Picture& picture() const { return picture_; }
  // Written by a camera render; ignored once destroyed.
  void SetPicture(Picture picture);

  void Destroy();
  bool isDestroyed() const { return destroyed_; }

  // The target pixels are read from; none by default.
  static const std::shared_ptr<RenderTexture>& Active();
  static void SetActive(std::shared_ptr<RenderTexture> target);
  // Created and not yet destroyed (nor freed).
  static int LiveCount();

 private:
  RenderTexture(int width, int height, int depth, RenderTextureFormat format);
  int width_, height_, depth_;
  RenderTextureFormat format_;
  Picture picture_;
  bool destroyed_ = false;
};

// A texture whose pixels the program can read: filled from the active render target.
class ReadableTexture {
 public:
  // Sizes below 1 become 1.
  static std::shared_ptr<ReadableTexture> Create(int width, int height);
  ~ReadableTexture();
  ReadableTexture(const ReadableTexture&) = delete;
  ReadableTexture& operator=(const ReadableTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Copies the active render target's picture (whole; `source` is recorded, the
  // destination corner is not used). Without an active (or with a destroyed) target
  // nothing is copied and a warning is logged.
  void ReadPixels(const Rect& source, int destX, int destY);
  // Uploads what was read: the copy becomes what the texture shows.
  void Apply();

  // What was read (pending until Apply) and what the texture shows.
  const Picture& readPicture() const { return read_; }
  const Picture& picture() const { return applied_; }
  const Rect& lastReadRect() const { return lastRead_; }
  int readCount() const { return reads_; }
  int applyCount() const { return applies_; }

  void Destroy();
  bool isDestroyed() const { return destroyed_; }
  static int LiveCount();

 private:
  ReadableTexture(int width, int height);
  int width_, height_;
  Picture read_, applied_;
  Rect lastRead_;
  int reads_ = 0, applies_ = 0;
  bool destroyed_ = false;
};

}  // namespace engine
