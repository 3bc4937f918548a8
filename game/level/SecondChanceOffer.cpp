/*
 * Start words the offer as paid or free from the stored advert setting and wires the decline
 * button, whose click skips the offer and opens the result screen.
 */
#include "game/level/SecondChanceOffer.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/UI_Manager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/StoredKeys.h"

void SecondChanceOffer::Start() {
  // The continue costs a video exactly when the level's continue asks for one.
  const bool paid =
      Orvane::Velmora::ProgressStore::Preferences().GetInt(Orvane::Velmora::StoredKeys::Ad) == 1;
  if (auto* t = label.Get()) t->text = paid ? paidLabel : freeLabel;
  if (auto* t = note.Get()) t->text = paid ? paidNote : freeNote;
  if (auto* b = declineButton.Get()) b->onClick.AddPersistentListener(*this, &SecondChanceOffer::Decline);
}

void SecondChanceOffer::Decline() {
  UI_Manager* hud = UI_Manager::instance.Get();
  // Without a second chance on offer, a click does nothing.
  if (!hud || !hud->haveSecondChance) return;
  // Drops a WinScreen call still waiting, so the screen is not opened again after the direct call
  // below.
  hud->CancelInvoke("WinScreen");
  hud->WinScreen();
}

void SecondChanceOffer::RemapRefs(const engine::RefRemap& map) {
  label.Remap(map);
  note.Remap(map);
  declineButton.Remap(map);
}
