// The site's service worker: keeps every file of this build in a cache named after them, so the
// game starts offline after the first visit, and a new build (a new name) replaces the old cache.
// It also gives its responses the cross-origin isolation headers the game's threads need, so a
// static host that sends no headers of its own serves a working page (docs/web.md).
const CACHE_NAME = '@CACHE_NAME@';
const CACHED_FILES = [
  './',
@CACHED_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE_NAME).then((cache) => cache.addAll(CACHED_FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('velmora-') && n !== CACHE_NAME).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's own query (the game's options) does not make another file.
  event.respondWith(
    caches.open(CACHE_NAME)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request))
      .then(isolated));
});
