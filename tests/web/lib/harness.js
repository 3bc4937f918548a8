'use strict';
// What the browser tests share: the page's server, Debian's chromium driven by puppeteer-core, the
// page's state read without a user gesture, and the headless desktop build to compare with.
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const repo = path.resolve(__dirname, '..', '..', '..');
const config = {
  site: process.env.VELMORA_SITE || path.join(repo, 'build', 'web', 'site'),
  native: process.env.VELMORA_NATIVE || path.join(repo, 'build', 'debug', 'app', 'velmora'),
  chromium: process.env.CHROMIUM || '/usr/bin/chromium',
  server: process.env.VELMORA_WEB_SERVER || path.join(repo, 'scripts', 'web', 'serve.py'),
  out: process.env.VELMORA_WEB_OUT || path.join(repo, 'build', 'web-test'),
  // A cold SwiftShader start can take seconds to make its first WebGL2 context.
  loadTimeoutMs: Number(process.env.VELMORA_WEB_LOAD_TIMEOUT_MS || 60000),
};
fs.mkdirSync(config.out, { recursive: true });

const viewport = { width: 540, height: 960 };

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (res) => {
      res.resume();
      res.on('end', () => resolve(res));
    }).on('error', reject);
  });
}

// Serves the site folder on 127.0.0.1 with the project's one server; resolves once it answers.
async function startServer() {
  if (!fs.existsSync(path.join(config.site, 'index.html'))) {
    throw new Error(`no site to test: ${config.site}/index.html is missing (build it with scripts/web/build.sh)`);
  }
  if (!fs.existsSync(config.server)) throw new Error(`the page's server ${config.server} is missing`);
  const port = await freePort();
  const child = spawn('python3', [config.server, '--port', String(port), config.site],
                      { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const url = `http://127.0.0.1:${port}/`;
  for (let tries = 0; ; tries++) {
    try {
      const res = await get(url);
      return { url, headers: res.headers, stop: () => child.kill('SIGTERM') };
    } catch (e) {
      if (child.exitCode !== null || tries > 100) {
        child.kill('SIGTERM');
        throw new Error(`the page's server did not start: ${stderr.trim() || e.message}`);
      }
      await sleep(100);
    }
  }
}

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

function chromiumFlags() {
  const flags = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                 '--no-proxy-server', '--disable-background-networking',
                 // A page in a test never loses focus to another window, and its timers and
                 // frames must not be throttled while nobody looks at it.
                 '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                 '--disable-backgrounding-occluded-windows', '--autoplay-policy=user-gesture-required',
                 `--window-size=${viewport.width},${viewport.height}`];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

async function launch(userDataDir) {
  return puppeteer.launch({
    executablePath: config.chromium,
    headless: true,
    userDataDir,
    args: chromiumFlags(),
    defaultViewport: viewport,
    protocolTimeout: 600000,
  });
}

// Browser profiles live until the test process ends (a restart reuses one), then go.
const profiles = [];
process.on('exit', () => {
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});
function newProfile(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `velmora-web-${name}-`));
  profiles.push(dir);
  return dir;
}

// A page with its errors collected and a raw DevTools session: page.evaluate counts as a user
// gesture (it would unlock audio), Runtime.evaluate through the session does not.
async function openPage(browser) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  // A failed load is reported with its address below; the console's copy of it names none.
  page.on('console', (m) => {
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) problems.push(`console error: ${m.text()}`);
  });
  // The browser asks for /favicon.ico on its own, whatever the page declares.
  page.on('response', (r) => {
    if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
  const cdp = await page.createCDPSession();
  return { page, cdp, problems };
}

async function rawEvaluate(cdp, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true });
  if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
  return result.value;
}

// The page's hooks as plain data, or null before the page has made them.
function state(cdp) {
  return rawEvaluate(cdp, `(() => { const v = window.velmora; if (!v) return null;
    return { phase: v.phase, loadProgress: v.loadProgress, stdout: [...v.stdout], stderr: [...v.stderr],
             exitCode: v.exitCode, audioState: v.audioState, frames: v.frames, errors: [...v.errors],
             syncDone: v.syncDone }; })()`);
}

async function waitFor(cdp, what, predicate, timeoutMs) {
  const until = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    last = await state(cdp);
    if (last && predicate(last)) return last;
    if (last && last.errors && last.errors.length) {
      throw new Error(`page errors while waiting for ${what}: ${last.errors.join('; ')}`);
    }
    if (Date.now() > until) {
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}; page state: ${JSON.stringify(last)?.slice(0, 2000)}`);
    }
    await sleep(100);
  }
}

// Loads the page and waits for its "Tap to start"; the tap itself is a real (trusted) click.
async function load(session, url) {
  const started = Date.now();
  await session.page.goto(url, { waitUntil: 'load', timeout: config.loadTimeoutMs });
  const ready = await waitFor(session.cdp, '"tap-to-start"', (s) => s.phase === 'tap-to-start', config.loadTimeoutMs);
  return { ready, loadMs: Date.now() - started };
}

async function tapToStart(session) {
  await session.page.mouse.click(viewport.width / 2, viewport.height / 2);
  return waitFor(session.cdp, 'the game to run after the tap', (s) => s.phase === 'running' || s.phase === 'exited', 15000);
}

// The widgets on screen, as the page's window.velmora.describe() gives them (the UI dump's form).
function describeUi(cdp) { return rawEvaluate(cdp, 'velmora.describe()'); }

// Polls `expression` in the page until it is truthy; returns its value.
async function until(cdp, what, expression, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await rawEvaluate(cdp, expression);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what} (${expression})`);
    await sleep(100);
  }
}

// Loads the page, taps, and waits for the song list (the screen that takes the player's files).
async function openSongList(session, url) {
  await load(session, url);
  await tapToStart(session);
  await until(session.cdp, 'the song list', 'velmora.songsWelcome', 30000);
}

// Runs the headless desktop build; its data folder is given so runs can share saved progress.
function native(args, dataDir) {
  if (!fs.existsSync(config.native)) throw new Error(`the headless build ${config.native} is missing (build the debug preset)`);
  const env = { ...process.env, VELMORA_DATA_DIR: dataDir };
  delete env.VELMORA_PREFS;
  const run = spawnSync(config.native, ['--headless', ...args], {
    encoding: 'utf8',
    env,
    maxBuffer: 64 * 1024 * 1024,
  });
  return { code: run.status, stdout: run.stdout, stderr: run.stderr };
}

// The fields of an autoplay result line that do not depend on the machine's speed.
function comparableResult(line) {
  const result = JSON.parse(line);
  delete result.wallMs;
  delete result.frames;
  delete result.simSeconds;
  return result;
}

function saveScreenshot(name, buffer) {
  const file = path.join(config.out, `${name}.png`);
  fs.writeFileSync(file, buffer);
  return file;
}

module.exports = {
  config, viewport, sleep, startServer, launch, newProfile, openPage, rawEvaluate, state, waitFor,
  load, tapToStart, native, comparableResult, saveScreenshot, describeUi, until, openSongList,
};
