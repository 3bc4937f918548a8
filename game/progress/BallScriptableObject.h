// One ball style of the catalogue (assets/Balls/*.json) and whether the player owns it, stored
// under a key holding the product name, so another product name starts with no ball owned.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Asset;
}

namespace Orvane {

class BallScriptableObject {
 public:
  using List = std::vector<std::shared_ptr<BallScriptableObject>>;

  // Designer-set, in asset order.
  int ID = 0;
  std::string Preview;   // resource path of the preview sprite
  std::string Material;  // name of the material applied to the ball
  int Cost = 0;          // price in gold; 0 or less is free

  // Reads one catalogue asset; throws engine::JsonError naming the file and field when it is malformed.
  static std::shared_ptr<BallScriptableObject> FromAsset(const engine::Asset& asset);

  // Every ball style under the resource folder "Balls", by ID (equal IDs keep load order). Loaded on
  // the first call; every later call returns the same list, whatever has been added to the folder.
  static const List& Balls();

  bool GetIsPurchased() const;  // true exactly when the stored value is 1
  void SetIsPurchased(bool value);  // saves at once

 private:
  std::string m_keyIsPurchased() const;
};

}  // namespace Orvane
