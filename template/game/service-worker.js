/* Keeps a web game's files so that it starts and plays with its host gone. The page registers
   this worker as service-worker.js?version=V, V being the version of offline.json beside it:
     { "version": "V", "files": ["index.html", "game.js", ..., "res/drawable-mdpi/flag.png"] }
   (every file of the game, relative to this folder). Installing keeps the listed files in a
   cache of that version; activating deletes the caches of earlier versions of the game in this
   folder. The files are then answered from the cache, offline.json from the network while there
   is one (the page learns of a new publish from it). */
'use strict';

var VERSION = new URL(self.location.href).searchParams.get('version') || '';
// Caches belong to the whole site: the folder's address keeps games in other folders apart.
var PREFIX = 'quarmel-game ' + self.registration.scope + ' ';
var CACHE = PREFIX + VERSION;
var LIST = 'offline.json';

function fresh(file) { return new Request(file, { cache: 'no-cache' }); }

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return fetch(fresh(LIST)).then(function (response) {
      if (!response.ok) throw new Error(LIST + ': ' + response.status);
      return cache.put(LIST, response.clone()).then(function () { return response.json(); });
    }).then(function (list) {
      return cache.addAll(list.files.map(fresh));
    }).then(function () {
      // The folder's own address answers like index.html where the host allows it.
      return cache.add(fresh('./')).catch(function () {});
    });
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

function fromCache(request) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (kept) {
      if (kept || request.mode !== 'navigate') return kept;
      return cache.match('index.html');
    });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || request.url.indexOf(self.registration.scope) !== 0) return;
  var listed = new URL(request.url).pathname === new URL(LIST, self.registration.scope).pathname;
  if (listed) {
    event.respondWith(fetch(request).catch(function () { return fromCache(request); }));
    return;
  }
  event.respondWith(fromCache(request).then(function (kept) { return kept || fetch(request); }));
});
