// The browser build played as a phone player would: Debian's Chromium, headless, a 390×844 phone
// screen at 2× with touch. Loads the page, passes the loading screen, taps to throw, swipes to turn,
// lets the bot win a level, reloads and finds the progress restored from IndexedDB.
//   node browser_test.mjs BUILD_DIR [SCREENSHOT_DIR]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const buildDir = process.argv[2];
const shotDir = process.argv[3] || '';
const failures = [];
let passed = 0;
const t00 = Date.now();
const stamp = () => ((Date.now() - t00) / 1000).toFixed(1).padStart(6) + ' s ';
function check(ok, what) {
  if (ok) { passed++; console.log(stamp() + 'ok   ' + what); } else { failures.push(what); console.log(stamp() + 'FAIL ' + what); }
}

function findChromium() {
  if (process.env.SH_CHROMIUM) return process.env.SH_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no Chromium on PATH (set SH_CHROMIUM)');
}

function startServer() {
  return new Promise((resolve, reject) => {
    const serve = process.env.SH_SERVE || path.join(process.cwd(), 'tools', 'web', 'serve.py');
    const p = spawn('python3', [serve, buildDir, '--port', '0'], { env: { ...process.env, SH_SERVE_QUIET: '1' } });
    p.stdout.on('data', (d) => {
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(d.toString());
      if (m) resolve({ proc: p, url: `http://127.0.0.1:${m[1]}/` });
    });
    p.on('exit', (code) => reject(new Error('server exited ' + code)));
  });
}

const trace = (page) => page.evaluate(() => window.shTrace || []);
async function waitForEvent(page, ev, timeout, pred = () => true) {
  const t0 = Date.now();
  while (Date.now() - t0 < timeout) {
    const hit = (await trace(page)).find((e) => e.ev === ev && pred(e));
    if (hit) return hit;
    await page.waitForTimeout(100);
  }
  return null;
}

async function touchSwipe(page, x0, y0, x1, y1, steps) {
  const cdp = await page.context().newCDPSession(page);
  const at = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(x0, y0) });
  for (let i = 1; i <= steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: at(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps) });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// What the page did last, printed when a check fails so that a failed run can be read afterwards:
// the last trace lines, the page's warnings and its frame rate.
const warnings = [];
let dumped = 0;
async function dumpOnFailure(page) {
  if (failures.length === dumped) return;
  dumped = failures.length;
  try {
    const [lines, frames, recent] = await page.evaluate(() => [
      (window.shTrace || []).slice(-80), (window.shFrameMs || []).length,
      (window.shFrameMs || []).slice(-60)]);
    // The whole trace beside the build, for reading a failed run in full.
    const all = await page.evaluate(() => (window.shTrace || []).map((e) => JSON.stringify(e)).join('\n'));
    const file = path.join(buildDir, '..', `browser-test-failure-${dumped}.jsonl`);
    writeFileSync(file, all + '\n');
    console.log(`--- the page's whole trace: ${file}`);
    const mean = recent.length ? recent.reduce((a, b) => a + b, 0) / recent.length : 0;
    console.log(`--- the page after the failure: ${frames} frames, the last ${recent.length} took ${mean.toFixed(1)} ms on average`);
    console.log('--- its last trace lines:');
    for (const e of lines) console.log('  ' + JSON.stringify(e));
  } catch (e) {
    console.log('--- the page could not be read: ' + e.message);
  }
  if (warnings.length) {
    console.log('--- its last warnings:');
    for (const w of warnings.slice(-20)) console.log('  ' + w);
  }
}
function watch(page) {
  page.on('pageerror', (e) => { warnings.push('page error: ' + e.message); console.log('page error: ' + e.message); });
  page.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'error') warnings.push(m.text()); });
}

const shot = async (page, name) => { if (shotDir) await page.screenshot({ path: path.join(shotDir, name) }); };

async function main() {
  // The traces of an earlier failed run would be taken for this run's.
  for (const f of readdirSync(path.join(buildDir, '..')))
    if (/^browser-test-failure-\d+\.jsonl$/.test(f)) rmSync(path.join(buildDir, '..', f));
  const server = await startServer();
  const profile = mkdtempSync(path.join(tmpdir(), 'sh-browser-'));
  // A persistent profile, so IndexedDB survives closing the page and the browser itself.
  const launch = () => chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // WebGL on Mesa's llvmpipe through ANGLE's EGL back end: several times faster than SwiftShader here.
    args: ['--use-angle=gl-egl', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--autoplay-policy=user-gesture-required'],
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  let context = await launch();
  try {
    let page = context.pages()[0] || await context.newPage();
    watch(page);
    const t0 = Date.now();
    await page.goto(server.url + '?seed=1&level=11&consent=yes');
    await page.waitForSelector('#loading.gone', { state: 'attached', timeout: 120000 });
    const [ready, firstFrame] = await page.evaluate(() => [window.shRuntimeReadyAt, window.shFirstFrameAt]);
    console.log(`navigation to first frame: ${(firstFrame / 1000).toFixed(2)} s ` +
                `(download and compile ${(ready / 1000).toFixed(2)} s, game start-up ${((firstFrame - ready) / 1000).toFixed(2)} s)`);
    const loaded = await waitForEvent(page, 'scene_loaded', 30000);
    check(loaded && loaded.level === 11, 'the level asked for in the address loads (level 12)');
    await page.waitForTimeout(1500);
    await shot(page, 'web-lobby.png');

    // A tap on the room throws the ready weapon; a sideways swipe turns the view.
    // Each tap waits until the next weapon hangs ready (the reload takes 0.4 s of game time).
    let throws = 0;
    for (let i = 0; i < 6; i++) {
      await page.touchscreen.tap(195 + (i % 3 - 1) * 60, 470);
      const t1 = Date.now();
      while (Date.now() - t1 < 5000 &&
             (await trace(page)).filter((e) => e.ev === 'throw').length <= throws) await page.waitForTimeout(50);
      throws = (await trace(page)).filter((e) => e.ev === 'throw').length;
      // The game's clock runs slower than the wall's when frames are slow (a frame is at most
      // 0.1 s of game time): wait one wall second and eight frames.
      const f0 = await page.evaluate(() => window.shFrameMs.length);
      await page.waitForTimeout(1000);
      while ((await page.evaluate(() => window.shFrameMs.length)) < f0 + 8) await page.waitForTimeout(50);
    }
    check(throws === 6, `every tap throws a weapon (${throws} throws for 6 taps)`);
    check(await waitForEvent(page, 'break', 15000), 'thrown weapons break furniture (a break in the trace)');
    await touchSwipe(page, 100, 600, 300, 600, 12);
    check(await waitForEvent(page, 'turn', 5000), 'a swipe turns the view');
    await dumpOnFailure(page);
    await page.waitForTimeout(500);
    await shot(page, 'web-smash.png');

    // The bot wins a level; the level change saves; the reload finds the raised level and the coins.
    await page.goto(server.url + '?autoplay=1&seed=1&level=10');
    await page.waitForSelector('#loading.gone', { state: 'attached', timeout: 120000 });
    const win = await waitForEvent(page, 'win', 240000);
    check(win, 'the bot wins level 11 in the browser');
    await dumpOnFailure(page);
    await page.waitForTimeout(1000);
    await shot(page, 'web-won.png');
    const saved = await waitForEvent(page, 'save_written', 240000, (e) => e.level >= 11);
    check(saved, 'the level change writes the save with the raised level');
    // The reload into the next level in the same page reads the file just written.
    const next = await waitForEvent(page, 'scene_loaded', 60000, (e) => saved && e.level === saved.level);
    check(next, 'the next level loads in the same page');
    await dumpOnFailure(page);
    await page.evaluate(() => new Promise((r) => { Module.onPersisted = r; Module.shPersist(); }));
    await context.close();

    // A new browser on the same profile: the save comes back from IndexedDB.
    context = await launch();
    page = context.pages()[0] || await context.newPage();
    watch(page);
    await page.goto(server.url + '?seed=1&consent=yes');
    await page.waitForSelector('#loading.gone', { state: 'attached', timeout: 120000 });
    const again = await waitForEvent(page, 'scene_loaded', 30000);
    check(again && next && again.level === next.level,
          `after a browser restart the saved level comes back (${again && again.level}, saved ${next && next.level})`);
    check(again && next && again.coins === next.coins && again.coins > 0,
          `after a browser restart the coins come back (${again && again.coins}, saved ${next && next.coins})`);
    await dumpOnFailure(page);
  } finally {
    await context.close().catch(() => {});
    server.proc.kill();
    rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
