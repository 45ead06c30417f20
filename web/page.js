// The page that runs varnelo_1 and varnelo_2 in a browser tab.
//
// Each run is a new instance of the program's module (createVarnelo1,
// or for varnelo_2 createVarnelo2Simd128 where the browser has
// WebAssembly's SIMD and createVarnelo2 elsewhere, inlined above this
// script). The instance reaches the world only through Module.textio
// (the standard streams), its MEMFS working directory (the data files)
// and Module.onExit (the status).
// The console below is a Windows console: a line discipline of the page's
// own echoes what is typed, edits it and hands each line to the program
// with CR LF; what the program writes reaches the terminal unchanged.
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

  // Each program's module factory, by its global name.
  const PROGRAMS = {
    varnelo_1: { factory: 'createVarnelo1', about: 'two sums of three reals compared' },
    varnelo_2: {
      factory: HAS_SIMD ? 'createVarnelo2Simd128' : 'createVarnelo2',
      about: 'the divisors divisible by three',
    },
  };
  const WORKING_DIRECTORY = '/folder';
  const STORAGE_KEY = 'varnelo.files';
  const CTRL_C = '\x03';
  const CTRL_D = '\x04';
  const CTRL_Z = '\x1a';
  const CR = 13;
  const LF = 10;
  const WRITE_DONE = 0;

  const encoder = new TextEncoder();

  // ---- The folder: the data files, kept in the page's storage as base64.

  function bytesToBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function base64ToBytes(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // name -> Uint8Array, in name order.
  function loadFolder() {
    const folder = new Map();
    let stored = {};
    try {
      stored = JSON.parse(localStorage.getItem(STORAGE_KEY) || '{}');
    } catch (e) {
      stored = {};
    }
    for (const name of Object.keys(stored).sort()) folder.set(name, base64ToBytes(stored[name]));
    return folder;
  }

  function saveFolder(folder) {
    const stored = {};
    for (const name of [...folder.keys()].sort()) stored[name] = bytesToBase64(folder.get(name));
    localStorage.setItem(STORAGE_KEY, JSON.stringify(stored));
  }

  let folder = loadFolder();

  // Copies the folder into an instance's working directory, before main.
  function fillWorkingDirectory(FS) {
    FS.mkdir(WORKING_DIRECTORY);
    for (const [name, bytes] of folder) FS.writeFile(WORKING_DIRECTORY + '/' + name, bytes);
    FS.chdir(WORKING_DIRECTORY);
  }

  // The regular files the run left in its working directory become the
  // folder, byte for byte.
  function takeWorkingDirectory(FS) {
    const taken = new Map();
    for (const name of FS.readdir(WORKING_DIRECTORY).sort()) {
      const path = WORKING_DIRECTORY + '/' + name;
      if (name === '.' || name === '..' || !FS.isFile(FS.stat(path).mode)) continue;
      taken.set(name, new Uint8Array(FS.readFile(path)));
    }
    folder = taken;
    saveFolder(folder);
    showFolder();
  }

  // ---- The terminal and its line discipline.

  const term = new window.Terminal({
    cols: 80,
    rows: 20,
    convertEol: false,
    cursorBlink: true,
    scrollback: 1000,
    fontFamily: 'monospace',
  });
  term.open(document.getElementById('terminal'));

  let pendingWrites = 0;
  function show(data) {
    pendingWrites++;
    term.write(data, () => pendingWrites--);
  }

  // The lines typed and not yet read, in order, each {bytes, echo, shown};
  // a line of no bytes is the end of input (Ctrl+D at the start of a line).
  // `editing` is the line being typed. A line is echoed when the program
  // takes it, or as it is typed while the program waits for it, as a
  // Windows console does: typed-ahead lines appear where they are read.
  let typedLines = [];
  let editing = [];
  let reader = null;  // {room, resolve} while the program waits for input

  function echoOf(chars) {
    return chars.map((c) => (c === CTRL_Z ? '^Z' : c)).join('');
  }

  // `tail` is what the echo still lacks when the line was echoed as typed.
  function finishLine(bytes, echo, tail) {
    run.times.lastLine = performance.now();
    const line = { bytes, echo, shown: reader !== null };
    if (line.shown) show(tail);
    typedLines.push(line);
    editing = [];
    serveReader();
  }

  function serveReader() {
    if (reader === null || typedLines.length === 0) return;
    const { room, resolve } = reader;
    reader = null;
    resolve(takeTypedBytes(room));
  }

  // At most `room` bytes of the first typed line; the rest stays first.
  function takeTypedBytes(room) {
    const line = typedLines[0];
    if (!line.shown) {
      show(line.echo);
      line.shown = true;
    }
    if (line.bytes.length <= room) {
      typedLines.shift();
      return line.bytes;
    }
    const part = line.bytes.slice(0, room);
    line.bytes = line.bytes.slice(room);
    return part;
  }

  function typed(data) {
    if (!run || run.ended) return;
    if (data.startsWith('\x1b')) return;  // cursor and function keys
    for (const c of data) {
      if (!run || run.ended) return;
      if (c === CTRL_C) {
        interrupt();
      } else if (c === '\r' || c === '\n') {
        const bytes = [...encoder.encode(editing.join('')), CR, LF];
        finishLine(new Uint8Array(bytes), echoOf(editing) + '\r\n', '\r\n');
      } else if (c === '\x7f' || c === '\b') {
        if (editing.length > 0) {
          const gone = editing.pop();
          if (reader !== null) show(gone === CTRL_Z ? '\b\b  \b\b' : '\b \b');
        }
      } else if (c === CTRL_D) {
        if (editing.length === 0) finishLine(new Uint8Array(0), '', '');
      } else if (c === CTRL_Z || c === '\t' || c >= ' ') {
        editing.push(c);
        if (reader !== null) show(echoOf([c]));
      }
    }
  }
  term.onData(typed);

  // ---- One run.

  // {name, id, stdout: [chunks], stderr: [chunks], status, interrupted,
  //  ended, module, times}. An instance whose run has ended (or was interrupted)
  // is abandoned: its calls are refused and nothing of it is shown.
  let run = null;
  let runCount = 0;

  function hooksFor(thisRun) {
    const live = () => run === thisRun && !thisRun.ended;
    return {
      isCharacterDevice(stream) {
        return stream === 0 || stream === 1 || stream === 2;
      },
      readInput(room) {
        if (!live()) return new Promise(() => {});  // never answered
        if (typedLines.length > 0) return takeTypedBytes(room);
        // A line typed so far, before the program asked, appears now.
        if (editing.length > 0) show(echoOf(editing));
        return new Promise((resolve) => {
          if (thisRun.times.firstWait === null) thisRun.times.firstWait = performance.now();
          reader = { room, resolve };
          updateStatus();
        }).then((bytes) => {
          updateStatus();
          return bytes;
        });
      },
      write(stream, bytes) {
        if (!live()) return 3;
        const copy = new Uint8Array(bytes);
        (stream === 2 ? thisRun.stderr : thisRun.stdout).push(copy);
        show(copy);
        return WRITE_DONE;
      },
      discardTypedInput() {
        if (!live()) return;
        typedLines = [];
        editing = [];
      },
    };
  }

  function startRun(name) {
    if (run && !run.ended) return;
    const create = window[PROGRAMS[name].factory];
    const thisRun = {
      name,
      id: ++runCount,
      stdout: [],
      stderr: [],
      status: null,
      interrupted: false,
      failure: null,
      ended: false,
      module: null,
      // performance.now() at the start, when the program first waited
      // for input, when the last line was typed, and at the end
      times: { start: performance.now(), firstWait: null, lastLine: null, end: null },
    };
    run = thisRun;
    typedLines = [];
    editing = [];
    reader = null;
    term.reset();
    term.focus();
    updateStatus();
    create({
      textio: hooksFor(thisRun),
      preRun: [(Module) => {
        thisRun.module = Module;
        fillWorkingDirectory(Module.FS);
      }],
      onExit(status) {
        if (run !== thisRun || thisRun.ended) return;
        endRun(thisRun, status);
      },
      print() {},
      printErr() {},
    }).catch((error) => {
      // The module could not start (no WebAssembly, say): the run ends
      // with no status, and the page says why.
      if (run !== thisRun || thisRun.ended) return;
      thisRun.ended = true;
      thisRun.failure = String(error);
      reader = null;
      updateStatus();
    });
  }

  function endRun(thisRun, status) {
    thisRun.ended = true;
    thisRun.status = status;
    thisRun.times.end = performance.now();
    reader = null;
    takeWorkingDirectory(thisRun.module.FS);
    updateStatus();
  }

  // Ctrl+C: the run ends at once with no report. Its files are as the
  // program left them, as on a disk when a console program is stopped.
  function interrupt() {
    const thisRun = run;
    if (!thisRun || thisRun.ended) return;
    thisRun.interrupted = true;
    show('^C\r\n');
    endRun(thisRun, null);
  }

  // ---- What the page shows besides the terminal.

  const statusLine = document.getElementById('status');
  const runButtons = [...document.querySelectorAll('button[data-program]')];
  for (const button of runButtons) button.addEventListener('click', () => startRun(button.dataset.program));

  function updateStatus() {
    const going = run !== null && !run.ended;
    for (const button of runButtons) button.disabled = going;
    if (run === null) {
      statusLine.textContent = 'Pick a program to run.';
    } else if (going) {
      statusLine.textContent = reader !== null ? run.name + ' is waiting for input.' : run.name + ' is running.';
    } else if (run.failure) {
      statusLine.textContent = run.name + ' could not be started: ' + run.failure;
    } else if (run.interrupted) {
      statusLine.textContent = run.name + ' was stopped by Ctrl+C. Run it again, or the other program.';
    } else {
      statusLine.textContent = run.name + ' ended with exit status ' + run.status + '. Run it again, or the other program.';
    }
    statusLine.dataset.state = going ? 'running' : run === null ? 'idle' : 'ended';
  }

  const fileList = document.getElementById('files');
  const downloadUrls = [];

  function showFolder() {
    while (downloadUrls.length > 0) URL.revokeObjectURL(downloadUrls.pop());
    fileList.replaceChildren();
    if (folder.size === 0) {
      const row = document.createElement('tr');
      const cell = document.createElement('td');
      cell.colSpan = 3;
      cell.textContent = 'No files yet: a run leaves its data file here.';
      row.appendChild(cell);
      fileList.appendChild(row);
      return;
    }
    for (const [name, bytes] of folder) {
      const row = document.createElement('tr');
      row.dataset.file = name;
      const link = document.createElement('a');
      const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      downloadUrls.push(url);
      link.href = url;
      link.download = name;
      link.textContent = name;
      const size = document.createElement('td');
      size.className = 'size';
      size.textContent = bytes.length + (bytes.length === 1 ? ' byte' : ' bytes');
      const remove = document.createElement('button');
      remove.textContent = 'Delete';
      remove.dataset.delete = name;
      remove.addEventListener('click', () => {
        folder.delete(name);
        saveFolder(folder);
        showFolder();
      });
      const nameCell = document.createElement('td');
      nameCell.appendChild(link);
      const removeCell = document.createElement('td');
      removeCell.appendChild(remove);
      row.append(nameCell, size, removeCell);
      fileList.appendChild(row);
    }
  }

  showFolder();
  updateStatus();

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
        factory: run ? PROGRAMS[run.name].factory : null,
        running: run !== null && !run.ended,
        waitingForInput: reader !== null,
        typedAhead: typedLines.length,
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
      for (const [name, bytes] of folder) out[name] = Array.from(bytes);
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
  };
})();
