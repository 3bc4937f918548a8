// Runs inside velmora.js before the runtime starts: where the game finds its files, and the saved
// data folder (/data, kept in IndexedDB) loaded before main() runs. The page (loader.js) holds
// the rest. Thread workers load velmora.js too; they share the main thread's files.
if (typeof ENVIRONMENT_IS_PTHREAD === 'undefined' || !ENVIRONMENT_IS_PTHREAD) {
  // A copy into IndexedDB is one transaction. IDBFS here answers only when it completes, and loses
  // the reason of a failed write: a full quota aborts the transaction, which it never hears of, so
  // its caller would wait for ever; and a write refused at once would leave the others committed.
  // So the copy answers once, with the failure when there is one, and a failed write takes the
  // whole transaction back: IndexedDB then keeps the previous copy as it was.
  function velmoraAnswerEveryCopy() {
    var velmoraReconcile = IDBFS.reconcile;
    IDBFS.reconcile = function(src, dst, callback) {
      var db = src.type === 'remote' ? src.db : dst.db;
      var open = db.transaction;
      var transaction = null, answered = false;
      var answer = function(err) {
        if (answered) return;
        answered = true;
        if (err && transaction) {
          try { transaction.abort(); } catch (e) { /* already over */ }
        }
        callback(err || null);
      };
      db.transaction = function() {
        transaction = open.apply(db, arguments);
        transaction.addEventListener('error', function(e) { answer(e.target.error || transaction.error); });
        transaction.addEventListener('abort', function() {
          answer(transaction.error || new DOMException('the browser took the write back', 'AbortError'));
        });
        return transaction;
      };
      try {
        velmoraReconcile.call(IDBFS, src, dst, answer);
      } catch (e) {
        answer(e);
      } finally {
        db.transaction = open;
      }
    };
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    ENV['VELMORA_ASSETS'] = '/velmora/assets:/velmora/generated-assets';
    ENV['VELMORA_DATA_DIR'] = '/data';
    velmoraAnswerEveryCopy();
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
