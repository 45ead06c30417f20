// One run of a program: its module in a worker of its own (run_worker.js),
// its reads answered by the line discipline, what it writes shown and
// kept, its end (the exit status, Ctrl+C, or a module that cannot start)
// told once. Ctrl+C ends the worker at once, whatever the program is doing
// and however far its start has come; the run's files are then as the
// program left them when it last waited for input (or as it found them),
// as on a disk when a console program is stopped at its prompt.
'use strict';

class Run {
  // `program`: its row of the programs' table; `module`: the module of it
  // run, {factory, script}; `workerUrl`: the worker's script for that
  // module; `files`: the folder's snapshot it starts from; `discipline`:
  // the console's line discipline; `show(bytes)`: onto the screen;
  // `changed()`: after any change of state; `ended(run)`: once, at the end.
  constructor({ program, module, workerUrl, files, discipline, show, changed, ended, now }) {
    this.name = program.name;
    this.factory = module.factory;
    this.discipline = discipline;
    this.show = show;
    this.changed = changed;
    this.whenEnded = ended;
    this.now = now || (() => performance.now());
    this.before = files;
    this.files = files;  // the program's files as last seen
    this.stdout = [];
    this.stderr = [];
    this.status = null;
    this.interrupted = false;
    this.failure = null;
    this.ended = false;
    // the clock at the start, when the program first waited for input,
    // when the last line was typed, and at the end
    this.times = { start: this.now(), firstWait: null, lastLine: null, end: null };
    this.worker = new Worker(workerUrl);
    this.worker.onmessage = (event) => this.heard(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.end({ failure: event.message || 'the program failed' });
    };
    this.worker.postMessage({ kind: 'start', factory: module.factory, files: [...files] });
  }

  get waiting() {
    return !this.ended && this.discipline.waiting;
  }

  lineTyped() {
    this.times.lastLine = this.now();
  }

  heard(message) {
    if (this.ended) return;
    switch (message.kind) {
      case 'write': {
        (message.stream === 2 ? this.stderr : this.stdout).push(message.bytes);
        this.show(message.bytes);
        break;
      }
      case 'read': {
        this.files = new Map(message.files);
        const got = this.discipline.read(message.room);
        if (got instanceof Promise) {
          if (this.times.firstWait === null) this.times.firstWait = this.now();
          this.changed();
          got.then((bytes) => this.answer(bytes));
        } else {
          this.answer(got);
        }
        break;
      }
      case 'discard':
        this.discipline.discard();
        break;
      case 'exit':
        this.files = new Map(message.files);
        this.end({ status: message.status });
        break;
      case 'failure':
        this.end({ failure: message.message });
        break;
    }
  }

  answer(bytes) {
    if (this.ended) return;
    this.worker.postMessage({ kind: 'input', bytes });
    this.changed();
  }

  // Ctrl+C: the run ends at once with no report.
  interrupt() {
    if (this.ended) return;
    this.interrupted = true;
    this.show([0x5e, 0x43, 13, 10]);  // ^C
    this.end({});
  }

  end({ status = null, failure = null }) {
    if (this.ended) return;
    this.ended = true;
    this.worker.terminate();
    this.discipline.close();
    this.status = status;
    this.failure = failure;
    this.times.end = this.now();
    this.whenEnded(this);
    this.changed();
  }
}

if (typeof module === 'object' && module) module.exports = { Run };
