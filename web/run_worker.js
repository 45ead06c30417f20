// The worker side of a run (run.js): the program's module runs here, off
// the page's thread, so that a program that computes for long holds up
// nothing of the page, and the page ends it at once by ending the worker.
// The worker is made of textio_host.js, this text and the module's text.
//
// From the page: {kind: 'start', factory, files: [[name, bytes]...]}, then
// {kind: 'input', bytes} for each read (null: the read failed).
// To the page: {kind: 'read', room, files} when the program reads (its
// files as they stand, kept should the run be stopped there),
// {kind: 'write', stream, bytes}, {kind: 'discard'}, {kind: 'exit',
// status, files} and {kind: 'failure', message} when the module cannot
// start.
'use strict';

const RUN_WORKING_DIRECTORY = '/folder';

// The regular files of the working directory, in name order.
function filesOf(FS) {
  const files = [];
  for (const name of FS.readdir(RUN_WORKING_DIRECTORY).sort()) {
    const path = RUN_WORKING_DIRECTORY + '/' + name;
    if (name === '.' || name === '..' || !FS.isFile(FS.stat(path).mode)) continue;
    files.push([name, new Uint8Array(FS.readFile(path))]);
  }
  return files;
}

function runInWorker(scope, create, start) {
  let FS = null;
  let answer = null;  // resolves the read under way
  scope.onmessage = (event) => {
    if (event.data.kind === 'input' && answer !== null) {
      const resolve = answer;
      answer = null;
      resolve(event.data.bytes);
    }
  };
  const textio = TextioHost.textio({
    isCharacterDevice: true,
    readInput(room) {
      return new Promise((resolve) => {
        answer = resolve;
        scope.postMessage({ kind: 'read', room, files: filesOf(FS) });
      });
    },
    write(stream, bytes) {
      scope.postMessage({ kind: 'write', stream, bytes: new Uint8Array(bytes) });
      return TextioHost.WRITE.DONE;
    },
    discardTypedInput() {
      scope.postMessage({ kind: 'discard' });
    },
  });
  create({
    textio,
    preRun: [(Module) => {
      FS = Module.FS;
      FS.mkdir(RUN_WORKING_DIRECTORY);
      for (const [name, bytes] of start.files) FS.writeFile(RUN_WORKING_DIRECTORY + '/' + name, bytes);
      FS.chdir(RUN_WORKING_DIRECTORY);
    }],
    onExit(status) {
      scope.postMessage({ kind: 'exit', status, files: filesOf(FS) });
    },
    print() {},
    printErr() {},
  }).catch((error) => scope.postMessage({ kind: 'failure', message: String(error) }));
}

// In a worker: wait for the page's start.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  // The module holds its WebAssembly as a data: URL, which emscripten
  // fetches where it can; the page lets a run connect nowhere, and without
  // fetch the module decodes it itself.
  self.fetch = undefined;
  self.onmessage = (event) => {
    if (event.data.kind !== 'start') return;
    runInWorker(self, self[event.data.factory], event.data);
  };
}

if (typeof module === 'object' && module) module.exports = { runInWorker, filesOf };
