// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the page so that it opens with the network gone. The build writes in the
// cache's name, which changes with any file: a changed worker is installed on the next visit,
// fills its own cache and drops the old one.
'use strict';

const CACHE = @CACHE_NAME@;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('brusvol-') && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// Cache first; what the cache lacks comes from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((found) => found || fetch(event.request)));
});
