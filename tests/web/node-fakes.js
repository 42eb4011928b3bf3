// The page as the browser build's node tests see it (linked in before web/notifications.js):
// a clock of their own for the notification timers, moved on by the tests, never by real
// time; window.open recorded; console lines kept (and still printed).
Module["tesselTimers"] = (function() {
  var now = 0;
  var next = 1;
  var due = new Map(); // timer -> { at, run }
  return {
    set: function(run, delay) {
      // As browsers do: a delay past a signed 32-bit count of milliseconds fires at once.
      if (delay > 0x7fffffff) {
        delay = 0;
      }
      var timer = next++;
      due.set(timer, { at: now + Math.max(0, delay), run: run });
      return timer;
    },
    clear: function(timer) { due.delete(timer); },
    // Runs, in time order, every timer due within `milliseconds`, with the timers they set.
    advance: function(milliseconds) {
      var until = now + milliseconds;
      for (;;) {
        var first = null;
        due.forEach(function(timer, id) {
          if (timer.at <= until && (!first || timer.at < first.timer.at)) {
            first = { id: id, timer: timer };
          }
        });
        if (!first) {
          break;
        }
        due.delete(first.id);
        now = first.timer.at;
        first.timer.run();
      }
      now = until;
    },
    count: function() { return due.size; },
  };
})();
Module["tesselOpened"] = [];
globalThis.window = {
  open: function(url, target, features) {
    Module["tesselOpened"].push([url, target, features].join(" "));
    return {};
  },
};
Module["tesselConsole"] = [];
(function() {
  var log = console.log;
  console.log = function(text) {
    Module["tesselConsole"].push(String(text));
    log.apply(console, arguments);
  };
})();
