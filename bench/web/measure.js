#!/usr/bin/env node
// The browser build's figures: what a first visit downloads (each file as served, gzip and
// brotli), the first frame after navigation, and the hub's frame work and rate.
//
//   taskset -c 0,1 node bench/web/measure.js [SITE_DIR] [RUNS]
//
// Each run is a fresh profile (nothing cached) on web/serve.py; the first frame is the game's
// own "first_frame_clock_ms" (--frame-stats), which in the browser counts from the navigation.
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const { root, launch, serve } = require(path.join(__dirname, '..', '..', 'web', 'test', 'chromium'));

const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const runs = Number(process.argv[3] || 5);
const page = ['index.html', 'rovanta.css', 'page.js', 'rovanta.js', 'rovanta.wasm', 'rovanta.data',
  'manifest.webmanifest', 'sw.js', 'icon-192.png'];

function sizes() {
  const sum = { plain: 0, gzip: 0, br: 0 };
  for (const f of page) {
    const at = (s) => (fs.existsSync(path.join(site, f + s)) ? fs.statSync(path.join(site, f + s)).size : null);
    const plain = at(''), gz = at('.gz') ?? plain, br = at('.br') ?? gz;
    sum.plain += plain; sum.gzip += gz; sum.br += br;
    console.log(`size ${f.padEnd(22)} ${(plain / 1024).toFixed(1).padStart(8)} KiB  gzip ${(gz / 1024).toFixed(1).padStart(7)} KiB  br ${(br / 1024).toFixed(1).padStart(7)} KiB`);
  }
  console.log(`size total                  ${(sum.plain / 1048576).toFixed(2)} MiB  gzip ${(sum.gzip / 1048576).toFixed(2)} MiB  br ${(sum.br / 1048576).toFixed(2)} MiB`);
}

function median(v) { const s = [...v].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; }

(async () => {
  sizes();
  const server = await serve(site);
  const first = [], work = [], rate = [];
  for (let i = 0; i < runs; i++) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rovanta-measure-'));
    const ctx = await launch(dir);
    const p = await ctx.newPage();
    const lines = [];
    p.on('console', (m) => lines.push(m.text()));
    await p.goto(server.url + '?frame-stats&seconds=8&stats-after=3');
    await p.waitForFunction(() => window.rovantaExitStatus !== undefined, null, { timeout: 60000 });
    const ff = lines.map((l) => /^first_frame_clock_ms ([\d.]+)/.exec(l)).find(Boolean);
    const fm = lines.map((l) => /^frame_ms median ([\d.]+) p95 ([\d.]+) frames (\d+)/.exec(l)).find(Boolean);
    if (ff) first.push(Number(ff[1]));
    if (fm) { work.push(Number(fm[1])); rate.push(Number(fm[3]) / 5); }
    console.log(`run ${i + 1}: first frame ${ff ? ff[1] : '?'} ms after navigation, hub frame work median ${fm ? fm[1] : '?'} ms p95 ${fm ? fm[2] : '?'} ms, ${fm ? (Number(fm[3]) / 5).toFixed(1) : '?'} frames/s`);
    await ctx.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  await server.stop();
  console.log(`first_frame_ms median ${median(first).toFixed(0)} (${runs} runs, cores: ${os.cpus().length} visible)`);
  console.log(`hub_frame_work_ms median ${median(work).toFixed(2)}; frame rate median ${median(rate).toFixed(1)}/s`);
})();
