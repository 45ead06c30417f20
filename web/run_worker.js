// The worker side of a run (run.js): the program's module runs here, off
// the page's thread, so that a program that computes for long holds up
// nothing of the page, and the page ends it at once by ending the worker.
// The worker is made of textio_host.js, this text and the module's script.
// It is made before its run is asked for: it makes the program's instance
// from the page's compiled module at once, and then waits to be started.
//
// From the page: {kind: 'prepare', factory, wasm} (wasm: the program's
// WebAssembly.Module, compiled once by the page), then {kind: 'start',
// files: [[name, bytes]...]}, then {kind: 'input', bytes} for each read
// (null: the read failed).
// To the page, in the order the program does them: {kind: 'write',
// stream, bytes}, {kind: 'read', room}, {kind: 'discard'}, {kind:
// 'file', change} for each change of a file of its folder as it is made
// (folder.js's applyChange names them), {kind: 'exit', status, at}, and
// {kind: 'failure', message} when the module cannot start.
'use strict';

const RUN_WORKING_DIRECTORY = '/folder';

// Has each change the program makes to a file of the working directory
// told, when the call that makes it returns: a write with its bytes and
// offset, a cut, a file made, a deletion, a renaming. The calls are the
// file system's own (Module.FS), which the C library's calls reach.
function watchFiles(FS, tell) {
  const nameIn = (path) => {
    const at = path.lastIndexOf('/');
    return at >= 0 && path.slice(0, at) === RUN_WORKING_DIRECTORY ? path.slice(at + 1) : null;
  };
  const pathOf = (path) => {
    try {
      return FS.lookupPath(path, { follow: true }).path;
    } catch (error) {
      return null;
    }
  };
  const exists = (path) => pathOf(path) !== null;
  // A path as the call gives it, relative to the working directory or not.
  const absolute = (path) => (path.startsWith('/') ? path : FS.cwd() + '/' + path);
  const wrap = (name, around) => {
    const original = FS[name];
    if (typeof original !== 'function') return;
    FS[name] = function (...args) {
      return around(original.bind(FS), ...args);
    };
  };

  wrap('open', (open, path, flags, mode) => {
    const wanted = typeof path === 'string' ? absolute(path) : null;
    const was = wanted !== null && exists(wanted);
    const stream = open(path, flags, mode);
    const name = nameIn(stream.path);
    // A file cut by O_TRUNC is told by truncate, which the call reaches.
    if (name !== null && wanted !== null && !was && FS.isFile(stream.node.mode)) tell({ kind: 'created', name });
    return stream;
  });
  wrap('write', (write, stream, buffer, offset, length, position, canOwn) => {
    const at = typeof position === 'number' ? position : null;
    const written = write(stream, buffer, offset, length, position, canOwn);
    const name = nameIn(stream.path);
    if (name !== null && written > 0) {
      const start = at !== null ? at : stream.position - written;
      const bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, written).slice();
      tell({ kind: 'wrote', name, at: start, bytes });
    }
    return written;
  });
  // A cut that changes the size (ftruncate reaches this too, with the
  // file's node): one to the size the file has already changes no byte.
  const nodePath = (path) => (typeof path === 'string' ? pathOf(absolute(path)) : FS.getPath(path));
  wrap('truncate', (truncate, path, length) => {
    const where = nodePath(path);
    const before = where !== null ? FS.stat(where).size : null;
    const result = truncate(path, length);
    const name = where !== null ? nameIn(where) : null;
    if (name !== null && before !== length) tell({ kind: 'sized', name, size: length });
    return result;
  });
  wrap('unlink', (unlink, path) => {
    const name = nameIn(pathOf(absolute(path)) || '');
    const result = unlink(path);
    if (name !== null) tell({ kind: 'deleted', name });
    return result;
  });
  wrap('rename', (rename, from, to) => {
    const fromName = nameIn(pathOf(absolute(from)) || '');
    const result = rename(from, to);
    const toName = nameIn(pathOf(absolute(to)) || '');
    if (fromName !== null && toName !== null) tell({ kind: 'renamed', from: fromName, to: toName });
    else if (fromName !== null) tell({ kind: 'deleted', name: fromName });
    else if (toName !== null) tell({ kind: 'wrote', name: toName, at: 0, bytes: FS.readFile(absolute(to)) });
    return result;
  });
}

// Makes the program's instance, ready to run: `create` is its factory,
// `wasm` its compiled module (or null: the factory compiles its own).
// Returns start(files), which runs the program from those files.
function prepareInWorker(scope, create, wasm) {
  let FS = null;
  let answer = null; // resolves the read under way
  const post = (message) => scope.postMessage(message);
  const textio = TextioHost.textio({
    isCharacterDevice: true,
    readInput(room) {
      return new Promise((resolve) => {
        answer = resolve;
        post({ kind: 'read', room });
      });
    },
    write(stream, bytes) {
      post({ kind: 'write', stream, bytes: new Uint8Array(bytes) });
      return TextioHost.WRITE.DONE;
    },
    discardTypedInput() {
      post({ kind: 'discard' });
    },
  });
  const settings = {
    textio,
    noInitialRun: true,
    // `at`: when the program ended, by the clock all of the page's
    // threads share (the page hears of it only when it next runs a task:
    // after a key, not before its next frame).
    onExit(status) {
      post({ kind: 'exit', status, at: performance.timeOrigin + performance.now() });
    },
    print() {},
    printErr() {},
  };
  if (wasm) {
    settings.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then(
        (instance) => receive(instance, wasm),
        (error) => post({ kind: 'failure', message: String(error) })
      );
      return {};
    };
  }
  const made = create(settings).then((Module) => {
    FS = Module.FS;
    FS.mkdir(RUN_WORKING_DIRECTORY);
    return Module;
  });
  made.catch((error) => post({ kind: 'failure', message: String(error) }));

  return {
    answer(bytes) {
      if (answer === null) return;
      const resolve = answer;
      answer = null;
      resolve(bytes);
    },
    start(files) {
      made.then((Module) => {
        for (const [name, bytes] of files) FS.writeFile(RUN_WORKING_DIRECTORY + '/' + name, bytes);
        FS.chdir(RUN_WORKING_DIRECTORY);
        watchFiles(FS, (change) => post({ kind: 'file', change }));
        try {
          Module.callMain([]);
        } catch (error) {
          if (!(error && error.name === 'ExitStatus')) post({ kind: 'failure', message: String(error) });
        }
      }, () => {});
    },
  };
}

// In a worker: prepare, then wait for the page's start and its answers.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  let run = null;
  self.onmessage = (event) => {
    const message = event.data;
    if (message.kind === 'prepare' && run === null) run = prepareInWorker(self, self[message.factory], message.wasm);
    else if (message.kind === 'start' && run !== null) run.start(message.files);
    else if (message.kind === 'input' && run !== null) run.answer(message.bytes);
  };
}

if (typeof module === 'object' && module) module.exports = { prepareInWorker, watchFiles, RUN_WORKING_DIRECTORY };
