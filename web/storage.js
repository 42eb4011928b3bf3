// The page's persistent storage for the browser build (linked in as --pre-js).
// The game keeps its data folder /tessel on IndexedDB (IDBFS). Before main runs, the folder
// is loaded from the browser's database, so a reload continues the saved game. Every change
// under it (a write, rename, removal or truncation of a file) is written through to the
// database once the frame that made it has ended; when the page is hidden or left
// (visibilitychange, pagehide) the game is paused first, which saves it, and then written
// through at once. Module.tesselStorage tells the page and its tests how far that has got.
// A browser without IndexedDB (some private windows) keeps the folder in memory: the game
// plays, one error line says it is not kept.
var tesselDataFolder = "/tessel";
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
  var storage = {
    loaded: false,
    persistent: false, // false: no IndexedDB, the folder lives in memory
    syncing: false,  // an FS.syncfs in flight
    writing: 0,      // transactions of writeNow in flight
    dirty: false,
    changes: 0,    // changes to the folder seen
    writes: 0,     // write-throughs finished
    errors: 0,
    failing: false,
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
    if (!storage.persistent) {
      storage.dirty = false;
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
        // Said once until a write-through works again (a browser without IndexedDB would
        // say it after every save); the game goes on from memory.
        if (!storage.failing) {
          console.error("tessel: the saved game could not be written to the browser's storage: " + error);
        }
        storage.failing = true;
        storage.errors++;
        storage.lastError = String(error);
      } else {
        storage.failing = false;
        storage.writes++;
        noteKnown();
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
  // The paths the database holds, as far as this page knows: what a write-through leaves
  // out because it is gone from the folder is removed from the database.
  var known = {};
  var noteKnown = function() {
    IDBFS.getLocalSet(FS.lookupPath(tesselDataFolder).node.mount, function(error, local) {
      if (!error) {
        known = local.entries;
      }
    });
  };
  // When the page is hidden or left there is no time for FS.syncfs, which reads the database
  // before it writes: the page may be gone in between. This writes every file of the folder
  // in one transaction, issued before it returns (the folder is small).
  storage.writeNow = function() {
    var db = storage.persistent && IDBFS.dbs[tesselDataFolder];
    if (!storage.loaded || !db) {
      storage.flush();
      return;
    }
    IDBFS.getLocalSet(FS.lookupPath(tesselDataFolder).node.mount, function(error, local) {
      if (error) {
        storage.flush();
        return;
      }
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      } catch (failure) {
        storage.flush();
        return;
      }
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var ignore = function() {};
      Object.keys(local.entries).forEach(function(path) {
        IDBFS.loadLocalEntry(path, function(failure, entry) {
          if (!failure) {
            IDBFS.storeRemoteEntry(store, path, entry, ignore);
          }
        });
      });
      Object.keys(known).forEach(function(path) {
        if (!local.entries[path]) {
          IDBFS.removeRemoteEntry(store, path, ignore);
        }
      });
      storage.dirty = false;
      storage.writing++;
      transaction.oncomplete = function() {
        storage.writing--;
        storage.writes++;
        known = local.entries;
        if (storage.dirty) {
          flush();
        }
      };
      transaction.onerror = function(event) {
        event.preventDefault();
        storage.writing--;
        storage.errors++;
        storage.lastError = String(transaction.error);
        console.error("tessel: the saved game could not be written to the browser's storage: " + transaction.error);
      };
    });
  };
  var scheduled = false;
  var changed = function(path) {
    // Loading the folder from the database writes it too: that is no change.
    if (!storage.loaded || !inFolder(path)) {
      return;
    }
    storage.changes++;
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
  var hasDatabase = false;
  try {
    hasDatabase = typeof indexedDB != "undefined" && !!indexedDB;
  } catch (error) {
    // Some browsers throw on the mere look in a private window.
  }
  if (!hasDatabase) {
    // The folder stays in memory: the game plays, and is not kept past the page.
    console.error("tessel: this browser offers no IndexedDB storage; the game is not kept when the page closes");
    storage.loaded = true;
  } else {
    storage.persistent = true;
    FS.mount(IDBFS, {}, tesselDataFolder);
    addRunDependency("tessel-storage");
    FS.syncfs(true, function(error) {
      if (error) {
        storage.errors++;
        storage.lastError = String(error);
        console.error("tessel: the browser's storage could not be read; the game starts afresh: " + error);
      }
      storage.loaded = true;
      noteKnown();
      removeRunDependency("tessel-storage");
    });
  }

  var leave = function(hidden) {
    if (Module["_tessel_web_set_hidden"]) {
      Module["_tessel_web_set_hidden"](hidden ? 1 : 0);
    }
    if (hidden) {
      storage.writeNow();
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
    storage.writeNow();
    Module["tesselRunOver"] = true;
  };
});
