// Library functions of the page's runtime that differ from emscripten's own.
mergeInto(LibraryManager.library, {
  // emscripten's fsync copies the whole mount to IndexedDB and, with asyncify, suspends the caller
  // until that is done; called by a save on the writer's thread it would suspend the main thread
  // at a random point. Files are complete in memory when written; the page copies /data into
  // IndexedDB after each save (loader.js), so fsync has nothing to wait for.
  fd_sync: function(fd) {
    return 0;
  },
});
