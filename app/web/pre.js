// Runs before the game starts: the player's data folder lives in IndexedDB. SDL keeps it under
// /libsdl; the stored files are loaded into it before main() and every completed file write is
// stored back (Module.shPersist). IndexedDB applies each store in one transaction, so a page
// closed mid-store keeps the old files or the new ones, never half of a file.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('sh-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saved data could not be read: ' + err);
    removeRunDependency('sh-data');
  });
});

Module.shPersist = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('saved data could not be stored: ' + err);
      busy = false;
      if (again) { again = false; run(); }
      else if (Module.onPersisted) Module.onPersisted();
    });
  }
  return function () { if (busy) again = true; else run(); };
})();

// SDL's audio asks for this helper (newer emscripten versions have it built in): browsers start an
// AudioContext suspended until the player touches the page, so resume it on the first gesture.
var autoResumeAudioContext = function (ctx) {
  if (!ctx || ctx.state === 'running') return;
  var events = ['touchend', 'mousedown', 'keydown', 'pointerup'];
  var resume = function () {
    if (ctx.state !== 'running') ctx.resume();
    events.forEach(function (e) { document.removeEventListener(e, resume, true); });
  };
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
};
