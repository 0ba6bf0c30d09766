// The page around the game: options from the URL, the save on IndexedDB, one tab at a time,
// the loading bar, the back gesture, the offline cache. Tests read window.rovantaExitStatus
// and the console.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('bar-fill');
  const notice = document.getElementById('notice');
  const SAVE = '/save';

  function say(text) {
    loading.hidden = true;
    notice.textContent = text;
    notice.hidden = false;
  }

  // ?seed=7&frame-stats -> --seed 7 --frame-stats; script=NAME fetches a scenario beside the page.
  const query = new URLSearchParams(location.search);
  const args = [];
  let script = null;
  for (const [name, value] of query) {
    if (!/^[a-z][a-z0-9-]*$/.test(name)) continue;
    if (name === 'script') { script = value; continue; }
    args.push('--' + name);
    if (value !== '') args.push(value);
  }
  if (script !== null) args.push('--script', '/scenario.scn');

  // Writes the save folder to IndexedDB, one write at a time; a change made during a write is
  // written by one more.
  let persisting = false, again = false;
  function persist() {
    if (!window.FS || !Module.saveMounted) return;
    if (persisting) { again = true; return; }
    persisting = true;
    FS.syncfs(false, function (err) {
      persisting = false;
      if (err) console.error('rovanta: the save could not be written to IndexedDB: ' + err);
      else window.rovantaSaveWrites = (window.rovantaSaveWrites || 0) + 1;
      if (again) { again = false; persist(); }
    });
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);

  // The back gesture (or button) is the game's back key: a history entry is kept to catch it.
  history.pushState({ rovanta: true }, '');
  window.addEventListener('popstate', function () {
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true }));
    }
    history.pushState({ rovanta: true }, '');
  });
  // SDL places a mouse press where the last move left the pointer: a press or release with no
  // move to its own place first (a touch screen's mouse copy of a tap, a test driver) would
  // land elsewhere. Such a press gets its move just before it.
  let lastX = null, lastY = null;
  window.addEventListener('mousemove', function (e) { lastX = e.clientX; lastY = e.clientY; }, true);
  for (const type of ['mousedown', 'mouseup']) {
    window.addEventListener(type, function (e) {
      if (e.target !== canvas || (e.clientX === lastX && e.clientY === lastY)) return;
      canvas.dispatchEvent(new MouseEvent('mousemove', {
        clientX: e.clientX, clientY: e.clientY, screenX: e.screenX, screenY: e.screenY,
        buttons: e.buttons, bubbles: true, cancelable: true,
      }));
    }, true);
  }
  // On a phone the first touch takes the whole screen, held in portrait where the browser lets
  // a page do that (browsers allow both only in answer to a touch).
  window.addEventListener('touchend', function () {
    const el = document.documentElement;
    if (!matchMedia('(pointer: coarse)').matches || document.fullscreenElement || !el.requestFullscreen) return;
    el.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(function () { /* the browser said no: the page stays as it is */ });
  }, { once: true, capture: true });
  // No pinch zoom or double-tap zoom on touch screens.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('rovanta: no offline copy: ' + e);
    });
  }
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist();

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    rovantaOwnsSave: false,
    rovantaPersist: persist,
    rovantaExit: function (status) {
      window.rovantaExitStatus = status;
      console.log('rovanta: exit status ' + status);
      persist();
    },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    },
    preRun: [function () {
      FS.mkdir(SAVE);
      FS.mount(IDBFS, {}, SAVE);
      addRunDependency('rovanta-save');
      FS.syncfs(true, function (err) {
        if (err) console.error('rovanta: the save could not be read from IndexedDB: ' + err);
        Module.saveMounted = true;
        removeRunDependency('rovanta-save');
      });
      if (script !== null) {
        addRunDependency('rovanta-script');
        fetch(script).then(function (r) {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          return r.text();
        }).then(function (text) {
          FS.writeFile('/scenario.scn', text);
        }).catch(function (e) {
          console.error('rovanta: cannot fetch the scenario ' + script + ': ' + e);
        }).finally(function () { removeRunDependency('rovanta-script'); });
      }
    }],
    postRun: [function () { loading.hidden = true; }],
    onAbort: function (what) {
      window.rovantaExitStatus = window.rovantaExitStatus ?? 134;
      say('Rovanta stopped: ' + what);
    },
  };
  window.addEventListener('error', function (e) { console.error('rovanta: ' + e.message); });

  function start() {
    const s = document.createElement('script');
    s.src = 'rovanta.js';
    s.async = true;
    document.body.appendChild(s);
  }

  // One tab at a time owns the save: a second one says so and starts nothing.
  if (navigator.locks) {
    navigator.locks.request('rovanta-save', { ifAvailable: true }, function (lock) {
      if (!lock) {
        window.rovantaRefused = true;
        console.log('rovanta: the game is open in another tab');
        say('Rovanta is already open in another tab or window. Close it there to play here.');
        return;
      }
      Module.rovantaOwnsSave = true;
      start();
      return new Promise(function () {});  // held until the page ends
    });
  } else {
    Module.rovantaOwnsSave = true;
    start();
  }
})();
