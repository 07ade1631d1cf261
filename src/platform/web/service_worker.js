// The page's service worker: it keeps the page's own files, so that once
// loaded the game starts and plays without a network, and can be installed.
// scripts/web writes the build's stamp and file list in place of the two
// names below. Every request goes to the network first and what comes back
// replaces the kept copy, so a new version is the one played at the next
// load; the kept copy answers only when the network does not. (Kept copies
// first would start no sooner from a local host, and could mix two versions'
// files in one page while the new worker takes over.)
'use strict';
const STAMP = '@STAMP@';
const FILES = @FILES@;
const CACHE = `burrowmire-${STAMP}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('burrowmire-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The file's name in the page's folder; the folder itself is the page.
  const name = new URL(request.url).pathname.slice(new URL(self.registration.scope).pathname.length) || 'index.html';
  // Only the page's own files are kept (a recording beside it is not).
  if (!FILES.includes(name)) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(name, copy));
    }
    return response;
  }).catch(() => caches.open(CACHE).then((cache) => cache.match(name)).then((kept) => kept || Response.error())));
});
