/*
 * Builds ball styles from catalogue assets, hands out one shared list of them and keeps ownership
 * as a flag in the bound preferences. The list lives in the shared progress state, so a new Bind
 * drops it and the next Balls() call loads it again.
 */
#include "game/progress/BallScriptableObject.h"

#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"
#include "game/progress/Catalogue.h"
#include "game/progress/ProgressState.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/StoredValue.h"

namespace Orvane {

std::shared_ptr<BallScriptableObject> BallScriptableObject::FromAsset(const engine::Asset& asset) {
  const auto document = engine::ParseJson(asset.text, asset.file.string());
  const engine::JsonFields fields(document, asset.file.string());
  fields.AllowOnly({"ID", "Preview", "Material", "Cost"});
  auto ball = std::make_shared<BallScriptableObject>();
  ball->ID = fields.Int("ID");
  ball->Preview = fields.String("Preview");
  ball->Material = fields.String("Material");
  ball->Cost = fields.Int("Cost");
  return ball;
}

const BallScriptableObject::List& BallScriptableObject::Balls() {
  Velmora::ProgressStore::Resources();  // throws when nothing is bound
  auto& m_balls = Velmora::detail::State().balls;
  // Tests whether a list exists, not whether it has entries, so an empty result is kept too. The
  // returned reference points into the shared state and must not be held across Bind or Unbind.
  if (!m_balls) m_balls = Velmora::detail::LoadCatalogue<BallScriptableObject>("Balls");
  return *m_balls;
}

std::string BallScriptableObject::m_keyIsPurchased() const {
  // For product "Demo" and ID 3 the key is "Demo.IsBallPurchased.3".
  return Velmora::StoredKeys::BallPurchasedKey(Velmora::ProgressStore::ProductName(), ID);
}

bool BallScriptableObject::GetIsPurchased() const { return Velmora::StoredValue::ReadFlag(m_keyIsPurchased()); }
void BallScriptableObject::SetIsPurchased(bool value) { Velmora::StoredValue::WriteFlag(m_keyIsPurchased(), value); }

}  // namespace Orvane
