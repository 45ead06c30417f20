// The page's folder (web/folder.js) under node, over a browser's storage
// made for the test (fake_storage.js): tabs that share one database, runs
// at once, a delete, full, blocked and missing storage, damaged records,
// names no program could make, and the move of the files an older form of
// the page kept in localStorage.
//   node folder_test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
// The folder's rooms, as the page has them before it: globals.
const web = path.join(__dirname, '..', '..', 'web');
global.FolderStore = require(path.join(web, 'folder_store.js'));
global.FolderMove = require(path.join(web, 'folder_move.js'));
const { openFolder, applyChange } = require(path.join(web, 'folder.js'));
const FolderWords = require(path.join(__dirname, '..', '..', 'web', 'folder_words.js'));
const { FakeIndexedDB, channelsOf, FakeLocalStorage, UNREADABLE } = require('./fake_storage.js');

const bytes = (text) => new Uint8Array(Buffer.from(text, 'latin1'));
const text = (array) => Buffer.from(array).toString('latin1');
const base64 = (latin1) => Buffer.from(latin1, 'latin1').toString('base64');

// One browser: its IndexedDB, its tabs' channels, its localStorage.
function browser(items) {
  return { idb: new FakeIndexedDB(), Channel: channelsOf(), local: new FakeLocalStorage(items), persisted: 0 };
}

function environmentOf(b, overrides = {}) {
  return {
    indexedDB: b.idb.factory(),
    BroadcastChannel: b.Channel,
    storage: {
      persist() {
        b.persisted++;
        return Promise.resolve(false);
      },
    },
    databaseName: 'varnelo',
    oldFilesKey: 'varnelo.files',
    localStorage: b.local,
    ...overrides,
  };
}

function tab(b, overrides) {
  return openFolder(environmentOf(b, overrides));
}

// What a tab lists: [name, text, kept].
function listing(folder) {
  return folder.files().map((file) => [file.name, text(file.bytes), file.kept]);
}

// What the database holds: [key, text].
function stored(b) {
  return [...b.idb.records('varnelo')].map(([key, value]) => [key, text(value.bytes)]).sort();
}

function changed(folder) {
  return new Promise((resolve) => folder.onChange(resolve));
}

// Waits until the tab lists `name` (as a user sees it before a run).
async function sees(folder, name) {
  while (!folder.files().some((file) => file.name === name)) await changed(folder);
}

// What a tab says of its folder, as the page shows it.
const problem = (folder) => FolderWords.problemOf(folder.notes());

// A file a program made and never wrote.
const CREATED = Symbol('created');

// A run: what it starts from, and at its end each file of `change`
// (name -> text, null to delete, CREATED) written whole, deleted or made, as a
// program's calls tell the folder; its finish gives the run's word.
function start(folder) {
  const handle = folder.beginRun();
  return {
    before: handle.files,
    handle,
    async finish(change) {
      for (const [name, value] of Object.entries(change)) {
        if (value === CREATED) handle.change({ kind: 'created', name });
        else if (value === null) handle.change({ kind: 'deleted', name });
        else {
          handle.change({ kind: 'sized', name, size: 0 });
          handle.change({ kind: 'wrote', name, at: 0, bytes: bytes(value) });
        }
      }
      const result = await handle.finish();
      return { problem: FolderWords.problemOf(result.notes) };
    },
  };
}

async function run(folder, change) {
  return start(folder).finish(change);
}

test('a new folder is empty, with no problem, and asks once to be kept', async () => {
  const b = browser();
  const folder = await tab(b);
  assert.deepStrictEqual(listing(folder), []);
  assert.strictEqual(problem(folder), null);
  assert.deepStrictEqual(folder.damaged(), []);
  assert.strictEqual(b.persisted, 1);
});

test('a refused or failing request to be kept is no problem', async () => {
  for (const persist of [() => Promise.reject(new Error('no')), () => { throw new Error('no'); }, undefined]) {
    const b = browser();
    const folder = await tab(b, { storage: { persist } });
    assert.deepStrictEqual((await run(folder, { 'izlaz.dat': 'x' })).problem, null);
    assert.deepStrictEqual(stored(b), [['izlaz.dat', 'x']]);
  }
});

// Two tabs of one browser, each a folder over the same database; `steps`
// run in order, then each tab, a new tab and the database must hold
// `expected`.
const twoTabs = [
  {
    name: "two runs at once, each writing its own file, keep both",
    async steps(a, bTab) {
      const runA = start(a);
      const runB = start(bTab);
      await runA.finish({ 'izlaz.dat': 'a' });
      await runB.finish({ 'delioci.dat': 'b' });
    },
    expected: [['delioci.dat', 'b'], ['izlaz.dat', 'a']],
  },
  {
    name: "a run in one tab after the other's, each writing its own file, keeps both",
    async steps(a, bTab) {
      await run(a, { 'izlaz.dat': 'a' });
      await run(bTab, { 'delioci.dat': 'b' });
    },
    expected: [['delioci.dat', 'b'], ['izlaz.dat', 'a']],
  },
  {
    name: "a run that writes nothing leaves the other tab's newer file",
    async steps(a, bTab) {
      await run(a, { 'izlaz.dat': 'old' });
      await sees(bTab, 'izlaz.dat');
      const runB = start(bTab);
      await run(a, { 'izlaz.dat': 'new' });
      await runB.finish({});
    },
    expected: [['izlaz.dat', 'new']],
  },
  {
    name: "a run that rewrites one file leaves the other tab's newer other file",
    async steps(a, bTab) {
      await run(a, { 'izlaz.dat': 'old', 'delioci.dat': 'old' });
      await sees(bTab, 'izlaz.dat');
      const runB = start(bTab);
      await run(a, { 'izlaz.dat': 'new' });
      await runB.finish({ 'delioci.dat': 'b' });
    },
    expected: [['delioci.dat', 'b'], ['izlaz.dat', 'new']],
  },
  {
    name: 'a run that deletes a file',
    async steps(a, bTab) {
      await run(a, { 'izlaz.dat': 'a', 'delioci.dat': 'b' });
      await sees(bTab, 'izlaz.dat');
      await run(bTab, { 'izlaz.dat': null });
    },
    expected: [['delioci.dat', 'b']],
  },
  {
    name: "a run that deletes a file leaves the one the other tab made meanwhile",
    async steps(a, bTab) {
      await run(a, { 'izlaz.dat': 'a' });
      await sees(bTab, 'izlaz.dat');
      const runB = start(bTab);
      await run(a, { 'delioci.dat': 'new' });
      await runB.finish({ 'izlaz.dat': null });
    },
    expected: [['delioci.dat', 'new']],
  },
  {
    name: 'the later of two runs that write one file wins',
    async steps(a, bTab) {
      const runA = start(a);
      const runB = start(bTab);
      await runB.finish({ 'izlaz.dat': 'b' });
      await runA.finish({ 'izlaz.dat': 'a' });
    },
    expected: [['izlaz.dat', 'a']],
  },
  {
    name: "a run that only made a file leaves the other tab's file made meanwhile",
    async steps(a, bTab) {
      const runB = start(bTab);
      await run(a, { 'delioci.dat': '3\r\n' });
      await runB.finish({ 'delioci.dat': CREATED });
    },
    expected: [['delioci.dat', '3\r\n']],
  },
  {
    name: 'a run that only made a file leaves it empty where there is none',
    async steps(a, bTab) {
      await run(bTab, { 'delioci.dat': CREATED });
    },
    expected: [['delioci.dat', '']],
  },
  {
    name: "a run that writes a file's bytes again, ending last, wins over the other tab's newer bytes",
    async steps(a, bTab) {
      await run(a, { 'izlaz.dat': 'same' });
      await sees(bTab, 'izlaz.dat');
      const runB = start(bTab);
      await run(a, { 'izlaz.dat': 'newer' });
      await runB.finish({ 'izlaz.dat': 'same' });
    },
    expected: [['izlaz.dat', 'same']],
  },
  {
    name: "a run that made and deleted a file of its own leaves the one the other tab made meanwhile",
    async steps(a, bTab) {
      const runB = start(bTab);
      await run(a, { 'tmp.dat': 'a' });
      runB.handle.change({ kind: 'created', name: 'tmp.dat' });
      await runB.finish({ 'tmp.dat': null });
    },
    expected: [['tmp.dat', 'a']],
  },
  {
    name: 'a Delete in one tab',
    async steps(a, bTab) {
      await run(a, { 'izlaz.dat': 'a', 'delioci.dat': 'b' });
      await sees(bTab, 'delioci.dat');
      await bTab.remove('delioci.dat');
    },
    expected: [['izlaz.dat', 'a']],
  },
];

for (const c of twoTabs) {
  test('two tabs: ' + c.name, async () => {
    const b = browser();
    const a = await tab(b);
    const other = await tab(b);
    // Each tab is told of every change; the last one it is told of shows
    // the end.
    const seen = { a: 0, other: 0 };
    a.onChange(() => seen.a++);
    other.onChange(() => seen.other++);
    await c.steps(a, other);
    assert.deepStrictEqual(stored(b), c.expected);
    const shown = c.expected.map(([name, t]) => [name, t, true]);
    // The other tab's news arrives after the change: wait until both show it.
    for (const folder of [a, other]) {
      while (JSON.stringify(listing(folder)) !== JSON.stringify(shown)) await changed(folder);
    }
    assert.ok(seen.a > 0 && seen.other > 0, JSON.stringify(seen));
    assert.deepStrictEqual(listing(await tab(b)), shown);
    assert.strictEqual(problem(a), null);
    assert.strictEqual(problem(other), null);
  });
}

test("a tab is told of another tab's change, and lists it", async () => {
  const b = browser();
  const a = await tab(b);
  const other = await tab(b);
  const told = changed(other);
  await run(a, { 'izlaz.dat': 'a' });
  await told;
  assert.deepStrictEqual(listing(other), [['izlaz.dat', 'a', true]]);
  assert.deepStrictEqual(text(other.beginRun().files.get('izlaz.dat')), 'a');
});

test('a tab without BroadcastChannel keeps what the other tab wrote', async () => {
  const b = browser();
  const a = await tab(b);
  const lone = await tab(b, { BroadcastChannel: undefined });
  await run(a, { 'izlaz.dat': 'a' });
  await run(lone, { 'delioci.dat': 'b' });
  assert.deepStrictEqual(stored(b), [['delioci.dat', 'b'], ['izlaz.dat', 'a']]);
  assert.deepStrictEqual(listing(lone), [['delioci.dat', 'b', true], ['izlaz.dat', 'a', true]]);
});

// Full storage: each put fails, or the commit of a transaction that put.
for (const full of ['put', 'commit']) {
  test('full storage (' + full + '): the run says so, its files are listed not kept, nothing else is lost', async () => {
    const b = browser();
    const a = await tab(b);
    await run(a, { 'delioci.dat': 'kept', 'izlaz.dat': 'old', 'stari.dat': 'x' });
    b.idb.faults.full = full;
    const told = changed(a);
    const result = await run(a, { 'izlaz.dat': 'new', 'novi.dat': 'n' });
    await told;
    assert.strictEqual(result.problem, 'Its files "izlaz.dat" and "novi.dat" are not kept (the browser\'s storage for this page is full).');
    assert.strictEqual(
      problem(a),
      '"izlaz.dat" and "novi.dat" are not kept (the browser\'s storage for this page is full): they stay here, and are ' +
        'stored at the next run or Delete that the storage takes; closing this page loses them.'
    );
    assert.deepStrictEqual(listing(a), [
      ['delioci.dat', 'kept', true],
      ['izlaz.dat', 'new', false],
      ['novi.dat', 'n', false],
      ['stari.dat', 'x', true],
    ]);
    // The next run finds them as they were left.
    assert.strictEqual(text(a.beginRun().files.get('izlaz.dat')), 'new');
    assert.deepStrictEqual(stored(b), [['delioci.dat', 'kept'], ['izlaz.dat', 'old'], ['stari.dat', 'x']]);
    const reloaded = await tab(b);
    assert.deepStrictEqual(listing(reloaded), [['delioci.dat', 'kept', true], ['izlaz.dat', 'old', true], ['stari.dat', 'x', true]]);
    // A run that touches none of them leaves them not kept; a delete of
    // a stored file still goes.
    assert.strictEqual((await run(a, { 'stari.dat': null })).problem, null);
    assert.deepStrictEqual(listing(a), [['delioci.dat', 'kept', true], ['izlaz.dat', 'new', false], ['novi.dat', 'n', false]]);
    // A Delete of a file not kept takes it from the list.
    await a.remove('novi.dat');
    assert.deepStrictEqual(listing(a), [['delioci.dat', 'kept', true], ['izlaz.dat', 'new', false]]);
    // With room again, a run that writes the file keeps it.
    b.idb.faults.full = undefined;
    assert.strictEqual((await run(a, { 'izlaz.dat': 'newer' })).problem, null);
    assert.deepStrictEqual(listing(a), [['delioci.dat', 'kept', true], ['izlaz.dat', 'newer', true]]);
    assert.strictEqual(problem(a), null);
    assert.deepStrictEqual(stored(b), [['delioci.dat', 'kept'], ['izlaz.dat', 'newer']]);
  });
}

test('full storage, then room: a file not kept is stored by the next run that writes, even another file', async () => {
  for (const next of ['run', 'delete']) {
    const b = browser();
    const a = await tab(b);
    await run(a, { 'izlaz.dat': 'old', 'stari.dat': 'x' });
    b.idb.faults.full = 'put';
    await run(a, { 'delioci.dat': 'big' });
    assert.deepStrictEqual(listing(a), [['delioci.dat', 'big', false], ['izlaz.dat', 'old', true], ['stari.dat', 'x', true]]);
    b.idb.faults.full = undefined;
    if (next === 'run') assert.strictEqual((await run(a, { 'izlaz.dat': 'new' })).problem, null);
    else await a.remove('stari.dat');
    assert.strictEqual(problem(a), null);
    const left = next === 'run' ? [['izlaz.dat', 'new']] : [['izlaz.dat', 'old']];
    assert.deepStrictEqual(stored(b), [['delioci.dat', 'big'], ...left, ...(next === 'run' ? [['stari.dat', 'x']] : [])]);
  }
});

test("the changes of a run as its program makes them: writes at offsets, cuts, renames", () => {
  const files = new Map([['a', bytes('abcdef')]]);
  const touched = new Map();
  const changes = [
    { kind: 'wrote', name: 'a', at: 4, bytes: bytes('XYZ') },
    { kind: 'sized', name: 'a', size: 3 },
    { kind: 'created', name: 'b' },
    { kind: 'wrote', name: 'b', at: 2, bytes: bytes('q') },
    { kind: 'created', name: 'c' },
    { kind: 'renamed', from: 'a', to: 'd' },
    { kind: 'created', name: 'e' },
    { kind: 'deleted', name: 'e' },
  ];
  for (const change of changes) applyChange(files, touched, change);
  assert.deepStrictEqual(
    [...files].map(([name, b]) => [name, text(b)]),
    [['b', '\0\0q'], ['c', ''], ['d', 'abc']]
  );
  assert.deepStrictEqual(Object.fromEntries(touched), { a: 'deleted', b: 'written', c: 'created', d: 'written', e: 'deleted' });
});

// Storage the page cannot have: each way a browser says so.
const unavailable = [
  { name: 'missing', env: { indexedDB: undefined }, says: /no storage for files/ },
  {
    name: 'blocked: indexedDB throws when touched',
    env: {
      get indexedDB() {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      },
    },
    says: /does not let this page keep files: site data is blocked for it/,
  },
  { name: 'blocked: open throws', faults: { openThrows: 'SecurityError' }, says: /does not let this page keep files.*SecurityError/ },
  // Chromium with site data blocked; Firefox in a private window, once.
  {
    name: 'blocked: the open fails',
    faults: { openFails: 'UnknownError' },
    says: /does not let this page keep files: its storage could not be opened \(UnknownError\)/,
  },
  { name: 'blocked: the open fails otherwise', faults: { openFails: 'InvalidStateError' }, says: /does not let this page keep files.*InvalidStateError/ },
  { name: 'a newer database', plantVersion: 2, says: /does not let this page keep files.*VersionError/ },
];

for (const c of unavailable) {
  test('storage ' + c.name + ': the page says so, and the files of its runs are listed not kept', async () => {
    const b = browser();
    Object.assign(b.idb.faults, c.faults || {});
    if (c.plantVersion) b.idb.database('varnelo').version = c.plantVersion;
    const env = environmentOf(b);
    delete env.indexedDB;
    Object.defineProperties(env, Object.getOwnPropertyDescriptors(c.env || { indexedDB: b.idb.factory() }));
    const folder = await openFolder(env);
    assert.match(problem(folder), c.says);
    assert.deepStrictEqual(listing(folder), []);
    const result = await run(folder, { 'izlaz.dat': 'a' });
    assert.match(problem(folder), c.says);
    assert.match(problem(folder), /"izlaz\.dat" is not kept/);
    assert.strictEqual(result.problem, 'Its file "izlaz.dat" is not kept (the page has no storage).');
    assert.deepStrictEqual(listing(folder), [['izlaz.dat', 'a', false]]);
    // The next run finds it, and may change and delete it.
    await run(folder, { 'delioci.dat': 'b' });
    assert.deepStrictEqual(listing(folder), [['delioci.dat', 'b', false], ['izlaz.dat', 'a', false]]);
    await run(folder, { 'izlaz.dat': null });
    await folder.remove('delioci.dat');
    assert.deepStrictEqual(listing(folder), []);
    assert.match(problem(folder), c.says);
  });
}

test('every kind of environment that throws or is missing leaves a folder that works', async () => {
  const throwing = {};
  for (const name of ['indexedDB', 'BroadcastChannel', 'storage', 'databaseName', 'localStorage'])
    Object.defineProperty(throwing, name, {
      get() {
        throw new DOMException('no', 'SecurityError');
      },
    });
  for (const env of [undefined, {}, throwing]) {
    const folder = await openFolder(env);
    assert.ok(problem(folder));
    await run(folder, { 'izlaz.dat': 'a' });
    assert.deepStrictEqual(listing(folder), [['izlaz.dat', 'a', false]]);
  }
});

// Records no run could have left: each is named, can be removed, and
// the rest are kept.
const damagedRecords = [
  { name: 'bytes that are text', key: 'a.dat', value: { bytes: 'abc' }, shown: 'a.dat' },
  { name: 'null', key: 'b.dat', value: null, shown: 'b.dat' },
  { name: 'bytes alone', key: 'c.dat', value: new Uint8Array([1]), shown: 'c.dat' },
  { name: 'an ArrayBuffer', key: 'd.dat', value: { bytes: new ArrayBuffer(2) }, shown: 'd.dat' },
  { name: 'a number for a key', key: 7, value: { bytes: new Uint8Array([1]) }, shown: '7' },
  { name: 'a record that cannot be read', key: 'e.dat', value: UNREADABLE, shown: 'e.dat' },
];

for (const c of damagedRecords) {
  test('a damaged record, ' + c.name + ': named, removable, the rest kept', async () => {
    const b = browser();
    b.idb.plant('varnelo', 'izlaz.dat', { bytes: bytes('good') });
    b.idb.plant('varnelo', c.key, c.value);
    b.idb.plant('varnelo', 'zadnji.dat', { bytes: bytes('last') });
    const folder = await tab(b);
    assert.deepStrictEqual(listing(folder), [['izlaz.dat', 'good', true], ['zadnji.dat', 'last', true]]);
    assert.deepStrictEqual(folder.damaged(), [c.shown]);
    assert.strictEqual(problem(folder), 'The stored entry "' + c.shown + '" is damaged: it is not a file, and can be removed.');
    // Runs go on beside it.
    await run(folder, { 'izlaz.dat': 'new' });
    assert.deepStrictEqual(folder.damaged(), [c.shown]);
    const other = await tab(b);
    const told = changed(other);
    await folder.remove(c.shown);
    await told;
    for (const f of [folder, other]) {
      assert.deepStrictEqual(f.damaged(), []);
      assert.strictEqual(problem(f), null);
      assert.deepStrictEqual(listing(f), [['izlaz.dat', 'new', true], ['zadnji.dat', 'last', true]]);
    }
    assert.deepStrictEqual([...b.idb.records('varnelo').keys()].sort(), ['izlaz.dat', 'zadnji.dat']);
  });
}

// Stored names no program could make: ignored, said so, removable; the
// longest a program can make is a file.
const names = [
  { name: 'a/b', file: false },
  { name: '../escape.dat', file: false },
  { name: '..', file: false },
  { name: '.', file: false },
  { name: '', file: false },
  { name: 'a\0b', file: false },
  { name: 'x'.repeat(256), file: false },
  { name: 'é'.repeat(128), file: false },
  { name: 'x'.repeat(255), file: true },
  { name: 'é'.repeat(127) + 'x', file: true },
  { name: '.skriven', file: true },
  { name: 'ime sa razmakom.dat', file: true },
];

for (const c of names) {
  const shown = c.name.length > 20 ? c.name.slice(0, 3) + '... (' + Buffer.byteLength(c.name) + ' bytes)' : JSON.stringify(c.name);
  test('a stored name ' + shown + (c.file ? ' is a file' : ' is ignored, with a word'), async () => {
    const b = browser();
    b.idb.plant('varnelo', 'izlaz.dat', { bytes: bytes('good') });
    b.idb.plant('varnelo', c.name, { bytes: bytes('odd') });
    const folder = await tab(b);
    if (c.file) {
      assert.deepStrictEqual(listing(folder), [['izlaz.dat', 'good', true], [c.name, 'odd', true]].sort());
      assert.strictEqual(problem(folder), null);
      assert.deepStrictEqual(folder.damaged(), []);
      return;
    }
    assert.deepStrictEqual(listing(folder), [['izlaz.dat', 'good', true]]);
    assert.ok(!folder.beginRun().files.has(c.name));
    assert.strictEqual(problem(folder), 'The stored name "' + c.name + '" is not one a program can make: it is ignored, and can be removed.');
    assert.deepStrictEqual(folder.damaged(), [c.name]);
    await folder.remove(c.name);
    assert.strictEqual(problem(folder), null);
    assert.deepStrictEqual([...b.idb.records('varnelo').keys()], ['izlaz.dat']);
  });
}

test('a run that leaves a name no file can have here: not kept, with a word', async () => {
  const b = browser();
  const folder = await tab(b);
  const result = await run(folder, { 'izlaz.dat': 'a', 'a/b': 'x' });
  assert.match(result.problem, /"a\/b", which is not a name a file can have here: it is not kept/);
  assert.deepStrictEqual(stored(b), [['izlaz.dat', 'a']]);
  assert.deepStrictEqual(listing(folder), [['izlaz.dat', 'a', true]]);
  // Said of that run alone.
  assert.strictEqual((await run(folder, { 'izlaz.dat': 'b' })).problem, null);
  assert.strictEqual(problem(folder), null);
});

// The files of the older form of the page, in localStorage: moved once,
// and the old item removed once they are stored.
const OLD_KEY = 'varnelo.files';
const moves = [
  {
    name: 'two files',
    old: { 'delioci.dat': base64('3\r\n'), 'izlaz.dat': base64('1 2 3\r\n') },
    listed: [['delioci.dat', '3\r\n', true], ['izlaz.dat', '1 2 3\r\n', true]],
    oldKept: false,
    problem: null,
  },
  {
    name: 'an empty file and an empty folder',
    old: { 'prazan.dat': '' },
    listed: [['prazan.dat', '', true]],
    oldKept: false,
    problem: null,
  },
  {
    name: 'values that are not base64, and null',
    old: { 'izlaz.dat': base64('dobar'), 'los.dat': 'nije base64!', 'nista.dat': null, 'broj.dat': 5 },
    listed: [['izlaz.dat', 'dobar', true]],
    damaged: ['broj.dat', 'los.dat', 'nista.dat'],
    oldKept: false,
    problem: /"broj\.dat" is damaged.*"los\.dat" is damaged.*"nista\.dat" is damaged/,
  },
  {
    name: 'names no program could make',
    old: { '../escape.dat': base64('e'), 'a/b': base64('s'), 'izlaz.dat': base64('i') },
    listed: [['izlaz.dat', 'i', true]],
    damaged: ['../escape.dat', 'a/b'],
    oldKept: false,
    problem: /"\.\.\/escape\.dat" is not one a program can make.*"a\/b" is not one/,
  },
  {
    name: 'an item that is not JSON',
    raw: '{"izlaz.dat":',
    listed: [],
    oldKept: true,
    problem: /The files an older form of this page kept could not be read; they are left where they were\./,
  },
  {
    name: 'an item that is JSON null',
    raw: 'null',
    listed: [],
    oldKept: true,
    problem: /could not be read; they are left where they were/,
  },
  {
    name: 'into full storage',
    old: { 'izlaz.dat': base64('staro') },
    full: 'commit',
    listed: [['izlaz.dat', 'staro', false]],
    oldKept: true,
    problem: /could not be moved to its new storage \(the browser's storage for this page is full\); they are left where they were/,
  },
  {
    name: 'into blocked storage',
    old: { 'izlaz.dat': base64('staro') },
    openFails: 'SecurityError',
    listed: [['izlaz.dat', 'staro', false]],
    oldKept: true,
    problem: /does not let this page keep files.*"izlaz\.dat" is not kept/,
  },
  {
    name: 'over a folder that holds one of the files already',
    old: { 'delioci.dat': base64('staro'), 'izlaz.dat': base64('staro') },
    stored: { 'izlaz.dat': 'novo' },
    listed: [['delioci.dat', 'staro', true], ['izlaz.dat', 'novo', true]],
    oldKept: false,
    problem: /The folder held "izlaz\.dat" already; the copy an older form of this page kept was dropped\./,
  },
];

for (const c of moves) {
  test('the files of the older page, ' + c.name, async () => {
    const b = browser({ [OLD_KEY]: c.raw !== undefined ? c.raw : JSON.stringify(c.old) });
    for (const [name, t] of Object.entries(c.stored || {})) b.idb.plant('varnelo', name, { bytes: bytes(t) });
    if (c.full) b.idb.faults.full = c.full;
    if (c.openFails) b.idb.faults.openFails = c.openFails;
    const folder = await tab(b);
    assert.deepStrictEqual(listing(folder), c.listed);
    assert.deepStrictEqual(folder.damaged(), c.damaged || []);
    if (c.problem === null) assert.strictEqual(problem(folder), null);
    else assert.match(problem(folder), c.problem);
    assert.strictEqual(b.local.getItem(OLD_KEY) !== null, c.oldKept);
    if (c.oldKept) return;
    // Moved once: a run's change is not undone by the next tab.
    assert.deepStrictEqual(listing(await tab(b)), c.listed);
    await run(folder, { 'izlaz.dat': 'posle' });
    const reloaded = await tab(b);
    assert.strictEqual(text(reloaded.beginRun().files.get('izlaz.dat')), 'posle');
  });
}

test('the files of the older page, with two tabs opened at once, are moved once', async () => {
  const b = browser({ [OLD_KEY]: JSON.stringify({ 'izlaz.dat': base64('staro') }) });
  const [a, other] = await Promise.all([tab(b), tab(b)]);
  assert.deepStrictEqual(listing(a), [['izlaz.dat', 'staro', true]]);
  assert.deepStrictEqual(listing(other), [['izlaz.dat', 'staro', true]]);
  assert.strictEqual(problem(a), null);
  assert.strictEqual(problem(other), null);
  assert.strictEqual(b.local.getItem(OLD_KEY), null);
});

test('the files of the older page, the localStorage of the global when the environment names none', async () => {
  const b = browser();
  const env = environmentOf(b);
  delete env.localStorage;
  globalThis.localStorage = new FakeLocalStorage({ [OLD_KEY]: JSON.stringify({ 'izlaz.dat': base64('g') }) });
  try {
    const folder = await openFolder(env);
    assert.deepStrictEqual(listing(folder), [['izlaz.dat', 'g', true]]);
    assert.strictEqual(globalThis.localStorage.getItem(OLD_KEY), null);
  } finally {
    delete globalThis.localStorage;
  }
});

test('a listener that throws does not stop the others nor the folder', async () => {
  const b = browser();
  const folder = await tab(b);
  let heard = 0;
  folder.onChange(() => {
    throw new Error('listener');
  });
  folder.onChange(() => heard++);
  const reported = [];
  globalThis.reportError = (error) => reported.push(error.message);
  try {
    const result = await run(folder, { 'izlaz.dat': 'a' });
    assert.strictEqual(result.problem, null);
  } finally {
    delete globalThis.reportError;
  }
  assert.strictEqual(heard, 1);
  assert.deepStrictEqual(reported, ['listener']);
});

test("a file not kept stays over another tab's, and is kept once that tab stores the same bytes", async () => {
  const b = browser();
  const a = await tab(b);
  const other = await tab(b);
  b.idb.faults.full = 'put';
  await run(a, { 'izlaz.dat': 'mine' });
  b.idb.faults.full = undefined;
  let told = changed(a);
  await run(other, { 'izlaz.dat': 'theirs' });
  await told;
  assert.deepStrictEqual(listing(a), [['izlaz.dat', 'mine', false]]);
  told = changed(a);
  await run(other, { 'izlaz.dat': 'mine' });
  await told;
  assert.deepStrictEqual(listing(a), [['izlaz.dat', 'mine', true]]);
  assert.strictEqual(problem(a), null);
});
