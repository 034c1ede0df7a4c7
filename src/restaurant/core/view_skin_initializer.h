#pragma once
// Where the screens' view skins would be registered with the view framework. The game
// has none: both hooks register nothing. UIFrameWork::Initialize runs Initialize once
// the view framework has read its settings.
namespace Tovu::Restaurant {

class ViewSkinInitializer {
 public:
  static void Initialize() {}
  static void InitBasic() {}
};

}  // namespace Tovu::Restaurant
