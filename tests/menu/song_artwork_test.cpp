/*
 * Checks how a song's square is drawn from its data. ShowSongArtwork writes both the sprite and
 * the colour of an image: a song without a preview picture gets the given fallback shape, tinted
 * with PlaceholderColor of its title, and one with a picture gets that picture untinted.
 * PlaceholderColor is also tested alone for distinct, bright colours within range.
 */
#include "game/menu/SongArtwork.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/progress/TrackScriptableObject.h"

namespace {

using Orvane::Velmora::PlaceholderColor;

TEST(SongArtwork, APlayersSongGetsItsTitlesColourAndACatalogueSongItsPicture) {
  engine::ui::Image image;
  Orvane::Velmora::TrackScriptableObject mine;
  mine.Title = "Night Drive";
  Orvane::Velmora::ShowSongArtwork(image, mine, "shape:rounded");
  EXPECT_EQ(image.sprite, "shape:rounded");
  const engine::Color c = PlaceholderColor("Night Drive");
  EXPECT_EQ(image.color.r, c.r);
  EXPECT_EQ(image.color.b, c.b);

  // A row shown again for a catalogue song loses the tint.
  Orvane::Velmora::TrackScriptableObject catalogue;
  // The same image is used again on purpose: colour multiplies the picture, so it has to go back
  // to 1 and not keep the first song's tint.
  catalogue.Title = "First Light";
  catalogue.Preview = "Previews/first-light.png";
  Orvane::Velmora::ShowSongArtwork(image, catalogue, "shape:rounded");
  EXPECT_EQ(image.sprite, "Previews/first-light.png");
  EXPECT_EQ(image.color.r, 1);
  EXPECT_EQ(image.color.g, 1);
}

TEST(SongArtwork, TitlesOneLetterApartGetDifferentBrightColours) {
  const engine::Color a = PlaceholderColor("Track 1"), b = PlaceholderColor("Track 2");
  EXPECT_FALSE(a.r == b.r && a.g == b.g && a.b == b.b);
  // The titles include an empty one and one with bytes above 127, which are negative where char is
  // signed.
  for (const char* title : {"", "Track 1", "x", "\xc3\xa9t\xc3\xa9"}) {
    const engine::Color c = PlaceholderColor(title);
    const float brightest = std::max({c.r, c.g, c.b});
    EXPECT_GE(brightest, 0.75f) << title;  // never a dark, muddy square
    EXPECT_LE(brightest, 1.0f) << title;
    EXPECT_GE(std::min({c.r, c.g, c.b}), 0.0f) << title;
  }
}

}  // namespace
