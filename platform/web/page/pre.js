// Runs inside velmora.js before the runtime starts: where the game finds its files, and the saved
// data folder (/data, kept in IndexedDB) loaded before main() runs. The page (loader.js) holds
// the rest. Thread workers load velmora.js too; they share the main thread's files.
if (typeof ENVIRONMENT_IS_PTHREAD === 'undefined' || !ENVIRONMENT_IS_PTHREAD) {
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    ENV['VELMORA_ASSETS'] = '/velmora/assets:/velmora/generated-assets';
    ENV['VELMORA_DATA_DIR'] = '/data';
    FS.mkdir('/data');
    var page = Module['velmoraPage'];
    try {
      FS.mount(IDBFS, {}, '/data');
    } catch (e) {
      if (page) page.storageFailed('load', e);
      return;
    }
    addRunDependency('velmora-saved-data');
    FS.syncfs(true, function(err) {
      // Without the browser's storage (private windows, storage switched off) the game runs on
      // and saves into memory only; the page says so.
      if (err && page) page.storageFailed('load', err);
      removeRunDependency('velmora-saved-data');
    });
  });
}
