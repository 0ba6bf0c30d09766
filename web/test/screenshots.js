#!/usr/bin/env node
// Pictures of the browser build from headless Chromium: the hub and each mini-game a few
// seconds in, at 540 x 960 (docs/screenshots/web_*.png).
//
//   node web/test/screenshots.js [SITE_DIR] [OUT_DIR]
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const { spawn, execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const out = path.resolve(process.argv[3] || path.join(root, 'docs', 'screenshots'));
const shots = [
  ['web_hub', 0, 4000], ['web_drift', 1, 4000], ['web_pickup', 2, 4000],
  ['web_ballrace', 3, 4000], ['web_wheelscale', 4, 4000], ['web_match3d', 5, 4000],
];

(async () => {
  const server = spawn('python3', [path.join(root, 'web', 'serve.py'), '--root', site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((r) => server.stdout.once('data', (d) => r(String(d).trim())));
  const executablePath = process.env.ROVANTA_CHROMIUM || execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  for (const [name, scene, wait] of shots) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rovanta-shot-'));
    const ctx = await chromium.launchPersistentContext(dir, { executablePath, headless: true, args,
      viewport: { width: 360, height: 640 }, deviceScaleFactor: 1.5 });
    const page = await ctx.newPage();
    await page.goto(`${url}?seed=7&scene=${scene}`);
    await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 30000 });
    await page.waitForTimeout(wait);
    await page.screenshot({ path: path.join(out, name + '.png') });
    console.log('wrote ' + path.join(out, name + '.png'));
    await ctx.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  server.kill();
})();
