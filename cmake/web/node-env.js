// Benchmarks under Node.js read their settings from the environment, as on the desktop.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () { Object.assign(ENV, process.env); });
