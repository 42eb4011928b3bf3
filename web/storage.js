// The page's persistent storage for the browser build (linked in as --pre-js).
// The game keeps its data folder /tessel on IndexedDB (IDBFS). Before main runs, the folder
// is loaded from the browser's database, so a reload continues the saved game. Every change
// under it (a write, rename, removal or truncation of a file) is written through to the
// database once the frame that made it has ended; when the page is hidden or left
// (visibilitychange, pagehide) the game is paused first, which saves it, and then written
// through at once. Module.tesselStorage tells the page and its tests how far that has got.
var tesselDataFolder = "/tessel";
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
  var storage = {
    loaded: false,
    syncing: false,
    dirty: false,
    writes: 0,     // write-throughs finished
    errors: 0,
    lastError: "",
  };
  Module["tesselStorage"] = storage;
  var inFolder = function(path) {
    return typeof path == "string" && (path == tesselDataFolder || path.indexOf(tesselDataFolder + "/") == 0);
  };
  var flush = function() {
    if (!storage.loaded || !storage.dirty) {
      return;
    }
    if (storage.syncing) {
      return; // the sync in flight takes it up again when it ends
    }
    storage.dirty = false;
    storage.syncing = true;
    FS.syncfs(false, function(error) {
      storage.syncing = false;
      if (error) {
        storage.errors++;
        storage.lastError = String(error);
        console.error("tessel: the saved game could not be written to the browser's storage: " + error);
      } else {
        storage.writes++;
      }
      if (storage.dirty) {
        flush();
      }
    });
  };
  storage.flush = function() {
    storage.dirty = true;
    flush();
  };
  var scheduled = false;
  var changed = function(path) {
    // Loading the folder from the database writes it too: that is no change.
    if (!storage.loaded || !inFolder(path)) {
      return;
    }
    storage.dirty = true;
    if (!scheduled) {
      scheduled = true;
      setTimeout(function() { // after the frame that is writing
        scheduled = false;
        flush();
      }, 0);
    }
  };
  var wrap = function(name, pathOf) {
    var original = FS[name];
    FS[name] = function() {
      var result = original.apply(FS, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  };
  var streamPath = function(stream) { return stream && stream.path; };
  var firstPath = function(path) { return typeof path == "string" ? path : streamPath(path); };
  wrap("write", streamPath);
  wrap("rename", function(from, to) { return inFolder(from) ? from : to; });
  wrap("unlink", firstPath);
  wrap("rmdir", firstPath);
  wrap("truncate", firstPath);
  wrap("ftruncate", function(fd) { var stream = FS.getStream(fd); return stream && stream.path; });

  FS.mkdir(tesselDataFolder);
  FS.mount(IDBFS, {}, tesselDataFolder);
  addRunDependency("tessel-storage");
  FS.syncfs(true, function(error) {
    if (error) {
      storage.errors++;
      storage.lastError = String(error);
      console.error("tessel: the browser's storage could not be read; the game starts afresh: " + error);
    }
    storage.loaded = true;
    removeRunDependency("tessel-storage");
  });

  var leave = function(hidden) {
    if (Module["_tessel_web_set_hidden"]) {
      Module["_tessel_web_set_hidden"](hidden ? 1 : 0);
    }
    if (hidden) {
      storage.flush();
    }
  };
  document.addEventListener("visibilitychange", function() { leave(document.visibilityState == "hidden"); });
  window.addEventListener("pagehide", function() {
    if (Module["_tessel_web_page_left"]) {
      Module["_tessel_web_page_left"](); // a bot's run ends with its summary line
    }
    leave(true);
  });
  window.addEventListener("pageshow", function(event) {
    if (event.persisted) {
      leave(document.visibilityState == "hidden");
    }
  });
  Module["tesselFinished"] = function() {
    storage.flush();
    Module["tesselRunOver"] = true;
  };
});
