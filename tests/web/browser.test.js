'use strict';
// The browser build in Debian's chromium: it loads cleanly, keeps audio locked until a real tap,
// runs the acceptance UI script and an autoplayed song with the headless build's results, turns
// the ring on touch drags, keeps progress across a reload and a browser restart, and draws; the
// player's songs join the list, typed text reaches the search, a replay kept in the page plays
// back as headless, and a full quota keeps the previous save.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const h = require('./lib/harness');
const { decodePng, brightnessVariance, colourSwapShare } = require('./lib/png');
const songFiles = require('./lib/songfiles');

const acceptance = 'docs/scripts/acceptance.txt';
const followUp = 'docs/scripts/page-customization.txt';
const autoplaySong = 2;
let server;

before(async () => { server = await h.startServer(); });
after(() => server && server.stop());

function expectClean(session, s) {
  assert.deepEqual(session.problems, [], 'the page reported problems');
  assert.deepEqual(s.errors, [], 'window.velmora.errors is not empty');
}

// The script's JSON dump, printed last by both builds; the browser's lines joined as printed.
function dumpOf(lines) {
  const text = Array.isArray(lines) ? lines.join('\n') : lines;
  const start = text.indexOf('{');
  assert.ok(start >= 0, `no JSON in the output: ${text.slice(0, 500)}`);
  return JSON.parse(text.slice(start));
}

// The last save reaches IndexedDB asynchronously: let the syncs settle before the page or the
// browser is closed, as a player's tab would stay open a moment after the game saved.
async function settleSyncs(session, done) {
  let syncs = done.syncDone, stableSince = Date.now();
  for (const until = Date.now() + 10000; Date.now() < until && Date.now() - stableSince < 1500;) {
    await h.sleep(250);
    const now = (await h.state(session.cdp)).syncDone;
    if (now !== syncs) { syncs = now; stableSince = Date.now(); }
  }
  return syncs;
}

async function runScript(session, script) {
  const started = Date.now();
  await h.load(session, `${server.url}?script=${script}&dump-ui`);
  await h.tapToStart(session);
  const done = await h.waitFor(session.cdp, `${script} to end`, (s) => s.phase === 'exited', 400000);
  const syncs = await settleSyncs(session, done);
  console.log(`${script}: ended with ${done.exitCode} after ${((Date.now() - started) / 1000).toFixed(1)} s; ` +
              `${syncs} syncs (${syncs - done.syncDone} after the end)`);
  return done;
}

const resultLine = (lines) => lines.find((l) => l.startsWith('{'));
const listTitles = (ui) => ui.filter((w) => /\/SongList\/Content\/Song\d+\/Title$/.test(w.path)).map((w) => w.text);
const searchText = (ui) => (ui.find((w) => /\/ListControls\/Search\/Text$/.test(w.path)) || {}).text;
const songsButtonShown = (cdp) => h.rawEvaluate(cdp, '!document.getElementById("songs").hidden');
// Where the menu draws at 540x960: the search field, and the hearts of the first two rows.
const searchField = { x: 130, y: 380 };
const hearts = [{ x: 370, y: 460 }, { x: 370, y: 563 }];

// Two at a time, each in its own browser: the two song playthroughs (about 100 s each, in real
// time) overlap, which halves the test's length. On fewer than four cores one at a time: the
// playthroughs run on the page's real clock, and two software-drawn pages on two cores fall to a
// few frames a second, where a frame longer than the gap between two chips loses one.
const atATime = require('node:os').availableParallelism() >= 4 ? 2 : 1;
describe('the browser build', { concurrency: atATime }, () => {
  test('the menu loads with no error, silent until the first tap, and draws', async () => {
    const browser = await h.launch(h.newProfile('menu'));
    try {
      const session = await h.openPage(browser);
      const { ready, loadMs } = await h.load(session, server.url);
      assert.ok(['none', 'suspended'].includes(ready.audioState),
                `audio is "${ready.audioState}" before any gesture; it must not play before one`);
      await h.sleep(500);
      const still = await h.state(session.cdp);
      assert.ok(['none', 'suspended'].includes(still.audioState), `audio became "${still.audioState}" with no gesture`);

      const running = await h.tapToStart(session);
      const withAudio = await h.waitFor(session.cdp, 'audio to run after the tap', (s) => s.audioState === 'running', 10000);
      await h.waitFor(session.cdp, 'menu frames', (s) => s.frames >= running.frames + 60, 30000);
      const shot = await session.page.screenshot({ type: 'png' });
      h.saveScreenshot('menu', shot);
      const variance = brightnessVariance(decodePng(shot));
      assert.ok(variance > 50, `the menu screenshot is blank (brightness variance ${variance.toFixed(1)})`);
      expectClean(session, await h.state(session.cdp));
      console.log(`menu: tap-to-start after ${loadMs} ms, audio ${withAudio.audioState}, variance ${variance.toFixed(0)}`);
    } finally {
      await browser.close();
    }
  });

  test('the acceptance script passes with the headless widget dump, and progress survives a reload and a restart', async () => {
    const nativeData = fs.mkdtempSync(path.join(h.config.out, 'native-'));
    const first = h.native(['--script', acceptance, '--dump-ui'], nativeData);
    assert.equal(first.code, 0, `headless run of ${acceptance} failed: ${first.stderr}`);
    // The follow-up script itself changes progress (it takes gold), so each of its runs has its own result.
    const second = h.native(['--script', followUp, '--dump-ui'], nativeData);
    const third = h.native(['--script', followUp, '--dump-ui'], nativeData);
    fs.rmSync(nativeData, { recursive: true, force: true });

    const profile = h.newProfile('progress');
    let browser = await h.launch(profile);
    try {
      let session = await h.openPage(browser);
      const done = await runScript(session, acceptance);
      assert.equal(done.exitCode, 0, `the script failed in the page: ${done.stderr.join('\n')}`);
      assert.deepEqual(dumpOf(done.stdout), dumpOf(first.stdout), 'the page\'s widget dump differs from headless');
      expectClean(session, done);
      assert.ok(done.syncDone > 0, 'the saved data was never synced to IndexedDB');

      await session.page.close();
      session = await h.openPage(browser);
      const reloaded = await runScript(session, followUp);
      assert.equal(reloaded.exitCode, second.code, `after a reload: ${reloaded.stderr.join('\n')}`);
      assert.deepEqual(dumpOf(reloaded.stdout), dumpOf(second.stdout), 'progress after a reload differs from headless');

      await browser.close();
      browser = await h.launch(profile);
      session = await h.openPage(browser);
      const restarted = await runScript(session, followUp);
      assert.equal(restarted.exitCode, third.code, `after a browser restart: ${restarted.stderr.join('\n')}`);
      assert.deepEqual(dumpOf(restarted.stdout), dumpOf(third.stdout), 'progress after a browser restart differs from headless');
    } finally {
      await browser.close();
    }
  });

  test('an autoplayed demo song reaches its result screen with the headless score', async () => {
    const nativeData = fs.mkdtempSync(path.join(h.config.out, 'native-'));
    const headless = h.native(['--autoplay', '--song', String(autoplaySong)], nativeData);
    fs.rmSync(nativeData, { recursive: true, force: true });
    assert.equal(headless.code, 0, headless.stderr);
    const expected = h.comparableResult(headless.stdout.trim().split('\n').pop());

    const browser = await h.launch(h.newProfile('autoplay'));
    try {
      const session = await h.openPage(browser);
      await h.load(session, `${server.url}?song=${autoplaySong}&autoplay`);
      const running = await h.tapToStart(session);
      await h.waitFor(session.cdp, 'level frames', (s) => s.frames >= running.frames + 300, 60000);
      const shot = await session.page.screenshot({ type: 'png' });
      h.saveScreenshot('level', shot);
      const variance = brightnessVariance(decodePng(shot));
      assert.ok(variance > 50, `the level screenshot is blank (brightness variance ${variance.toFixed(1)})`);

      const done = await h.waitFor(session.cdp, 'the result line', (s) => s.stdout.some((l) => l.startsWith('{')), 400000);
      const line = done.stdout.find((l) => l.startsWith('{'));
      assert.deepEqual(h.comparableResult(line), expected, 'the page\'s result differs from headless');
      expectClean(session, done);
    } finally {
      await browser.close();
    }
  });

  test('songs added on the page join the list (a damaged one named), typing filters it, and a replay kept in the page plays back as headless', async () => {
    const files = songFiles.writeSongFiles(path.join(h.config.out, 'songs'));
    // Headless over the same files: the autoplayed song's line.
    const nativeData = fs.mkdtempSync(path.join(h.config.out, 'native-'));
    for (const [folder, file] of [['tick', files.audio], ['tick', files.chart], ['broken', files.broken]]) {
      fs.mkdirSync(path.join(nativeData, 'Songs', folder), { recursive: true });
      fs.copyFileSync(file, path.join(nativeData, 'Songs', folder, path.basename(file)));
    }
    const song = 5;  // after the five demo songs
    const headless = h.native(['--autoplay', '--song', String(song)], nativeData);
    assert.equal(headless.code, 0, headless.stderr);
    const expected = h.comparableResult(resultLine(headless.stdout.trim().split('\n')));
    assert.equal(expected.title, songFiles.title);

    const browser = await h.launch(h.newProfile('songs'));
    try {
      let session = await h.openPage(browser);
      await h.openSongList(session, server.url);
      assert.ok(await songsButtonShown(session.cdp), 'the songs button is hidden on the song list');
      const before = await h.state(session.cdp);
      await (await session.page.$('#song-files')).uploadFile(files.audio, files.chart, files.broken);
      await h.until(session.cdp, 'the added songs to be listed', 'velmora.songScans > 0', 60000);
      const notice = await h.rawEvaluate(session.cdp, 'velmora.notice');
      const named = notice.split('\n').filter((l) => l.includes('broken.ogg'));
      assert.equal(named.length, 1, `the damaged file is not named on one line: ${notice}`);
      assert.match(named[0], /broken\.ogg: .*song skipped/);
      assert.match(notice, /Your songs are in the list: 1 of yours/);

      // The menu is built again with the new song; typing in the search field finds it.
      await h.waitFor(session.cdp, 'the rebuilt menu', (s) => s.frames > before.frames + 30, 30000);
      await h.until(session.cdp, 'the song list', 'velmora.songsWelcome', 30000);
      // (The rebuilt menu fades in: a tap during the fade does not reach the field.)
      for (let tries = 0; tries < 10 && !(await h.rawEvaluate(session.cdp, 'velmora.typing')); tries++) {
        await session.page.mouse.click(searchField.x, searchField.y);
        await h.sleep(500);
      }
      await h.until(session.cdp, 'the search field to take the keys', 'velmora.typing && document.activeElement.id === "typing"', 5000);
      await session.page.keyboard.type('tickx');
      await session.page.keyboard.press('Backspace');
      await h.until(session.cdp, 'the typed search', `(${searchText})(velmora.describe()) === 'tick|'`, 10000);
      assert.deepEqual(listTitles(await h.describeUi(session.cdp)), [songFiles.title], 'the search does not show the added song alone');
      // A phone's keyboard: a Backspace with no key of its own, then a word composed and rewritten.
      const edit = (value, inputType) => h.rawEvaluate(session.cdp, `(() => { const box = document.getElementById('typing');
        box.value = ${JSON.stringify(value)}; box.dispatchEvent(new InputEvent('input', { inputType: '${inputType}' })); })()`);
      await edit('', 'deleteContentBackward');
      await h.until(session.cdp, 'a phone\'s Backspace', `(${searchText})(velmora.describe()) === 'tic|'`, 10000);
      await h.rawEvaluate(session.cdp, `document.getElementById('typing').dispatchEvent(new CompositionEvent('compositionstart'))`);
      for (const word of [' kx', ' kxy', ' k']) await edit(word, 'insertCompositionText');
      await h.rawEvaluate(session.cdp, `document.getElementById('typing').dispatchEvent(new CompositionEvent('compositionend'))`);
      await h.until(session.cdp, 'a composed word', `(${searchText})(velmora.describe()) === 'tick|'`, 10000);
      assert.deepEqual(await h.rawEvaluate(session.cdp, 'velmora.songProgress'), [2, 2], 'the scan\'s progress did not reach the page');
      expectClean(session, await h.state(session.cdp));
      await session.page.close();

      // Played in the page: the headless result, with the songs button hidden over the level.
      session = await h.openPage(browser);
      await h.load(session, `${server.url}?song=${song}&autoplay`);
      const running = await h.tapToStart(session);
      await h.waitFor(session.cdp, 'level frames', (s) => s.frames >= running.frames + 60, 60000);
      assert.ok(!(await songsButtonShown(session.cdp)), 'the songs button shows over the level');
      // A file dropped on the level is not taken, and the browser does not open it in the game's place.
      const url = session.page.url();
      for (const type of ['dragEnter', 'dragOver', 'drop']) {
        await session.cdp.send('Input.dispatchDragEvent', {
          type, x: 270, y: 480, data: { items: [], files: [files.chart], dragOperationsMask: 1 } });
      }
      await h.until(session.cdp, 'the drop to be answered', `/song list/.test(velmora.notice)`, 10000);
      assert.equal(session.page.url(), url);
      const played = await h.waitFor(session.cdp, 'the game to end', (s) => s.phase === 'exited', 200000);
      assert.deepEqual(h.comparableResult(resultLine(played.stdout)), expected, 'the page\'s result differs from headless');
      await settleSyncs(session, played);
      await session.page.close();

      // A replay that is not there is refused at the start, on the page, naming the file.
      session = await h.openPage(browser);
      await h.load(session, `${server.url}?replay=/data/Replays/song-99.best.json`);
      await h.tapToStart(session);
      const refused = await h.waitFor(session.cdp, 'the refusal', (s) => s.phase === 'exited', 30000);
      assert.equal(refused.exitCode, 2);
      assert.match(await h.rawEvaluate(session.cdp, 'velmora.notice'), /song-99\.best\.json/);
      await session.page.close();

      // The run the page kept as the song's best, watched in the page and headless: the same line.
      session = await h.openPage(browser);
      const kept = `/data/Replays/song-${song}.best.json`;
      await h.load(session, `${server.url}?replay=${kept}`);
      const replayFile = path.join(nativeData, 'page-replay.json');
      fs.writeFileSync(replayFile, await h.rawEvaluate(session.cdp, `Module.FS.readFile('${kept}', { encoding: 'utf8' })`));
      const watchedHeadless = h.native(['--replay', replayFile], nativeData);
      assert.equal(watchedHeadless.code, 0, watchedHeadless.stderr);
      await h.tapToStart(session);
      const watched = await h.waitFor(session.cdp, 'the replay to end', (s) => s.phase === 'exited', 200000);
      assert.equal(watched.exitCode, 0, watched.stderr.join('\n'));
      const line = h.comparableResult(resultLine(watched.stdout));
      assert.deepEqual(line, h.comparableResult(resultLine(watchedHeadless.stdout.trim().split('\n'))),
                       'the replay watched in the page differs from headless');
      assert.equal(line.score, expected.score);
      expectClean(session, watched);
    } finally {
      await browser.close();
      fs.rmSync(nativeData, { recursive: true, force: true });
    }
  });

  test('the songs button waits for the song list, and a full browser quota is reported with the previous save kept', async () => {
    const browser = await h.launch(h.newProfile('quota'));
    try {
      let session = await h.openPage(browser);
      // A first visit opens on the splash, which is no screen for the songs button.
      await h.load(session, server.url);
      const started = await h.tapToStart(session);
      await h.waitFor(session.cdp, 'the first frames', (s) => s.frames >= started.frames + 2, 30000);
      assert.deepEqual(await h.rawEvaluate(session.cdp, '[velmora.songsWelcome, document.getElementById("songs").hidden]'),
                       [false, true], 'the songs button shows over the splash');
      await h.until(session.cdp, 'the song list', 'velmora.songsWelcome', 30000);
      assert.ok(await songsButtonShown(session.cdp), 'the songs button is hidden on the song list');
      const synced = (await h.state(session.cdp)).syncDone;
      await session.page.mouse.click(hearts[0].x, hearts[0].y);  // a favourite is saved at once
      await h.waitFor(session.cdp, 'the favourite to reach IndexedDB', (s) => s.syncDone > synced, 15000);
      await session.page.close();

      session = await h.openPage(browser);
      await h.load(session, server.url);
      // From here on every copy into IndexedDB fails as a full quota fails it: each write is taken,
      // then the transaction aborts with QuotaExceededError when it would commit.
      await h.rawEvaluate(session.cdp, `(() => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          const request = put.apply(this, args);
          const transaction = this.transaction;
          if (!transaction.velmoraPending) {
            transaction.velmoraPending = 0;
            Object.defineProperty(transaction, 'error', { value: new DOMException('The quota has been exceeded.', 'QuotaExceededError') });
          }
          transaction.velmoraPending++;
          request.addEventListener('success', () => { if (--transaction.velmoraPending === 0) transaction.abort(); });
          return request;
        };
      })()`);
      await h.tapToStart(session);
      await h.until(session.cdp, 'the song list', 'velmora.songsWelcome', 30000);
      await session.page.mouse.click(hearts[1].x, hearts[1].y);
      await h.until(session.cdp, 'the full storage to be reported', 'velmora.storageFull', 15000);
      const notice = await h.rawEvaluate(session.cdp, 'velmora.notice');
      assert.match(notice, /storage is full.*the previous save is kept/s);
      expectClean(session, await h.state(session.cdp));  // reported to the player, not a fault of the page
      await session.page.close();

      session = await h.openPage(browser);
      await h.openSongList(session, server.url);
      const ui = await h.describeUi(session.cdp);
      const heart = (row) => ui.filter((w) => w.kind === 'image' && w.path.includes(`/SongList/Content/Song${row}/Favorite/`)).map((w) => w.sprite);
      assert.deepEqual([heart(0), heart(1)], [['Icons/heart-on.png'], ['Icons/heart-off.png']],
                       'after the refused save the page does not have the previous save');
    } finally {
      await browser.close();
    }
  });

  test('touch drags turn the ring', async () => {
    const browser = await h.launch(h.newProfile('touch'));
    try {
      const session = await h.openPage(browser);
      await h.load(session, `${server.url}?song=1`);
      const running = await h.tapToStart(session);
      await h.waitFor(session.cdp, 'level frames', (s) => s.frames >= running.frames + 60, 30000);
      const ring = { x: 60, y: 440, width: 420, height: 340 };
      const shot = async () => decodePng(await session.page.screenshot({ type: 'png' }));
      const before1 = await shot();
      await h.sleep(300);
      const before2 = await shot();
      const still = colourSwapShare(before1, before2, ring);

      const cdp = session.cdp;
      const touch = (type, x) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: 820, id: 1 }] });
      await touch('touchStart', 150);
      for (let i = 1; i <= 12; i++) {
        await touch('touchMove', 150 + i * 10);
        await h.sleep(16);
      }
      await touch('touchEnd', 270);
      await h.sleep(300);
      const turned = colourSwapShare(before2, await shot(), ring);
      assert.ok(turned > 0.2 && turned > 3 * still,
                `the ring did not turn: ${(turned * 100).toFixed(1)}% of its colours moved (${(still * 100).toFixed(1)}% without a touch)`);
      console.log(`touch: ${(turned * 100).toFixed(1)}% of the ring's colours moved on a drag, ${(still * 100).toFixed(1)}% without one`);
      expectClean(session, await h.state(session.cdp));
    } finally {
      await browser.close();
    }
  });
});
