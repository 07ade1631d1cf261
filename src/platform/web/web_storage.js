// What the game writes, kept in the browser (emcc --pre-js: this runs inside
// the program's module, beside FS and IDBFS).
//
// The game writes into an in-memory folder; IndexedDB keeps it. A copy to
// IndexedDB runs after every file the game writes and every turn recorded,
// but it is asynchronous: a tab closed or reloaded goes before it ends, and
// the browser drops it. So when the page is hidden or goes (the one moment
// a browser still runs script before it may kill the page without a word),
// everything written since the last finished copy is also put, there and
// then, in localStorage, the one store the browser writes synchronously. The
// next start reads IndexedDB, lays that journal over it and copies the
// result back; the journal is dropped once a copy made after it has ended.
// Only the tab holding the game's lock (index.html) ever opens this storage,
// so no tab writes over or deletes a file it did not read or write itself.
var burrowmireStore = (function () {
  'use strict';
  var JOURNAL = 'burrowmire-journal';
  var store = {
    folder: '',
    ready: false,
    busy: false,
    again: false,
    // Set once another tab has the game: nothing more is written from here,
    // and a game not yet started never starts.
    stopped: false,
    given: false,
    // By path: the modification time and size each file had when the last
    // finished copy began (what IndexedDB holds of this tab's files).
    copied: {},
    // When that copy began, by the in-memory folder's clock.
    copiedAt: 0,
    // Which journal the copy running now covers; and the one written last.
    covering: 0,
    journalled: 0,
    // Called with no arguments once a copy ends and none follows.
    onIdle: null,
  };

  function walk(path, into) {
    var names;
    try { names = FS.readdir(path); } catch (e) { return into; }
    names.forEach(function (name) {
      if (name === '.' || name === '..') return;
      var full = path + '/' + name;
      var stat = FS.stat(full);
      if (FS.isDir(stat.mode)) walk(full, into);
      else if (FS.isFile(stat.mode)) into[full] = { time: stat.mtime.getTime(), size: stat.size };
    });
    return into;
  }

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function readJournal() {
    try {
      var text = localStorage.getItem(JOURNAL);
      var journal = text ? JSON.parse(text) : null;
      if (journal && typeof journal.files === 'object' && Array.isArray(journal.removed)) return journal;
    } catch (e) {
      console.warn('Burrowmire: the journal of unsaved files could not be read', e);
    }
    return null;
  }

  // Lays a journal a page left over what IndexedDB gave back.
  function applyJournal() {
    var journal = readJournal();
    if (!journal) return false;
    Object.keys(journal.files).forEach(function (path) {
      if (path.indexOf(store.folder + '/') !== 0) return;
      try {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, fromBase64(journal.files[path]));
      } catch (e) {
        console.warn('Burrowmire: a file of the journal could not be written back', path, e);
      }
    });
    journal.removed.forEach(function (path) {
      if (path.indexOf(store.folder + '/') !== 0) return;
      try { FS.unlink(path); } catch (e) {}
    });
    return true;
  }

  store.copy = function () {
    if (store.stopped || !store.ready) return;
    if (store.busy) { store.again = true; return; }
    store.busy = true;
    store.again = false;
    var began = Date.now();
    var files = walk(store.folder, {});
    var covering = store.journalled;
    FS.syncfs(false, function (error) {
      store.busy = false;
      if (error) {
        console.warn("Burrowmire: the browser's storage could not be written", error);
      } else {
        store.copied = files;
        store.copiedAt = began;
        if (covering === store.journalled && covering > 0) {
          try { localStorage.removeItem(JOURNAL); } catch (e) {}
          store.journalled = 0;
        }
      }
      if (store.again && !store.stopped) store.copy();
      else if (store.onIdle) store.onIdle();
    });
  };

  // The files written since the last finished copy, into localStorage at
  // once. A file written in the same millisecond as that copy began counts
  // as written since.
  store.journal = function () {
    if (store.stopped || !store.ready) return;
    var now = walk(store.folder, {});
    var files = {}, removed = [], any = false;
    Object.keys(now).forEach(function (path) {
      var was = store.copied[path];
      if (was && was.time === now[path].time && was.size === now[path].size && now[path].time < store.copiedAt)
        return;
      try {
        files[path] = toBase64(FS.readFile(path));
        any = true;
      } catch (e) {}
    });
    Object.keys(store.copied).forEach(function (path) {
      if (!now[path]) { removed.push(path); any = true; }
    });
    if (!any) return;
    try {
      localStorage.setItem(JOURNAL, JSON.stringify({ files: files, removed: removed }));
      store.journalled += 1;
    } catch (e) {
      console.warn('Burrowmire: the unsaved files did not fit in the journal', e);
    }
    // IndexedDB may still get the copy in time too.
    store.copy();
  };

  store.open = function (folder) {
    store.folder = folder;
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      console.warn('Burrowmire: no storage in this browser; nothing will be kept', e);
      store.ready = true;
      store.stopped = true;
      return;
    }
    // Kept even when the browser is short of room, where it allows it.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    FS.syncfs(true, function (error) {
      if (error) console.warn("Burrowmire: the browser's storage could not be read", error);
      store.copied = walk(folder, {});
      store.copiedAt = Date.now();
      var journalled = applyJournal();
      store.ready = true;
      if (journalled) {
        store.journalled = 1;
        store.copy();
      }
    });
  };

  // Nothing more from this tab: what it kept is written, then `done` runs.
  store.stop = function (done) {
    store.given = true;
    store.journal();
    var finish = function () {
      store.stopped = true;
      store.onIdle = null;
      done();
    };
    if (!store.ready || (!store.busy && !store.again)) finish();
    else store.onIdle = function () { if (!store.busy && !store.again) finish(); };
  };

  // The game may start: the storage is read (or there is none to read).
  store.usable = function () { return store.ready && !store.given; };

  store.idle = function () { return store.ready && !store.busy && !store.again; };

  return store;
})();
Module.burrowmireStore = burrowmireStore;
