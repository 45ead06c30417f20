// The page that runs varnelo_1 and varnelo_2 in a browser tab, put
// together from its rooms, each the one owner of its concern:
//   console_screen.js  the bytes shown -> the terminal's text
//   line_discipline.js  the keys -> the echo and the lines read
//   folder.js          the files kept across runs and reloads
//   run.js, run_worker.js  one run, its module in a worker
//   view.js            the buttons, the status line, the list of files
// The programs and their modules come from the build's table (the element
// #program-table); each module's text is an element of its own, which a run's
// worker is made of with textio_host.js and run_worker.js.
'use strict';

(function () {
  // The smallest module that uses a SIMD instruction (a function giving
  // i32x4.splat of 0): a browser that validates it can load varnelo_2
  // built with SIMD, whose search is twice as fast; others get the
  // baseline build, which any WebAssembly host loads.
  const SIMD_PROBE = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // magic, version 1
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b, // type: () -> v128
    0x03, 0x02, 0x01, 0x00, // one function of that type
    0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x11, 0x0b, // i32.const 0, i32x4.splat, end
  ]);
  const HAS_SIMD = typeof WebAssembly === 'object' && WebAssembly.validate(SIMD_PROBE);
  const COLUMNS = 80;

  const programs = JSON.parse(document.getElementById('program-table').textContent);
  const programNamed = new Map(programs.map((program) => [program.name, program]));
  // The module a program runs here: the first its browser can load.
  function moduleOf(program) {
    return program.modules.find((module) => HAS_SIMD || !module.simd);
  }

  // Each module's worker script, made once: the host, the worker's side
  // of a run and the module, from the page's own text.
  const workerUrls = new Map();
  function workerUrlOf(module) {
    if (!workerUrls.has(module.script)) {
      const text = (id) => document.getElementById(id).textContent;
      const source = [text('textio-host'), text('run-worker'), text(module.script)].join('\n;\n');
      workerUrls.set(module.script, URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    }
    return workerUrls.get(module.script);
  }

  // ---- The terminal, the screen and the line discipline.

  const term = new window.Terminal({
    cols: COLUMNS,
    rows: 20,
    convertEol: false,
    cursorBlink: true,
    scrollback: 1000,
    fontFamily: 'monospace',
  });
  term.open(document.getElementById('terminal'));

  const screen = new ConsoleScreen(COLUMNS);
  let pendingWrites = 0;
  function show(bytes) {
    pendingWrites++;
    term.write(screen.text(bytes), () => pendingWrites--);
  }

  let run = null;  // the run under way, or the last one

  const discipline = new LineDiscipline({
    echo: show,
    column: () => screen.column,
    interrupt: () => run && run.interrupt(),
    lineEnded: () => run && run.lineTyped(),
  });
  discipline.close();  // until a run starts
  term.onData((data) => discipline.typed(data));

  // ---- The folder and the view.

  let folder = null;
  const view = new PageView(document, programs, {
    start: startRun,
    remove: (name) => folder && folder.remove(name),
  });
  const showFolder = () => view.showFiles(folder.files(), folder.problem(), folder.damaged());
  // Getters: where site data is blocked, merely reading window.indexedDB or
  // window.localStorage throws, which the folder takes as no storage.
  const folderOpened = openFolder({
    get indexedDB() { return window.indexedDB; },
    get BroadcastChannel() { return window.BroadcastChannel; },
    get storage() { return navigator.storage; },
    get localStorage() { return window.localStorage; },
    databaseName: 'varnelo',
  }).then((opened) => {
    folder = opened;
    folder.onChange(showFolder);
    showFolder();
  });

  // ---- One run.

  function startRun(name) {
    if ((run && !run.ended) || folder === null) return;
    const program = programNamed.get(name);
    const module = moduleOf(program);
    discipline.reset();
    screen.reset();
    term.reset();
    term.focus();
    run = new Run({
      program,
      module,
      workerUrl: workerUrlOf(module),
      files: folder.snapshot(),
      discipline,
      show,
      changed: () => view.showRun(run),
      ended: (thisRun) => folder.finishRun(thisRun.before, thisRun.files),
    });
    view.showRun(run);
  }

  view.showRun(null);

  // ---- A stable view for tests and benchmarks.

  function joined(chunks) {
    const all = [];
    for (const chunk of chunks) for (const b of chunk) all.push(b);
    return all;
  }

  window.varneloPage = {
    // The run under way or the last one: its bytes as arrays of numbers;
    // exitStatus is null while it runs and after Ctrl+C.
    state() {
      return {
        program: run ? run.name : null,
        factory: run ? run.factory : null,
        running: run !== null && !run.ended,
        waitingForInput: run !== null && run.waiting,
        typedAhead: discipline.typedAhead,
        exitStatus: run ? run.status : null,
        interrupted: run ? run.interrupted : false,
        stdout: run ? joined(run.stdout) : [],
        stderr: run ? joined(run.stderr) : [],
        screenSettled: pendingWrites === 0,
        times: run ? { ...run.times } : null,
      };
    },
    // The stored files: name -> array of byte values.
    files() {
      const out = {};
      if (folder) for (const { name, bytes } of folder.files()) out[name] = Array.from(bytes);
      return out;
    },
    // The terminal's lines as shown, trailing blanks dropped.
    screen() {
      const buffer = term.buffer.active;
      const lines = [];
      for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true));
      while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
      return lines;
    },
    // Text given to the terminal as a paste, as a user's paste is.
    paste(text) {
      term.paste(text);
    },
    run: startRun,
    ready: folderOpened,
  };
})();
