#include "game/level/RunScore.h"

#include "game/progress/Settings.h"

void RunScore::UpdateScores(int plusScores) {
  scores += plusScores;
  StoreHighScore();
}

void RunScore::UpdateScores(int plusScores, bool middle) {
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
}

void RunScore::StoreHighScore() const {
  // The chosen song's record; the store saves at once.
  const auto track = Orvane::Velmora::Settings::GetTargetTrack();
  if (track && scores >= track->GetHighScore()) track->SetHighScore(scores);
}
