/* libsndfile's ID3 reader asks LAME for the names of ID3v1 genres. LAME is not built for the
   browser, so no genre gets a name there; the tag's other fields are read as on the desktop. */
#ifndef VELMORA_WEB_LAME_H
#define VELMORA_WEB_LAME_H
static inline void id3tag_genre_list(void (*handler)(int, const char *, void *), void *cookie) {
  (void) handler;
  (void) cookie;
}
#endif
