#include "game/level/RunScore.h"

#include "game/level/PlayFeedback.h"
#include "game/progress/Settings.h"

void RunScore::UpdateScores(int plusScores) {
  scores += plusScores;
  StoreHighScore();
  if (PlayFeedback* feedback = PlayFeedback::instance.Get()) feedback->Verdict(plusScores, false);
}

void RunScore::UpdateScores(int plusScores, bool middle) {
  // The end of a run scores 0 here; only a caught chip scores.
  if (plusScores > 0) figures.Caught(middle);
  if (middle) {
    if (getStrick) {
      ++strick;
      getStrick = false;
    } else {
      getStrick = true;
    }
    scores += plusScores + strick;
  } else {
    strick = 0;
    scores += plusScores;
  }
  StoreHighScore();
  if (PlayFeedback* feedback = PlayFeedback::instance.Get()) feedback->Verdict(plusScores, middle);
}

void RunScore::StoreHighScore() const {
  // The chosen song's record; the store saves at once.
  const auto track = Orvane::Velmora::Settings::GetTargetTrack();
  if (track && scores >= track->GetHighScore()) track->SetHighScore(scores);
}
