// What the browser scripts share: Debian's Chromium found on the PATH (or ROVANTA_CHROMIUM),
// started with the flags this closed network needs, and web/serve.py on a free port.
'use strict';
const { spawn, execFileSync } = require('child_process');
const path = require('path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');

function findChromium() {
  if (process.env.ROVANTA_CHROMIUM) return process.env.ROVANTA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on the PATH (scripts/web installs Debian\'s)');
}

// Chromium's own background traffic is turned off (the network here is closed). playwright
// passes --headless and, for every user, --no-sandbox itself.
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// A browser on a fresh (or kept) profile folder.
function launch(profile, options = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width: 360, height: 640 }, ...options,
  });
}

// web/serve.py for `site` on a free port, with extra folders under /NAME/; resolves to
// { url, stop }.
function serve(site, extra = {}) {
  const argv = [path.join(root, 'web', 'serve.py'), '--root', site, '--port', '0'];
  for (const [name, dir] of Object.entries(extra)) argv.push('--extra', name + '=' + dir);
  return new Promise((resolve, reject) => {
    const child = spawn('python3', argv, { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.setEncoding('utf8');
    child.stdout.once('data', (line) => resolve({
      url: line.trim(),
      stop: () => new Promise((done) => {
        if (child.exitCode !== null || child.signalCode !== null) return done();
        child.once('exit', done);
        child.kill();
      }),
    }));
    child.once('error', reject);
  });
}

module.exports = { root, launch, serve };
