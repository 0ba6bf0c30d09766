// The offline copy: every file of the game is cached at install; later visits are served from
// the cache first (and a new build, with a new cache name, replaces the old one).
'use strict';
const CACHE = 'rovanta-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith('rovanta-') && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself is matched without its query (the query holds the game's options).
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: url.pathname.endsWith('/') || url.pathname.endsWith('.html') })
      .then(function (hit) { return hit || fetch(request); });
  }));
});
