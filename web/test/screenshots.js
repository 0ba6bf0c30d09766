#!/usr/bin/env node
// Pictures of the browser build from headless Chromium: the hub and each mini-game a few
// seconds in, at 540 x 960 (docs/screenshots/web_*.png).
//
//   node web/test/screenshots.js [SITE_DIR] [OUT_DIR]
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const { root, launch, serve } = require('./chromium');

const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const out = path.resolve(process.argv[3] || path.join(root, 'docs', 'screenshots'));
const shots = [
  ['web_hub', 0, 4000], ['web_drift', 1, 4000], ['web_pickup', 2, 4000],
  ['web_ballrace', 3, 4000], ['web_wheelscale', 4, 4000], ['web_match3d', 5, 4000],
];

(async () => {
  const server = await serve(site);
  for (const [name, scene, wait] of shots) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rovanta-shot-'));
    const ctx = await launch(dir, { deviceScaleFactor: 1.5 });
    const page = await ctx.newPage();
    await page.goto(`${server.url}?seed=7&scene=${scene}`);
    await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 30000 });
    await page.waitForTimeout(wait);
    await page.screenshot({ path: path.join(out, name + '.png') });
    console.log('wrote ' + path.join(out, name + '.png'));
    await ctx.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  await server.stop();
})();
