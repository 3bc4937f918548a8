/*
 * Adds feedback, second-chance and result components to an already built HUD and fills them from
 * their JSON sections. Each builder names the fields it accepts, adds its component, then looks up
 * the widgets by path below the HUD root, so the widget tree has to exist first. Texts, colours
 * and times are copied in as read, while the four sounds are synthesized during the build and
 * stored ready made. The builders do not depend on each other and may run in any order.
 */
#include "game/scenes/FeedbackBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/JsonFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/FeedbackSounds.h"
#include "game/level/PlayFeedback.h"
#include "game/level/ResultOutcome.h"
#include "game/level/SecondChanceOffer.h"
#include "game/scenes/UiTree.h"

namespace {

engine::Color ReadColor(const engine::JsonFields& f, std::string_view field) {
  const std::vector<float> c = f.Floats(field, 4);
  // The fixed indices rely on the list holding four numbers, which is why the count is passed to
  // Floats.
  return {c[0], c[1], c[2], c[3]};
}

level_feedback::ToneSpec ReadTone(const engine::JsonFields& f) {
  f.AllowOnly({"hz", "sweepTo", "seconds", "decay", "noise", "volume"});
  // "hz" is a list, so a tone can have several frequencies. Leaving out "sweepTo" or "noise" gives
  // 0; the other fields have no fallback.
  level_feedback::ToneSpec tone;
  tone.hz = f.Floats("hz");
  tone.sweepTo = f.Float("sweepTo", 0);
  tone.seconds = f.Float("seconds");
  tone.decay = f.Float("decay");
  tone.noise = f.Float("noise", 0);
  tone.volume = f.Float("volume");
  // A length of 0 is refused but exactly 5 passes, whereas the volume check below lets both of its
  // ends, 0 and 1, through.
  if (tone.seconds <= 0 || tone.seconds > 5) f.Fail("seconds", "must lie between 0 and 5");
  if (tone.volume < 0 || tone.volume > 1) f.Fail("volume", "must lie between 0 and 1");
  return tone;
}

}  // namespace

void BuildPlayFeedback(engine::GameObject& hud, const engine::JsonFields& f) {
  f.AllowOnly({"judgement", "streak", "flash", "words", "colors", "judgementSeconds", "flashSeconds", "streakFrom",
               "streakFormat", "deathSoundDelay", "sounds"});
  auto& feedback = hud.AddComponent<PlayFeedback>();
  feedback.judgement = ui_tree::FindComponent<engine::ui::Text>(hud, f, "judgement", "text");
  feedback.streak = ui_tree::FindComponent<engine::ui::Text>(hud, f, "streak", "text");
  feedback.flash = ui_tree::FindComponent<engine::ui::Image>(hud, f, "flash", "image");
  const engine::JsonFields words = f.Object("words");
  words.AllowOnly({"perfect", "catch", "miss"});
  feedback.perfectWord = words.String("perfect");
  feedback.catchWord = words.String("catch");
  feedback.missWord = words.String("miss");
  const engine::JsonFields colors = f.Object("colors");
  colors.AllowOnly({"perfect", "catch", "miss"});
  feedback.perfectColor = ReadColor(colors, "perfect");
  feedback.catchColor = ReadColor(colors, "catch");
  feedback.missColor = ReadColor(colors, "miss");
  feedback.judgementSeconds = f.Float("judgementSeconds");
  feedback.flashSeconds = f.Float("flashSeconds");
  feedback.streakFrom = f.Int("streakFrom");
  feedback.streakFormat = f.String("streakFormat");
  feedback.deathSoundDelay = f.Float("deathSoundDelay");
  const engine::JsonFields sounds = f.Object("sounds");
  sounds.AllowOnly({"catch", "perfect", "miss", "death"});
  // The key appears twice, once as the name given to Synthesize and once to find the tone's data,
  // so keep the two alike when adding a sound.
  feedback.catchSound = level_feedback::Synthesize("catch", ReadTone(sounds.Object("catch")));
  feedback.perfectSound = level_feedback::Synthesize("perfect", ReadTone(sounds.Object("perfect")));
  feedback.missSound = level_feedback::Synthesize("miss", ReadTone(sounds.Object("miss")));
  feedback.deathSound = level_feedback::Synthesize("death", ReadTone(sounds.Object("death")));
}

void BuildSecondChanceOffer(engine::GameObject& hud, const engine::JsonFields& f) {
  f.AllowOnly({"label", "note", "decline", "paidLabel", "freeLabel", "paidNote", "freeNote"});
  auto& offer = hud.AddComponent<SecondChanceOffer>();
  // "label", "note" and "decline" hold widget paths, while the paid and free fields hold the
  // wording itself. Both wordings are loaded here, and nothing at this point chooses between them.
  offer.label = ui_tree::FindComponent<engine::ui::Text>(hud, f, "label", "text");
  offer.note = ui_tree::FindComponent<engine::ui::Text>(hud, f, "note", "text");
  offer.declineButton = ui_tree::FindComponent<engine::ui::Button>(hud, f, "decline", "button");
  offer.paidLabel = f.String("paidLabel");
  offer.freeLabel = f.String("freeLabel");
  offer.paidNote = f.String("paidNote");
  offer.freeNote = f.String("freeNote");
}

void BuildResultOutcome(engine::GameObject& hud, const engine::JsonFields& f) {
  f.AllowOnly({"headline", "panel", "clearText", "failFormat", "clearColor", "failColor", "clearPanel", "failPanel"});
  auto& outcome = hud.AddComponent<ResultOutcome>();
  // Only "headline" and "panel" are paths; the other fields are the texts and colours for a clear
  // and for a fail, both kept so the outcome can be decided after the build.
  outcome.headline = ui_tree::FindComponent<engine::ui::Text>(hud, f, "headline", "text");
  outcome.panel = ui_tree::FindComponent<engine::ui::Image>(hud, f, "panel", "image");
  outcome.clearText = f.String("clearText");
  outcome.failFormat = f.String("failFormat");
  outcome.clearColor = ReadColor(f, "clearColor");
  outcome.failColor = ReadColor(f, "failColor");
  outcome.clearPanel = ReadColor(f, "clearPanel");
  outcome.failPanel = ReadColor(f, "failPanel");
}
