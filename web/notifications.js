// The page's side of the browser build's notifications (sdk/notifications/web), linked in as
// --pre-js: a timer per scheduled record, and the notifications shown, by identifier. A due
// record is shown through the Notification API when the player has granted it, else logged.
// The timers are the page's own unless Module.tesselTimers brings others (the node tests'
// clock, tests/web).
Module["tesselNotifications"] = (function() {
  var longest = 0x7fffffff; // setTimeout's longest delay (a longer one fires at once): re-armed
  var clock = Module["tesselTimers"] || {
    set: function(run, delay) { return setTimeout(run, delay); },
    clear: function(timer) { clearTimeout(timer); },
  };
  var timers = new Map();
  var shown = new Map();
  var show = function(id, title, body) {
    try {
      if (typeof Notification != "undefined" && Notification.permission == "granted") {
        shown.set(id, new Notification(title, { body: body, tag: "tessel-" + id }));
        return;
      }
    } catch (error) {
      // Some browsers allow notifications from a service worker only: logged below.
    }
    console.log("Notification #" + id + ": " + title + ": " + body.replace(/\n/g, " / "));
  };
  var notes = {
    deliver: function(id, title, body, delay) {
      notes.cancel(id);
      timers.set(id, clock.set(function() {
        timers.delete(id);
        if (delay > longest) {
          notes.deliver(id, title, body, delay - longest);
        } else {
          show(id, title, body);
        }
      }, Math.min(delay, longest)));
    },
    cancel: function(id) {
      if (timers.has(id)) {
        clock.clear(timers.get(id));
        timers.delete(id);
      }
    },
    dismiss: function(id) {
      if (shown.has(id)) {
        shown.get(id).close();
        shown.delete(id);
      }
    },
    dismissAll: function() {
      shown.forEach(function(note) { note.close(); });
      shown.clear();
    },
    pending: function() { return timers.size; },
  };
  return notes;
})();
