// The page's modules of both programs, run under node as a page runs
// them: one instance a run, the standard streams through Module.textio,
// the files in Module.FS. Each run is made twice, its reads answered at
// once and answered later (a Promise, as a page answers a read before
// anything is typed), and, its standard streams taken for a pipe, once by
// the program for node with the same bytes on a real pipe: all must give
// the same output, report, file and exit status.
//   node web_modules_test.js WEB_BUILD_DIRECTORY
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const build = path.resolve(process.argv[2]);

const TextioHost = require(path.join(__dirname, '..', '..', 'web', 'textio_host.js'));

// The modules of each program as the build's table gives them to the page
// (web/CMakeLists.txt): the first its build with SIMD where it has one.
const table = JSON.parse(fs.readFileSync(path.join(build, 'web', 'varnelo.programs.json'), 'utf8'));
const modules = new Map();
for (const program of table)
  for (const module of program.modules) modules.set(module.script.replace(/_web_module$/, ''), { program: program.name, ...module });

// `module` is the program, or varnelo_2_simd128: varnelo_2 built with
// WebAssembly's SIMD, which the page runs where the browser has it. The
// factory is given the module's binary, as the page gives it hers.
function factoryOf(module) {
  const { program, script, factory } = modules.get(module);
  const file = path.join(build, program, script + '.js');
  const binary = fs.readFileSync(path.join(build, program, script + '.wasm'));
  // A page loads the module as a script: its factory becomes a global.
  const create = new Function(fs.readFileSync(file, 'utf8') + '\nreturn ' + factory + ';')();
  return (settings) => create({ wasmBinary: binary, ...settings });
}

// The binary, compiled, as the page hands it to a run's worker.
function compiledOf(module) {
  const { program, script } = modules.get(module);
  return WebAssembly.compile(fs.readFileSync(path.join(build, program, script + '.wasm')));
}

// One run: `pieces` are what the reads deliver, in order, then the end
// of input; `later` answers each read by a Promise after a while.
function runModule(program, pieces, { console: atConsole, later, files = {} }) {
  return new Promise((resolve) => {
    const left = pieces.map((piece) => Buffer.from(piece, 'latin1'));
    const stdout = [];
    const stderr = [];
    let module = null;
    const answer = () => left.shift() || TextioHost.END_OF_INPUT;
    factoryOf(program)({
      textio: TextioHost.textio({
        isCharacterDevice: atConsole,
        readInput: (room) => {
          assert.ok(left.length === 0 || left[0].length <= room);
          return later ? new Promise((done) => setTimeout(() => done(answer()), 5)) : answer();
        },
        write: (stream, bytes) => {
          (stream === 2 ? stderr : stdout).push(Buffer.from(bytes));
          return TextioHost.WRITE.DONE;
        },
        discardTypedInput: () => {},
      }),
      preRun: [
        (Module) => {
          module = Module;
          Module.FS.mkdir('/folder');
          for (const [name, bytes] of Object.entries(files)) Module.FS.writeFile('/folder/' + name, Buffer.from(bytes, 'latin1'));
          Module.FS.chdir('/folder');
        },
      ],
      onExit: (status) => {
        const after = {};
        for (const name of module.FS.readdir('/folder'))
          if (name !== '.' && name !== '..') after[name] = Buffer.from(module.FS.readFile('/folder/' + name)).toString('latin1');
        resolve({
          status,
          stdout: Buffer.concat(stdout).toString('latin1'),
          stderr: Buffer.concat(stderr).toString('latin1'),
          files: after,
        });
      },
      print() {},
      printErr() {},
    });
  });
}

// The program for node, its standard input a pipe.
function runNode(program, pieces, files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'textio-web-'));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes, 'latin1'));
    const run = spawnSync(path.join(build, program, program), [], {
      cwd: dir,
      input: Buffer.from(pieces.join(''), 'latin1'),
      timeout: 120000,
    });
    const left = {};
    for (const name of fs.readdirSync(dir)) left[name] = fs.readFileSync(path.join(dir, name)).toString('latin1');
    return { status: run.status, stdout: run.stdout.toString('latin1'), stderr: run.stderr.toString('latin1'), files: left };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const cases = [
  { name: 'divisors of 27', program: 'varnelo_2', pieces: ['27\r\n'], status: 0, file: 'delioci.dat' },
  { name: 'divisors of the largest input', program: 'varnelo_2', pieces: ['2095133040\r\n'], status: 0, file: 'delioci.dat' },
  { name: 'divisors of the largest integer', program: 'varnelo_2', pieces: ['2147483647\r\n'], status: 0 },
  // A console gives one typed line a read; a pipe what it holds.
  { name: 'divisors, the line in two reads', program: 'varnelo_2', pieces: ['2', '7\n'], status: 0, file: 'delioci.dat', pipeOnly: true },
  { name: 'no divisor over an old file', program: 'varnelo_2', pieces: ['10\r\n'], status: 0, files: { 'delioci.dat': 'old\r\n' } },
  { name: 'a bad integer', program: 'varnelo_2', pieces: ['x\r\n'], status: 1 },
  { name: 'the end of input', program: 'varnelo_2', pieces: [], status: 1 },
  { name: 'two sums', program: 'varnelo_1', pieces: ['1 2 3\r\n', '4 5 6\r\n'], status: 0, file: 'izlaz.dat' },
  { name: 'equal sums', program: 'varnelo_1', pieces: ['1.5 2.5 3\r\n', '3 2.5 1.5\r\n'], status: 0, file: 'izlaz.dat' },
  { name: 'a sum beyond the single range', program: 'varnelo_1', pieces: ['3e38 3e38 1\r\n', '1 2 3\r\n'], status: 1 },
];

for (const c of cases) {
  if (!c.pipeOnly) {
    test(c.name + ', at a console, answered at once and later', async () => {
      const now = await runModule(c.program, c.pieces, { console: true, later: false, files: c.files });
      const later = await runModule(c.program, c.pieces, { console: true, later: true, files: c.files });
      assert.strictEqual(now.status, c.status, now.stderr);
      if (c.file) assert.ok(now.files[c.file].length > 0);
      assert.deepStrictEqual(later, now);
    });
  }
  if (c.program === 'varnelo_2') {
    test(c.name + ', built with SIMD, as the baseline build gives', async () => {
      const simd = await runModule('varnelo_2_simd128', c.pieces, { console: true, later: true, files: c.files });
      const baseline = await runModule('varnelo_2', c.pieces, { console: true, later: true, files: c.files });
      assert.deepStrictEqual(simd, baseline);
    });
  }
  test(c.name + ', as a pipe, as the program for node gives', async () => {
    const later = await runModule(c.program, c.pieces, { console: false, later: true, files: c.files });
    const expected = runNode(c.program, c.pieces, c.files);
    assert.strictEqual(expected.status, c.status, expected.stderr);
    assert.deepStrictEqual(later, expected);
  });
}

// A run as the page's worker makes it (run_worker.js), from the compiled
// binary: the changes it tells of its files, taken as the page's folder
// takes them (folder.js), give each file the bytes the program for node
// leaves on a disk; a file it only opened is told as made, not written.
const { prepareInWorker, watchFiles } = require(path.join(__dirname, '..', '..', 'web', 'run_worker.js'));
global.TextioHost = TextioHost;
global.FolderStore = require(path.join(__dirname, '..', '..', 'web', 'folder_store.js'));
global.FolderMove = require(path.join(__dirname, '..', '..', 'web', 'folder_move.js'));
const { applyChange } = require(path.join(__dirname, '..', '..', 'web', 'folder.js'));

function runInWorker(module, pieces, files) {
  return compiledOf(module).then(
    (wasm) =>
      new Promise((resolve) => {
        const left = pieces.map((piece) => Buffer.from(piece, 'latin1'));
        const seen = new Map(Object.entries(files).map(([name, t]) => [name, Buffer.from(t, 'latin1')]));
        const touched = new Map();
        const stdout = [];
        let run = null;
        const scope = {
          postMessage(message) {
            if (message.kind === 'read') setTimeout(() => run.answer(left.shift() || TextioHost.END_OF_INPUT), 1);
            else if (message.kind === 'write') stdout.push(Buffer.from(message.bytes));
            else if (message.kind === 'file') applyChange(seen, touched, message.change);
            else if (message.kind === 'exit')
              resolve({
                status: message.status,
                stdout: Buffer.concat(stdout).toString('latin1'),
                files: Object.fromEntries([...seen].map(([name, b]) => [name, Buffer.from(b).toString('latin1')])),
                touched: Object.fromEntries(touched),
              });
            else if (message.kind === 'failure') resolve({ failure: message.message });
          },
        };
        const { factory } = modules.get(module);
        const { program, script } = modules.get(module);
        const create = new Function(
          fs.readFileSync(path.join(build, program, script + '.js'), 'utf8') + '\nreturn ' + factory + ';'
        )();
        run = prepareInWorker(scope, create, wasm);
        run.start(Object.entries(files).map(([name, t]) => [name, Buffer.from(t, 'latin1')]));
      })
  );
}

const workerCases = [
  { name: 'divisors of the largest input, its blocks as written', module: 'varnelo_2_simd128', pieces: ['2095133040\r\n'],
    touched: { 'delioci.dat': 'written' } },
  { name: 'divisors over an older, longer file: cut, then written', module: 'varnelo_2', pieces: ['27\r\n'],
    files: { 'delioci.dat': 'x'.repeat(5000) }, touched: { 'delioci.dat': 'written' } },
  { name: 'no divisor: the file only made', module: 'varnelo_2', pieces: ['10\r\n'], touched: { 'delioci.dat': 'created' } },
  { name: 'no divisor over an old file: nothing told', module: 'varnelo_2', pieces: ['10\r\n'],
    files: { 'delioci.dat': 'old\r\n' }, touched: {} },
  { name: 'two sums', module: 'varnelo_1', pieces: ['1 2 3\r\n', '4 5 6\r\n'], touched: { 'izlaz.dat': 'written' } },
];
for (const c of workerCases) {
  test('in a worker: ' + c.name, async () => {
    const got = await runInWorker(c.module, c.pieces, c.files || {});
    const expected = runNode(modules.get(c.module).program, c.pieces, c.files || {});
    assert.strictEqual(got.status, 0, got.failure);
    assert.deepStrictEqual(got.files, expected.files);
    assert.deepStrictEqual(got.touched, c.touched);
  });
}

// The watch itself, on the file system of a module's instance made and not
// run: each call a program's C library makes, straight on Module.FS; what
// it tells, taken as the folder takes it, is what the file system holds.
test('the watch of the files: every kind of call, and the calls that change nothing', async () => {
  const Module = await factoryOf('varnelo_2')({
    noInitialRun: true,
    textio: TextioHost.textio({ isCharacterDevice: true, readInput: () => null, write: () => 0 }),
    print() {},
    printErr() {},
  });
  const FS = Module.FS;
  FS.mkdir('/folder');
  FS.writeFile('/folder/old.dat', Buffer.from('0123456789'));
  FS.writeFile('/folder/gone.dat', Buffer.from('x'));
  FS.chdir('/folder');
  const seen = new Map([['old.dat', Buffer.from('0123456789')], ['gone.dat', Buffer.from('x')]]);
  const touched = new Map();
  watchFiles(FS, (change) => applyChange(seen, touched, change));
  const bytes = (text) => Buffer.from(text, 'latin1');
  const O_WRONLY = 1;
  const O_CREAT = 64;
  const O_TRUNC = 512;
  const old = FS.open('old.dat', O_WRONLY);
  FS.write(old, bytes('ab'), 0, 2, 6); // at an offset of its own
  FS.write(old, bytes('Z'), 0, 1); // at the file's position, which that left at 0
  FS.close(old);
  FS.truncate('/folder/old.dat', 10); // to the size it has: no change
  const made = FS.open('made.dat', O_WRONLY | O_CREAT | O_TRUNC, 0o666);
  FS.close(made);
  FS.unlink('gone.dat');
  const moved = FS.open('moved.dat', O_WRONLY | O_CREAT, 0o666);
  FS.write(moved, bytes('m'), 0, 1);
  FS.close(moved);
  FS.rename('moved.dat', 'there.dat');
  const listed = FS.readdir('/folder').filter((name) => name !== '.' && name !== '..').sort();
  assert.deepStrictEqual([...seen.keys()].sort(), listed);
  for (const name of listed) assert.deepStrictEqual(Buffer.from(seen.get(name)), Buffer.from(FS.readFile(name)), name);
  assert.deepStrictEqual(Object.fromEntries([...touched].sort()), {
    'gone.dat': 'deleted',
    'made.dat': 'created',
    'moved.dat': 'deleted',
    'old.dat': 'written',
    'there.dat': 'written',
  });
  // A cut to the size a file has already changes none of its bytes.
  const quiet = new Map();
  watchFiles(FS, () => quiet.set('told', true));
  FS.truncate('/folder/made.dat', 0);
  assert.strictEqual(quiet.size, 0);
});
