// Benchmarks under Node.js read their settings from the environment, as on the desktop.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () { Object.assign(ENV, process.env); });
// SDL's start-up (haptics, game pads) asks the browser for its window and game pads: nobody there.
if (typeof navigator === 'undefined') globalThis.navigator = { getGamepads: function () { return []; } };
if (typeof window === 'undefined') {
  globalThis.addEventListener = globalThis.removeEventListener = function () {};
  globalThis.window = globalThis;
}
