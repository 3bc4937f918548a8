/*
 * Works out each frame whether the song list is in plain view and passes the answer to the input.
 */
#include "game/menu/SongFilesWelcome.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuEscape.h"

namespace Orvane::Velmora {

bool SongFilesWelcome::Welcome() const {
  const engine::GameObject* page = songsPage.Get();
  // Without a page the answer is no, whereas an unset menu or panels reference below counts as
  // nothing in the way.
  if (!page || !page->ActiveInHierarchy()) return false;
  if (const MainMenu* main = menu.Get()) {
    const engine::GameObject* splash = main->splashScreen.Get();
    const engine::GameObject* loading = main->loadPanel.Get();
    if ((splash && splash->ActiveInHierarchy()) || (loading && loading->ActiveInHierarchy()) || main->IsLoading()) return false;
  }
  const MenuEscape* escape = panels.Get();
  return !escape || !escape->PanelShown();
}

// Sent every frame, so no screen has to report its opening or closing.
void SongFilesWelcome::Update() { GetWorld().input().SetFilesWelcome(Welcome()); }

// Leaving the menu (for the level, or at quit) takes the welcome with it.
void SongFilesWelcome::OnDisable() { GetWorld().input().SetFilesWelcome(false); }

void SongFilesWelcome::RemapRefs(const engine::RefRemap& map) {
  songsPage.Remap(map);
  menu.Remap(map);
  panels.Remap(map);
}

}  // namespace Orvane::Velmora
