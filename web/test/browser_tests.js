#!/usr/bin/env node
// The browser build's checks, in Debian's headless Chromium driven by playwright-core:
// every tests/scenarios/*.scn played in the page, the save kept over a reload and a browser
// restart, a second tab refused, the offline start through the service worker, the back
// gesture as the back key, taps whose press and release fall in one frame (touch and mouse),
// and the windowed hub drawn.
//
//   node web/test/browser_tests.js SITE_DIR [--only REGEX]
//
// Chromium is found on the PATH (or ROVANTA_CHROMIUM). Prints one line per check and closes
// with "N passed, N failed"; the exit status is 1 if any failed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { root, launch: open, serve: serveSite } = require('./chromium');

const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const onlyAt = process.argv.indexOf('--only');
const only = onlyAt > 0 ? new RegExp(process.argv[onlyAt + 1]) : null;
const scenarioDir = path.join(root, 'tests', 'scenarios');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rovanta-web-'));
const fixtures = path.join(work, 'fixtures');
fs.mkdirSync(fixtures);

function serve() { return serveSite(site, { scenarios: scenarioDir, fixtures }); }
function launch(profile) { return open(profile, { hasTouch: true }); }

// Collects a page's console lines; waits for the run's exit status or a line.
function watch(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  return lines;
}
async function exitStatus(page, timeout) {
  await page.waitForFunction(() => window.rovantaExitStatus !== undefined, null, { timeout, polling: 100 });
  return page.evaluate(() => window.rovantaExitStatus);
}
async function waitForLine(lines, pattern, timeout) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (lines.some((l) => pattern.test(l))) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('no console line like ' + pattern + '; last lines:\n  ' + lines.slice(-8).join('\n  '));
}
// The game is drawing: its window is open and a few frames have been shown.
async function running(page, lines) {
  await waitForLine(lines, /^window \d+x\d+: .*WebGL/, 30000);
  await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 30000 });
  await page.waitForTimeout(1500);
}
// How much of the canvas differs between two screenshots (0..1), on a coarse grid of pixels.
async function changed(page, before) {
  const after = await page.screenshot();
  return page.evaluate(async ([a, b]) => {
    const load = (b64) => new Promise((res) => { const i = new Image(); i.onload = () => res(i); i.src = 'data:image/png;base64,' + b64; });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    const c = document.createElement('canvas');
    c.width = ia.width; c.height = ia.height;
    const g = c.getContext('2d');
    g.drawImage(ia, 0, 0); const da = g.getImageData(0, 0, c.width, c.height).data;
    g.drawImage(ib, 0, 0); const db = g.getImageData(0, 0, c.width, c.height).data;
    let diff = 0, n = 0;
    for (let i = 0; i < da.length; i += 4 * 7) {
      n++;
      if (Math.abs(da[i] - db[i]) + Math.abs(da[i + 1] - db[i + 1]) + Math.abs(da[i + 2] - db[i + 2]) > 48) diff++;
    }
    return diff / n;
  }, [before.toString('base64'), after.toString('base64')]);
}
// Distinct colours on a coarse grid of a screenshot: a drawn hub has many, a blank page one.
async function colours(page) {
  const shot = await page.screenshot();
  return page.evaluate(async (b64) => {
    const i = await new Promise((res) => { const im = new Image(); im.onload = () => res(im); im.src = 'data:image/png;base64,' + b64; });
    const c = document.createElement('canvas'); c.width = i.width; c.height = i.height;
    const g = c.getContext('2d'); g.drawImage(i, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let p = 0; p < d.length; p += 4 * 13) seen.add((d[p] >> 3) << 10 | (d[p + 1] >> 3) << 5 | (d[p + 2] >> 3));
    return seen.size;
  }, shot.toString('base64'));
}

const checks = [];
function check(name, fn) { checks.push({ name, fn }); }
function expect(ok, what) { if (!ok) throw new Error(what); }

let server;

// A new tab on the game's page (with a query of options); its console lines are collected.
async function openPage(ctx, query = '', url = null) {
  const page = await ctx.newPage();
  const lines = watch(page);
  await page.goto((url || server.url) + query);
  return { page, lines };
}

check('hub drawn in a window', async () => {
  const ctx = await launch(path.join(work, 'hub'));
  try {
    const { page, lines } = await openPage(ctx);
    await running(page, lines);
    const n = await colours(page);
    expect(n > 40, 'the canvas shows ' + n + ' colours: not the hub');
    expect(await page.evaluate(() => window.rovantaExitStatus) === undefined, 'the game stopped');
    expect(!lines.some((l) => /^error:|pageerror|Aborted/.test(l)), 'errors on the console:\n' + lines.join('\n'));
  } finally { await ctx.close(); }
});

for (const scn of fs.readdirSync(scenarioDir).filter((f) => f.endsWith('.scn')).sort()) {
  check('scenario ' + scn, async () => {
    const ctx = await launch(path.join(work, 'scn-' + scn));
    try {
      const { page, lines } = await openPage(ctx, '?headless&seed=1&data-dir=/tmp/scenario&script=scenarios/' + scn);
      const status = await exitStatus(page, 180000);
      expect(status === 0, 'exit status ' + status + ':\n  ' + lines.slice(-15).join('\n  '));
    } finally { await ctx.close(); }
  });
}

// The save is written by one run and read by the next: after a reload and after the browser
// itself is closed and started again on the same profile.
check('save kept over a reload and a browser restart', async () => {
  // (The first-run gold is marked as granted, or it would be added on top.)
  fs.writeFileSync(path.join(fixtures, 'write.scn'),
    'set save InitGold true\nset save Gold "123456789"\nwait 0.5\nexpect save Gold "123456789"\n');
  fs.writeFileSync(path.join(fixtures, 'read.scn'), 'wait 0.5\nexpect save Gold "123456789"\n');
  const keep = path.join(work, 'keep');
  let ctx = await launch(keep);
  try {
    let page = await ctx.newPage();
    let lines = watch(page);
    await page.goto(server.url + '?headless&seed=1&script=fixtures/write.scn');
    expect(await exitStatus(page, 60000) === 0, 'the writing run failed:\n  ' + lines.slice(-10).join('\n  '));
    await page.waitForFunction(() => window.rovantaSaveWrites > 0, null, { timeout: 10000 });
    lines = watch(page);
    await page.goto(server.url + '?headless&seed=1&script=fixtures/read.scn');
    expect(await exitStatus(page, 60000) === 0, 'after a reload the save is gone:\n  ' + lines.slice(-10).join('\n  '));
  } finally { await ctx.close(); }
  ctx = await launch(keep);
  try {
    const { page, lines } = await openPage(ctx, '?headless&seed=1&script=fixtures/read.scn');
    expect(await exitStatus(page, 60000) === 0, 'after a browser restart the save is gone:\n  ' + lines.slice(-10).join('\n  '));
  } finally { await ctx.close(); }
});

check('a second tab is refused and writes nothing', async () => {
  const ctx = await launch(path.join(work, 'tabs'));
  try {
    const { page: first, lines: firstLines } = await openPage(ctx);
    await running(first, firstLines);
    const { page: second, lines } = await openPage(ctx);
    await second.waitForFunction(() => window.rovantaRefused === true, null, { timeout: 15000 });
    const text = await second.textContent('#notice');
    expect(/open in another tab/.test(text), 'the second tab says: ' + text);
    await second.waitForTimeout(1000);
    expect(!lines.some((l) => /store: |^window /.test(l)), 'the second tab started the game:\n' + lines.join('\n'));
    expect(await first.evaluate(() => window.rovantaExitStatus) === undefined, 'the first tab stopped');
  } finally { await ctx.close(); }
});

check('starts offline after the first visit', async () => {
  const own = await serve();
  const ctx = await launch(path.join(work, 'offline'));
  try {
    const { page, lines: firstLines } = await openPage(ctx, '', own.url);
    await running(page, firstLines);
    // The service worker runs the page and has its copy of the files.
    await page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
      (await caches.keys()).some((k) => k.startsWith('rovanta-')), null, { timeout: 20000, polling: 200 });
    await own.stop();  // no server at all from here
    await ctx.setOffline(true);
    await page.close();
    const { page: again, lines } = await openPage(ctx, '', own.url);
    await running(again, lines);
    const n = await colours(again);
    expect(n > 40, 'offline, the canvas shows ' + n + ' colours');
  } finally { await ctx.close(); await own.stop(); }
});

// The browser's back (a phone's back gesture) is the game's back key, which in the hub ends the
// game: the run reports its status to the page.
check('back gesture is the back key', async () => {
  const ctx = await launch(path.join(work, 'back'));
  try {
    const { page, lines } = await openPage(ctx);
    await running(page, lines);
    expect(await page.evaluate(() => window.rovantaExitStatus) === undefined, 'the game stopped by itself');
    await page.evaluate(() => history.back());
    expect(await exitStatus(page, 10000) === 0, 'the back key did not end the game');
    expect(page.url().startsWith(server.url), 'the back gesture left the page: ' + page.url());
  } finally { await ctx.close(); }
});

// The hub's "Cars" button, bottom left, opens the car shop: a press and its release sent in
// one go land in one frame and must still press it.
const carsButton = { x: 0.12, y: 0.925 };
for (const kind of ['touch', 'mouse']) {
  check(kind + ' tap with press and release in one frame', async () => {
    const ctx = await launch(path.join(work, 'tap-' + kind));
    try {
      const { page, lines } = await openPage(ctx, '?seed=3');
      await running(page, lines);
      await page.waitForTimeout(1500);
      const before = await page.screenshot();
      await page.evaluate(([kind, fx, fy]) => {
        const canvas = document.getElementById('canvas');
        const r = canvas.getBoundingClientRect();
        const x = r.left + fx * r.width, y = r.top + fy * r.height;
        if (kind === 'touch') {
          const t = new Touch({ identifier: 1, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y });
          const opts = (list) => ({ touches: list, targetTouches: list, changedTouches: [t], bubbles: true, cancelable: true });
          canvas.dispatchEvent(new TouchEvent('touchstart', opts([t])));
          canvas.dispatchEvent(new TouchEvent('touchend', opts([])));
        } else {
          const opts = { clientX: x, clientY: y, button: 0, bubbles: true, cancelable: true };
          canvas.dispatchEvent(new MouseEvent('mousedown', { ...opts, buttons: 1 }));
          canvas.dispatchEvent(new MouseEvent('mouseup', { ...opts, buttons: 0 }));
        }
      }, [kind, carsButton.x, carsButton.y]);
      await page.waitForTimeout(1200);
      const share = await changed(page, before);
      expect(share > 0.2, 'the tap opened nothing (' + (share * 100).toFixed(1) + '% of the screen changed)');
    } finally { await ctx.close(); }
  });
}

(async () => {
  server = await serve();
  let passed = 0, failed = 0;
  for (const c of checks) {
    if (only && !only.test(c.name)) continue;
    const start = Date.now();
    try {
      await c.fn();
      passed++;
      console.log(`ok   ${c.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${c.name} (${((Date.now() - start) / 1000).toFixed(1)} s)\n     ${String(e.message || e).split('\n').join('\n     ')}`);
    }
  }
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
