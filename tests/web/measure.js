'use strict';
// Measures the browser build in Debian's chromium and prints one "name<TAB>value" line per figure
// (scripts/web/bench.sh formats them and judges the goals):
//   download size (gzip -9 of wasm + JS + data, and the data without the songs), warm time from
//   navigation to the first menu frame, frame times in a level at 540x960 under a 4x CPU slowdown,
//   |road - heard| over an autoplayed song (the game's --sync-report), and the page's memory
//   after the song.
//   With --long-song, also the page's memory before and after a song of at least ten minutes,
//   played through (autoplayed, in real time: about 11 minutes more). The song is made here: a
//   demo song's audio from the site's data, decoded by the wasm songtool (build/web/tools), its
//   samples repeated, encoded with oggenc and charted by songtool; it goes into the page's own
//   songs folder (/data/Songs) before the game starts, and nothing of it is kept.
// Usage: NODE_PATH=<node_modules> VELMORA_SITE=<site> node tests/web/measure.js [--song N] [--frames-seconds S]
//        [--long-song | --long-song-only] [--sizes-only]   (--sizes-only: the download sizes alone, without a
//        browser; --long-song-only: the long song alone)
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('./lib/harness');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && args[i + 1] !== undefined ? args[i + 1] : fallback;
};
const song = Number(option('--song', 0));
const frameSeconds = Number(option('--frames-seconds', 15));

function report(name, value) { console.log(`${name}\t${value}`); }
const gz = (buffer) => zlib.gzipSync(buffer, { level: 9 }).length;
const mb = (bytes) => (bytes / 1e6).toFixed(2);

// The packaged data's file table (Emscripten's file packager writes it into its loader script):
// lets the songs' bytes be told from the rest.
function packageTables(site) {
  const tables = [];
  for (const name of fs.readdirSync(site).filter((n) => n.endsWith('.js'))) {
    const text = fs.readFileSync(path.join(site, name), 'utf8');
    for (const m of text.matchAll(/loadPackage\((\{"files":.*?\})\)/gs)) {
      try { tables.push(JSON.parse(m[1])); } catch { /* not a package table */ }
    }
  }
  return tables;
}

function downloadSizes(site) {
  const files = fs.readdirSync(site).filter((n) => /\.(wasm|js|data)$/.test(n) && n !== 'sw.js');
  let all = 0, raw = 0, withoutSongs = 0, withoutSongArt = 0;
  const tables = packageTables(site);
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(site, name));
    raw += bytes.length;
    const size = gz(bytes);
    all += size;
    const table = name.endsWith('.data') && tables.find((t) => t.remote_package_size === bytes.length);
    if (!table) { withoutSongs += size; withoutSongArt += size; continue; }
    // A song is its folder under Songs/; its artwork is the one picture per song in Previews/.
    const keep = (pattern) => gz(Buffer.concat(table.files.filter((f) => !pattern.test(f.filename))
      .map((f) => bytes.subarray(f.start, f.end))));
    withoutSongs += keep(/\/Songs\//);
    withoutSongArt += keep(/\/Songs\/|\/Previews\/[^/]+\.png$/);
  }
  report('files', files.join(' '));
  report('download raw MB', mb(raw));
  report('download gzip MB', mb(all));
  report('download gzip MB before songs', mb(withoutSongs));
  report('download gzip MB before songs and their artwork', mb(withoutSongArt));
}

async function firstMenuFrame(browser) {
  const session = await h.openPage(browser);
  // The first visit fills the HTTP cache (and the service worker's); the second is the warm one.
  await h.load(session, server.url);
  const times = [];
  for (let run = 0; run < 3; run++) {
    const started = Date.now();
    const { ready } = await h.load(session, server.url);
    const readyMs = Date.now() - started;
    const framesBefore = ready.frames;
    await h.tapToStart(session);
    await h.waitFor(session.cdp, 'a menu frame', (s) => s.frames > framesBefore, 30000);
    times.push({ readyMs, frameMs: Date.now() - started });
  }
  times.sort((a, b) => a.frameMs - b.frameMs);
  const median = times[1];
  report('warm load to tap-to-start ms', median.readyMs);
  report('warm load to first menu frame ms', median.frameMs);
  await session.page.close();
}

const wasmMemoryExpression = `(() => { try { return (typeof HEAP8 !== 'undefined' ? HEAP8 : Module.HEAP8).buffer.byteLength; }
  catch { return null; } })()`;

async function pageMemory(session) {
  await session.cdp.send('Performance.enable');
  const { metrics } = await session.cdp.send('Performance.getMetrics');
  const js = (metrics.find((m) => m.name === 'JSHeapUsedSize') || {}).value || 0;
  return { js, wasm: await h.rawEvaluate(session.cdp, wasmMemoryExpression) };
}

// Frame intervals from the page's own animation frames, collected without a user gesture.
async function frameTimes(session, seconds) {
  await h.rawEvaluate(session.cdp, `window.__frameTimes = []; (function tick(t) {
    window.__frameTimes.push(t); requestAnimationFrame(tick); })(performance.now()); true`);
  await h.sleep(seconds * 1000);
  const stamps = await h.rawEvaluate(session.cdp, 'window.__frameTimes');
  return stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
}

async function throttledLevel(browser) {
  const session = await h.openPage(browser);
  await session.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await h.load(session, `${server.url}?song=${song}&autoplay`);
  const running = await h.tapToStart(session);
  await h.waitFor(session.cdp, 'the level', (s) => s.frames >= running.frames + 60, 60000);
  const intervals = await frameTimes(session, frameSeconds);
  const at = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))];
  report('level frame ms median (4x CPU slowdown)', at(0.5).toFixed(2));
  report('level frame ms p95 (4x CPU slowdown)', at(0.95).toFixed(2));
  report('level fps on the median frame (4x CPU slowdown)', (1000 / at(0.5)).toFixed(1));
  await session.page.close();
}

async function syncAndMemory(browser) {
  const session = await h.openPage(browser);
  await h.load(session, `${server.url}?song=${song}&autoplay&sync-report=/tmp/sync.txt`);
  const running = await h.tapToStart(session);
  await h.waitFor(session.cdp, 'the level', (s) => s.frames >= running.frames + 60, 60000);
  const early = await pageMemory(session);
  const intervals = await frameTimes(session, frameSeconds);
  report('level frame ms median (no slowdown)', intervals[Math.floor(intervals.length / 2)].toFixed(2));
  const done = await h.waitFor(session.cdp, 'the result line', (s) => s.stdout.some((l) => l.startsWith('{')), 900000);
  const sync = done.stderr.concat(done.stdout).find((l) => l.includes('sync report'));
  const figure = (re) => { const m = sync && re.exec(sync); return m ? m[1] : 'n/a'; };
  report('road-heard mean ms', figure(/mean ([-0-9.]+) ms/));
  report('road-heard p99 ms', figure(/p99 ([-0-9.]+) ms/));
  const late = await pageMemory(session);
  const songSeconds = JSON.parse(done.stdout.find((l) => l.startsWith('{'))).simSeconds;
  report('song played s', Math.round(songSeconds));
  report('page memory at the level start: JS heap / wasm MB', `${mb(early.js)} / ${early.wasm ? mb(early.wasm) : 'n/a'}`);
  report('page memory after the song: JS heap / wasm MB', `${mb(late.js)} / ${late.wasm ? mb(late.wasm) : 'n/a'}`);
  await session.page.close();
}

// --- A song of ten minutes and more, for the memory after a long song.
const longSongMinutes = 10;
const songtool = process.env.VELMORA_SONGTOOL || path.join(__dirname, '..', '..', 'build', 'web', 'tools', 'songtool', 'songtool.js');

function run(command, commandArgs) {
  const done = spawnSync(command, commandArgs, { encoding: 'utf8' });
  if (done.status !== 0) throw new Error(`${command} ${commandArgs.join(' ')} failed: ${(done.stderr || done.error || '').toString().trim()}`);
}

// The first demo song's audio, repeated to at least longSongMinutes, as a charted song folder.
function makeLongSong(site, dir) {
  const table = packageTables(site)[0];
  const data = fs.readFileSync(path.join(site, 'velmora.data'));
  const demo = table && table.files.find((f) => /\/Songs\/[^/]+\/music\.ogg$/.test(f.filename));
  if (!demo) throw new Error('the site\'s data holds no demo song to make a long song of');
  fs.writeFileSync(path.join(dir, 'demo.ogg'), data.subarray(demo.start, demo.end));
  run('node', ['--no-experimental-fetch', songtool, 'decode', path.join(dir, 'demo.ogg'), path.join(dir, 'demo.wav')]);
  // A RIFF WAVE: its "fmt " and "data" chunks; the samples are repeated, the header rewritten.
  const wav = fs.readFileSync(path.join(dir, 'demo.wav'));
  let fmt = null, pcm = null;
  for (let at = 12; at + 8 <= wav.length;) {
    const id = wav.toString('ascii', at, at + 4), size = wav.readUInt32LE(at + 4);
    if (id === 'fmt ') fmt = wav.subarray(at + 8, at + 8 + size);
    if (id === 'data') pcm = wav.subarray(at + 8, at + 8 + size);
    at += 8 + size + (size % 2);
  }
  if (!fmt || !pcm) throw new Error('songtool decode wrote no WAV samples');
  const bytesPerSecond = fmt.readUInt32LE(8);
  const copies = Math.ceil((longSongMinutes * 60 + 1) * bytesPerSecond / pcm.length);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0, 'ascii'); header.writeUInt32LE(36 + pcm.length * copies, 4); header.write('WAVE', 8, 'ascii');
  header.write('fmt ', 12, 'ascii'); header.writeUInt32LE(16, 16); fmt.copy(header, 20, 0, 16);
  header.write('data', 36, 'ascii'); header.writeUInt32LE(pcm.length * copies, 40);
  const longWav = path.join(dir, 'long.wav');
  fs.writeFileSync(longWav, header);
  for (let i = 0; i < copies; i++) fs.appendFileSync(longWav, pcm);
  const song = path.join(dir, 'song');
  run('oggenc', ['-Q', '-q', '3', '-o', path.join(dir, 'long.ogg'), longWav]);
  run('node', ['--no-experimental-fetch', songtool, 'chart', '--out', song, '--title', 'Ten Minutes', path.join(dir, 'long.ogg')]);
  return { folder: song, seconds: pcm.length * copies / bytesPerSecond };
}

// Writes the song folder into the page's /data/Songs/<name>/ before the game starts; the song
// scan takes it as a player's song.
async function putSongInPage(session, folder, name) {
  await h.rawEvaluate(session.cdp, `Module.FS.mkdirTree('/data/Songs/${name}'); true`);
  for (const file of fs.readdirSync(folder)) {
    const bytes = fs.readFileSync(path.join(folder, file));
    const target = `/data/Songs/${name}/${file}`;
    await h.rawEvaluate(session.cdp, `Module.FS.writeFile(${JSON.stringify(target)}, new Uint8Array(0)); true`);
    const chunk = 1 << 20;
    for (let at = 0; at < bytes.length; at += chunk) {
      const b64 = bytes.subarray(at, at + chunk).toString('base64');
      await h.rawEvaluate(session.cdp, `(() => { const s = atob(${JSON.stringify(b64)}); const a = new Uint8Array(s.length);
        for (let i = 0; i < s.length; i++) a[i] = s.charCodeAt(i);
        const f = Module.FS.open(${JSON.stringify(target)}, 'a'); Module.FS.write(f, a, 0, a.length); Module.FS.close(f); return true; })()`);
    }
  }
}

async function longSongMemory(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-long-song-'));
  try {
    const made = makeLongSong(h.config.site, dir);
    report('long song s', Math.round(made.seconds));
    const session = await h.openPage(browser);
    // The demo songs have catalogue IDs 0 to 4; the first song of the player's own comes next.
    const demoSongs = packageTables(h.config.site)[0].files.filter((f) => /\/Songs\/[^/]+\/chart\.json$/.test(f.filename)).length;
    // On a busy machine the software GPU can fall below 10 fps for a while, and the autoplay
    // then misses a chip now and then: it takes the second chance, so the song plays on.
    await h.load(session, `${server.url}?song=${demoSongs}&autoplay&continue`);
    await putSongInPage(session, made.folder, 'ten-minutes');
    const running = await h.tapToStart(session);
    await h.waitFor(session.cdp, 'the long song\'s level', (s) => s.frames >= running.frames + 60, 120000);
    const early = await pageMemory(session);
    const done = await h.waitFor(session.cdp, 'the long song\'s result line', (s) => s.stdout.some((l) => l.startsWith('{')),
                                 (made.seconds + 300) * 1000);
    const late = await pageMemory(session);
    const result = JSON.parse(done.stdout.find((l) => l.startsWith('{')));
    if (result.title !== 'Ten Minutes') throw new Error(`the page played "${result.title}", not the long song`);
    report('long song played s', Math.round(result.simSeconds));
    report('long song objects passed', `${result.objectsPassed} of ${result.objectsTotal} (${result.deaths} misses, ${result.continues} continues)`);
    report('long song frames', done.frames);
    if (result.objectsPassed < result.objectsTotal) {
      console.error(`measure: the long song ended early: ${JSON.stringify(result)}\n${done.stderr.slice(-15).join('\n')}`);
    }
    report('page memory at the long song\'s start: JS heap / wasm MB', `${mb(early.js)} / ${early.wasm ? mb(early.wasm) : 'n/a'}`);
    report('page memory after the long song: JS heap / wasm MB', `${mb(late.js)} / ${late.wasm ? mb(late.wasm) : 'n/a'}`);
    await session.page.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

let server;
(async () => {
  if (args.includes('--sizes-only')) { downloadSizes(h.config.site); return; }
  server = await h.startServer();
  const browser = await h.launch(h.newProfile('measure'));
  try {
    if (!args.includes('--long-song-only')) {
      downloadSizes(h.config.site);
      await firstMenuFrame(browser);
      await throttledLevel(browser);
      await syncAndMemory(browser);
    }
    if (args.includes('--long-song') || args.includes('--long-song-only')) await longSongMemory(browser);
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((e) => { console.error(`measure: ${e.stack || e}`); process.exit(1); });
