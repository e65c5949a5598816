// One measuring run of the browser version: headless Chromium (WebGL 2 through ANGLE on Mesa's
// software rasteriser) at a phone's 390×844 at 2×, the page asked for a level with the bot and a
// fixed frame delta and --frame-times into the page's memory file system; after FRAMES frames it
// copies those lines (the same as the desktop build writes) to OUT and the trace beside it.
//   node frames.mjs URL FRAMES OUT   (tools/web/frame_bench.py runs it)
import { writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

const [url, frameCount, out] = process.argv.slice(2);
const want = Number(frameCount);
const exe = process.env.SH_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const browser = await chromium.launch({
  executablePath: exe, headless: true,
  args: ['--use-angle=gl-egl', '--ignore-gpu-blocklist', '--disable-background-networking',
         '--disable-component-update', '--no-first-run', '--autoplay-policy=user-gesture-required'],
});
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(url);
  const t0 = Date.now();
  // The game flushes its frame times every 30 frames.
  while ((await page.evaluate(() => (window.shFrameMs || []).length)) < want + 40) {
    if (Date.now() - t0 > 900000) throw new Error('the page did not reach ' + want + ' frames');
    await page.waitForTimeout(500);
  }
  const [times, size, trace] = await page.evaluate(() => [
    Module.FS.readFile('/tmp/frame-times.txt', { encoding: 'utf8' }),
    [Module.canvas.width, Module.canvas.height],
    window.shTrace.map((e) => JSON.stringify(e)).join('\n')]);
  writeFileSync(out, times.split('\n').slice(0, want).join('\n') + '\n');
  writeFileSync(out + '.trace.jsonl', trace + '\n');
  console.log(`canvas ${size[0]}x${size[1]}`);
} finally {
  await browser.close();
}
