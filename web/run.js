// One run of a program: its module in a worker of its own (run_worker.js),
// made and prepared before the run was asked for; its reads answered by
// its line discipline, what it writes shown and kept, each change of its
// files handed to the folder's handle of the run as it comes, its end (the
// exit status, Ctrl+C, or a module that cannot start) told once, and its
// files written back to the folder before the run counts as over. Ctrl+C
// ends the worker at once, whatever the program is doing and however far
// its start has come; the folder then keeps what the program had written
// by then, as a disk keeps the blocks written before a program is stopped:
// the worker's messages come in the order the program made its calls, so
// what the page has been told of its files is at least all that was made
// before anything shown on the screen.
'use strict';

class Run {
  // `program`: its row of the programs' table; `module`: the module of it
  // run, {factory, script}; `worker`: a Worker prepared for that module
  // (run_worker.js); `folderRun`: the folder's handle of this run
  // (folder.js beginRun), whose files it starts from; `discipline`: its
  // line discipline (line_discipline.js), disposed of at the end;
  // `show(bytes)`: onto the screen; `changed()`: after any change of state.
  constructor({ program, module, worker, folderRun, discipline, show, changed, now }) {
    this.name = program.name;
    this.factory = module.factory;
    this.discipline = discipline;
    this.show = show;
    this.changed = changed;
    this.now = now || (() => performance.now());
    this.folderRun = folderRun;
    this.stdout = [];
    this.stderr = [];
    this.status = null;
    this.interrupted = false;
    this.failure = null;
    this.ended = false; // the program has ended (or was stopped)
    this.settled = false; // and its files are in the folder, or said not kept
    this.notes = []; // the folder's word on its files, once settled
    // the clock at the start, when the program first waited for input,
    // when the last line was typed, when the program ended and when the
    // page heard of its end
    this.times = { start: this.now(), firstWait: null, lastLine: null, exit: null, end: null };
    this.whenSettled = new Promise((resolve) => {
      this.settle = resolve;
    });
    this.worker = worker;
    this.worker.onmessage = (event) => this.heard(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.end({ failure: event.message || 'the program failed' });
    };
    this.worker.postMessage({ kind: 'start', files: [...folderRun.files] });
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
      case 'file':
        this.folderRun.change(message.change);
        break;
      case 'read': {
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
        if (typeof message.at === 'number') this.times.exit = message.at - performance.timeOrigin;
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

  // Ctrl+C: the run ends at once with no report; the screen shows ^C and
  // ends its line, so that what comes next starts a row of its own.
  interrupt() {
    if (this.ended) return;
    this.interrupted = true;
    this.show([0x5e, 0x43, 13, 10]); // ^C
    this.end({});
  }

  end({ status = null, failure = null }) {
    if (this.ended) return;
    this.ended = true;
    this.worker.terminate();
    this.discipline.dispose();
    this.status = status;
    this.failure = failure;
    this.times.end = this.now();
    this.changed();
    this.folderRun.finish().then((result) => {
      this.notes = result.notes;
      this.settled = true;
      this.changed();
      this.settle();
    });
  }
}

if (typeof module === 'object' && module) module.exports = { Run };
