// The service worker: keeps every file of the site so that the game starts and plays with no
// network. The cache is named after the version: a new build's worker fills its own cache, then
// drops the older ones. The game's own requests (promotion feeds and pictures, on any origin)
// are left to the network: offline they fail, and promotions stay off as after any failure.
"use strict";
const CACHE = "backgammon-@BG_VERSION@-@BG_BUILD_ID@";
const FILES = [@BG_FILES@];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith("backgammon-") && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  // The page itself (whatever its query: the game's options), and the files it loads.
  const navigate = event.request.mode === "navigate";
  const rel = navigate ? "./" : url.pathname.slice(scope.pathname.length) + url.search;
  if (FILES.indexOf(rel) < 0) return;
  // The cached copy (the one this version was built with); the network only for what the cache
  // lacks.
  event.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(rel).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
