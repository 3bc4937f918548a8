// The page around the game: loads velmora.js (wasm + preloaded data) with a loading bar, waits for
// the player's first tap to start the audio and the game, passes the page's query on as the game's
// options (?song=2&autoplay is --song 2 --autoplay), copies saved files into IndexedDB after each
// save, takes the player's songs, and publishes its state in window.velmora for tests:
//   phase ("loading" | "tap-to-start" | "running" | "exited"), loadProgress (0..1), stdout and
//   stderr (lines), exitCode, audioState, frames, errors, syncDone, syncFailed, storageFull,
//   songsWelcome, typing, songScans, songProgress, notice; describe() gives the widgets on screen.
(function () {
  'use strict';
  var page = (window.velmora = {
    phase: 'loading', loadProgress: 0, stdout: [], stderr: [], exitCode: null,
    audioState: 'none', frames: 0, errors: [], syncDone: 0, syncFailed: 0, storageFull: false,
    songsWelcome: false, typing: false, songScans: 0, notice: '',
  });
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('canvas');

  function notice(text) {
    var box = $('notice');
    box.textContent = text;
    box.hidden = !text;
    page.notice = text;
  }
  function fail(text) {
    page.errors.push(text);
    page.stderr.push(text);
    console.error(text);
    notice(text);
  }
  window.addEventListener('error', function (e) { page.errors.push(String(e.message || e.error)); });
  window.addEventListener('unhandledrejection', function (e) { page.errors.push(String(e.reason && (e.reason.stack || e.reason))); });

  // ?a=1&flag -> ["--a", "1", "--flag"], in the query's order.
  function programArguments(search) {
    var args = [];
    new URLSearchParams(search).forEach(function (value, key) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  function setProgress(fraction) {
    page.loadProgress = Math.max(page.loadProgress, Math.min(1, fraction));
    $('bar').firstElementChild.style.width = (page.loadProgress * 100).toFixed(1) + '%';
  }

  // --- Saved data: /data in memory, copied to IndexedDB after each save, at pause and tab hide.
  var sync = { running: false, again: false, raced: 0 };
  function requestSync() {
    if (!window.Module || !Module.FS || !Module.FS.syncfs) return;
    if (sync.running) { sync.again = true; return; }
    sync.running = true;
    Module.FS.syncfs(false, function (err) {
      sync.running = false;
      // A file the game's writers replaced between the copy's listing and its reading (a save's
      // temporary file, renamed into place) fails the copy as a whole, which IndexedDB takes back:
      // the next copy finds the files as they are now.
      if (err && typeof err.errno === 'number' && sync.raced < 3) {
        sync.raced++;
        page.syncRetried = (page.syncRetried || 0) + 1;
        console.warn('velmora: a file changed while it was copied (errno ' + err.errno + '); copying again');
        sync.again = false;
        return requestSync();
      }
      sync.raced = 0;
      if (err) {
        page.syncFailed++;
        // A full quota is the player's to fix, not a fault of the page: said once, on the page.
        var full = err && (err.name === 'QuotaExceededError' || /quota/i.test(String(err.message || err)));
        var line = full ? 'velmora: the browser\'s storage is full: the latest progress is kept only until the page closes; ' +
                          'the previous save is kept. Free some space for this site in the browser\'s settings.'
                        : 'velmora: saving into the browser\'s storage failed (' + (err.message || err) + '); the previous save is kept';
        if (!full) fail(line);
        else if (!page.storageFull) { page.stderr.push(line); console.warn(line); notice(line); }
        page.storageFull = page.storageFull || full;
      } else {
        page.syncDone++;
        if (page.storageFull) { page.storageFull = false; notice('Your progress is saved in the browser again.'); }
      }
      if (sync.again) { sync.again = false; requestSync(); }
    });
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) requestSync(); });
  window.addEventListener('pagehide', requestSync);

  // --- Start: the first real tap makes the audio context, then the game runs.
  function showTapToStart() {
    page.phase = 'tap-to-start';
    $('loading').hidden = true;
    var tap = $('tap');
    tap.hidden = false;
    tap.addEventListener('click', function start() {
      tap.removeEventListener('click', start);
      tap.hidden = true;
      startAudio();
      page.phase = 'running';
      canvas.focus();
      try {
        Module.callMain(programArguments(location.search));
      } catch (e) {
        if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) fail('velmora: ' + (e && (e.stack || e)));
      }
    });
  }

  function startAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) { page.audioState = 'none'; return; }
    var ctx;
    try {
      ctx = new Context({ sampleRate: 44100, latencyHint: 'interactive' });
    } catch (e) {
      fail('velmora: no audio: ' + e);
      return;
    }
    Module.velmoraAudioContext = ctx;
    page.audioState = ctx.state;
    ctx.onstatechange = function () { page.audioState = ctx.state; };
    ctx.resume().then(function () { page.audioState = ctx.state; });
  }


  // --- The player's songs (songs.js): the button and drag and drop, on the song list only; the
  // game scans the song folder again and the new songs join the list.
  var songLines = [];  // this import's refusals and the scan's skipped songs, one line each
  function songNotice(status) { notice(songLines.concat(status ? [status] : []).join('\n')); }
  function addSongs(files) {
    songLines = [];
    var report = function (line) {
      if (/^velmora: /.test(line)) { songLines.push(line); page.stderr.push(line); songNotice(''); }
      else songNotice(line);
    };
    window.velmoraSongs.importFiles(files, report).then(function (result) {
      page.songsImported = (page.songsImported || 0) + result.added;
      if (!result.added) return songNotice('');
      requestSync();
      songNotice('Added ' + result.added + ' file' + (result.added > 1 ? 's' : '') + '; looking for the songs in them…');
      if (Module.velmoraGame) Module.velmoraGame.songsAdded();
    });
  }
  function songScan(done, total) {
    page.songProgress = [done, total];
    if (total > 0) songNotice('Preparing your songs: ' + done + ' of ' + total);
  }
  function songsListed(count, problems) {
    page.songScans++;
    problems.split('\n').forEach(function (line) {
      if (line) { songLines.push('velmora: ' + line); page.stderr.push('velmora: ' + line); }
    });
    songNotice('Your songs are in the list: ' + count + ' of yours.');
    // The notice covers the tab bar: it goes after a while (or at a tap on it) once read.
    var shown = page.notice;
    setTimeout(function () { if (page.notice === shown) notice(''); }, 12000);
  }
  $('songs').addEventListener('click', function () { $('song-files').click(); });
  $('song-files').addEventListener('change', function (e) { addSongs(e.target.files); e.target.value = ''; });
  // A file dropped anywhere else would have the browser open it in place of the game: every drop
  // is the page's, and only the song list takes it.
  document.addEventListener('dragover', function (e) {
    e.preventDefault();
    // (A drop the page would refuse still comes to it, so that it can say where songs go.)
    if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
    document.body.classList.toggle('dropping', page.phase === 'running' && page.songsWelcome);
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dropping'); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    document.body.classList.remove('dropping');
    if (!e.dataTransfer || !e.dataTransfer.files.length) return;
    if (page.phase === 'running' && page.songsWelcome) addSongs(e.dataTransfer.files);
    else notice('Songs are added on the song list: go back to it and drop them there.');
  });
  window.velmoraTyping.attach($('typing'));
  page.describe = function () { return Module.velmoraGame ? JSON.parse(Module.velmoraGame.describe()) : null; };
  $('notice').addEventListener('click', function () { notice(''); });

  var exitListeners = [];
  window.Module = {
    canvas: canvas,
    print: function (line) { page.stdout.push(line); console.log(line); },
    printErr: function (line) {
      page.stderr.push(line);
      console.warn(line);
      // The song scan's progress (songs to import or chart at the start) shows on the page.
      var progress = /velmora: songs \[[#. ]*\] (\d+)\/(\d+)/.exec(line);
      if (progress) {
        var shown = 'Preparing your songs: ' + progress[1] + ' of ' + progress[2];
        songNotice(shown);
        if (progress[1] === progress[2]) setTimeout(function () { if (page.notice === shown) notice(''); }, 3000);
      }
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && +m[2] > 0) setProgress(0.1 + 0.85 * (+m[1] / +m[2]));
      if (text) $('status').textContent = text.replace(/\s*\(.*\)$/, '') || 'Loading…';
    },
    onRuntimeInitialized: function () { setProgress(1); showTapToStart(); },
    onAbort: function (what) { fail('velmora: the game stopped: ' + what); page.phase = 'exited'; },
    velmoraPage: {
      frame: function (n, filesWelcome, typing) {
        page.frames = n;
        page.songsWelcome = !!filesWelcome;
        page.typing = !!typing;
        var button = $('songs');
        if (button.hidden === page.songsWelcome) button.hidden = !page.songsWelcome;
        window.velmoraTyping.setTyping(page.typing);
      },
      songScan: songScan,
      songsListed: songsListed,
      exited: function (code) {
        page.exitCode = code;
        page.phase = 'exited';
        // A run refused at its start (a replay file that is not there, an unknown option) says why
        // on the page, not only on the console.
        if (code !== 0) {
          var why = page.stderr.filter(function (l) { return /^velmora: /.test(l); }).slice(-3);
          notice((why.length ? why : ['velmora: the game ended with code ' + code]).join('\n'));
        }
        exitListeners.forEach(function (f) { f(code); });
      },
      requestSync: requestSync,
      storageFailed: function (when, err) {
        fail('velmora: the browser\'s storage could not be ' + (when === 'load' ? 'read' : 'written') + ' (' +
             (err && (err.message || err)) + '); progress is kept only while the page is open');
      },
    },
  };
  page.onExit = function (f) { exitListeners.push(f); };

  function loadGame() {
    setProgress(0.02);
    var script = document.createElement('script');
    script.src = 'velmora.js';
    script.onerror = function () { fail('velmora: velmora.js could not be loaded; is the whole site folder served?'); };
    document.body.appendChild(script);
  }

  // The game's threads need shared memory, which browsers give only to a cross-origin isolated
  // page: the server's headers (scripts/web/serve.py sends them) or, on a host that sends none,
  // the service worker's, after one reload.
  function start() {
    if (window.crossOriginIsolated) return loadGame();
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      return fail('velmora: this page needs cross-origin isolation for its threads: serve it with the headers ' +
                  'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp (see docs/web.md)');
    }
    navigator.serviceWorker.ready.then(function () {
      if (sessionStorage.getItem('velmora-isolation-reload')) {
        fail('velmora: the page is still not cross-origin isolated after the service worker took it; ' +
             'serve it with the headers in docs/web.md');
        return;
      }
      sessionStorage.setItem('velmora-isolation-reload', '1');
      location.reload();
    });
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('velmora: no offline copy: ' + e); });
  }
  if (window.crossOriginIsolated) sessionStorage.removeItem('velmora-isolation-reload');
  start();
})();
