// The page that runs the programs of its table in a browser tab, put
// together from its rooms, each the one owner of its concern:
//   console_screen.js  the bytes shown -> the terminal's text
//   line_discipline.js  the keys -> the echo and the lines read, one a run
//   folder_store.js, folder_move.js, folder_words.js, folder.js
//                      the files kept across runs and reloads, and what
//                      the page says of them
//   run.js, run_worker.js  one run, its module in a worker
//   view.js            the buttons, the status line, the list of files
// The programs and their modules come from the build's table (the element
// #program-table), the page's own settings (its folder's database) from
// #page-settings; each module's script and its WebAssembly binary are
// elements of their own. The binary is compiled once, when the page
// opens, and a worker for each program is made ready beside it, so that
// a run costs no compilation and no start of a module.
'use strict';

(function () {
  // The smallest module that uses a SIMD instruction (a function giving
  // i32x4.splat of 0): a browser that validates it can load a program's
  // module built with SIMD (a row's module marked simd, such as
  // varnelo_2's, whose search is twice as fast); others get the next
  // module of the row, which any WebAssembly host loads.
  const SIMD_PROBE = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // magic, version 1
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b, // type: () -> v128
    0x03, 0x02, 0x01, 0x00, // one function of that type
    0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x11, 0x0b, // i32.const 0, i32x4.splat, end
  ]);
  const HAS_SIMD = typeof WebAssembly === 'object' && WebAssembly.validate(SIMD_PROBE);
  const COLUMNS = 80;

  const element = (id) => document.getElementById(id);
  const programs = JSON.parse(element('program-table').textContent);
  const settings = JSON.parse(element('page-settings').textContent);
  const programNamed = new Map(programs.map((program) => [program.name, program]));
  // The module a program runs here: the first its browser can load.
  function moduleOf(program) {
    return program.modules.find((module) => HAS_SIMD || !module.simd);
  }

  // ---- The modules, compiled once, and a worker ready for each.

  // The module's binary, compiled: a Promise of a WebAssembly.Module, or
  // of null when the page has no binary of it apart from its script (the
  // script then compiles its own).
  const compiled = new Map();
  function compiledOf(module) {
    if (!compiled.has(module.script)) {
      const binary = element(module.script + '.wasm');
      let made = Promise.resolve(null);
      if (binary) {
        const text = atob(binary.textContent.trim());
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
        made = WebAssembly.compile(bytes);
      }
      compiled.set(module.script, made);
    }
    return compiled.get(module.script);
  }

  // Each module's worker script, made once: the host, the worker's side
  // of a run and the module, from the page's own text.
  const workerUrls = new Map();
  function workerUrlOf(module) {
    if (!workerUrls.has(module.script)) {
      const text = (id) => element(id).textContent;
      const source = [text('textio-host'), text('run-worker'), text(module.script)].join('\n;\n');
      workerUrls.set(module.script, URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    }
    return workerUrls.get(module.script);
  }

  // A worker for `module` told to prepare its instance as soon as the
  // module is compiled; what is posted to it meanwhile follows that.
  function preparedWorker(module) {
    const worker = new Worker(workerUrlOf(module));
    let sent = compiledOf(module).then(
      (wasm) => worker.postMessage({ kind: 'prepare', factory: module.factory, wasm }),
      () => worker.postMessage({ kind: 'prepare', factory: module.factory, wasm: null })
    );
    return {
      postMessage(message) {
        sent = sent.then(() => worker.postMessage(message));
      },
      terminate: () => worker.terminate(),
      set onmessage(handler) {
        worker.onmessage = handler;
      },
      set onerror(handler) {
        worker.onerror = handler;
      },
    };
  }

  // One ready worker a module; the one a run takes is made again at once.
  const ready = new Map();
  function takeWorker(module) {
    const worker = ready.get(module.script) || preparedWorker(module);
    ready.set(module.script, preparedWorker(module));
    return worker;
  }
  for (const program of programs) ready.set(moduleOf(program).script, preparedWorker(moduleOf(program)));

  // ---- The terminal and its screen.

  const term = new window.Terminal({
    cols: COLUMNS,
    rows: 20,
    convertEol: false,
    cursorBlink: true,
    scrollback: 1000,
    fontFamily: 'monospace',
  });
  term.open(element('terminal'));

  const screen = new ConsoleScreen(COLUMNS);
  let pendingWrites = 0;
  function show(bytes) {
    pendingWrites++;
    term.write(screen.text(bytes), () => pendingWrites--);
  }

  let run = null; // the run under way, or the last one
  let discipline = null; // the run's line discipline
  // Keys reach the run's discipline; between runs, nothing.
  term.onData((data) => discipline && discipline.typed(data));

  // ---- The folder and the view.

  let folder = null;
  const view = new PageView(document, programs, {
    start: startRun,
    remove: (name) => folder && folder.remove(name),
  });
  const showFolder = () => view.showFiles(folder.files(), folder.notes(), folder.damaged());
  // Getters: where site data is blocked, merely reading window.indexedDB or
  // window.localStorage throws, which the folder takes as no storage.
  const folderOpened = openFolder({
    get indexedDB() {
      return window.indexedDB;
    },
    get BroadcastChannel() {
      return window.BroadcastChannel;
    },
    get storage() {
      return navigator.storage;
    },
    get localStorage() {
      return window.localStorage;
    },
    databaseName: settings.database,
    oldFilesKey: settings.oldFilesKey,
  }).then((opened) => {
    folder = opened;
    folder.onChange(showFolder);
    showFolder();
  });

  // ---- One run.

  function startRun(name) {
    // A run starts once the one before has its files in the folder.
    if ((run && !run.settled) || folder === null) return;
    const program = programNamed.get(name);
    const module = moduleOf(program);
    screen.reset();
    term.reset();
    term.focus();
    let thisRun = null;
    discipline = new LineDiscipline({
      echo: show,
      column: () => screen.column,
      interrupt: () => thisRun && thisRun.interrupt(),
      lineEnded: () => thisRun && thisRun.lineTyped(),
    });
    thisRun = run = new Run({
      program,
      module,
      worker: takeWorker(module),
      folderRun: folder.beginRun(),
      discipline,
      show,
      changed: () => view.showRun(thisRun),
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

  window.textioPage = {
    // The run under way or the last one: its bytes as arrays of numbers;
    // exitStatus is null while it runs and after Ctrl+C; running holds
    // until its files are in the folder.
    state() {
      return {
        program: run ? run.name : null,
        factory: run ? run.factory : null,
        running: run !== null && !run.settled,
        waitingForInput: run !== null && run.waiting,
        typedAhead: discipline ? discipline.typedAhead : 0,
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
    // Where the cursor is: [row from the top of the buffer, column].
    cursor() {
      const buffer = term.buffer.active;
      return [buffer.baseY + buffer.cursorY, buffer.cursorX];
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
