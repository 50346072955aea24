// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the page so that it opens with the network gone. The build writes in the
// cache's name, which changes with any file: a changed worker is installed on the next visit,
// fills its own cache and drops the old one.
'use strict';

const CACHE = @CACHE_NAME@;
const FILES = @FILES@;

// Each file fetched afresh (cache: 'reload'), never from the browser's HTTP cache, which may still
// hold the previous build's files when the host sends caching headers.
self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

// Every edition on the origin shares its caches: another one (a beta beside the release, at
// another path) keeps its own. An earlier cache of this edition is the one holding this scope's
// page itself.
async function dropEarlierCaches() {
  for (const name of await caches.keys()) {
    if (name === CACHE || !name.startsWith('brusvol-')) continue;
    const cache = await caches.open(name);
    if (await cache.match(self.registration.scope, { ignoreVary: true })) await caches.delete(name);
  }
}

self.addEventListener('activate', (event) => {
  event.waitUntil(dropEarlierCaches().then(() => self.clients.claim()));
});

// The edition's own files, by their address without its query (a link handed on with one opens
// from the cache as the bare address does).
const OWN = new Set(FILES.map((file) => new URL(file, self.location).href));
const bare = (url) => {
  const address = new URL(url);
  address.search = '';
  address.hash = '';
  return address.href;
};

// The edition's own files cache first; what the cache lacks comes from the network. Any other
// request (the browser's favicon.ico, the one-file page) goes to the network as if there were no
// worker: a load the browser then cuts short is not reported as the worker's failure.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || !OWN.has(bare(event.request.url))) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((found) => found || fetch(event.request)));
});
