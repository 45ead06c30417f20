// The page's folder: the data files the programs find and leave, as every
// open tab of the page sees them, kept in the browser's storage
// (folder_store.js).
//
// The folder is a disk that the tabs share as programs share one: a run
// starts from the folder as it is at its start (beginRun) and is told
// each change its program makes, as it makes it; when the run ends, or is
// stopped, what it changed is written back in one transaction: the files
// whose bytes it wrote or cut (as they then stand), those it deleted, and
// those it only created, made empty only where no file of that name is
// stored by then. A file another tab changed meanwhile that this run did
// not write stays as that tab left it; of two runs that write one file,
// the one that ends last wins, as on a disk. Each tab tells the others of
// a change it made (a BroadcastChannel), and each reads the folder again
// when told.
//
// Nothing here throws and nothing is lost without a word: when the
// storage is missing, blocked or full, a run's files stay in the tab,
// listed as not kept, stored at the next write that the storage takes;
// a stored entry that is not a file is named and can be removed; a stored
// name that no program could make is ignored, and said so. What is wrong
// is told as notes, which folder_words.js says.
//
//   openFolder({ indexedDB, BroadcastChannel, storage, localStorage,
//                databaseName, oldFilesKey }) -> Promise<Folder>
// Any of them may be missing, or throw when touched (an object of getters
// is read inside a guard). oldFilesKey: the localStorage item an older
// form of the page kept its files in (folder_move.js), or none.
//
//   folder.files()      [{name, bytes, kept}] in name order
//   folder.notes()      what is wrong, [{word, ...}]
//   folder.damaged()    the stored entries not listed, each removable
//   folder.beginRun()   a run's handle: .files (what it starts from),
//                       .change(change), .finish() -> Promise<{notes}>
//   folder.remove(name), folder.onChange(listener)
// It is made of FolderStore and FolderMove, the scripts before it (under
// node, globals its tests set).
'use strict';

var openFolder = (function () {
  const MAX_NAME_BYTES = 255;
  const encoder = new TextEncoder();

  // A name a program can make in its working directory: one part of a
  // path, of at most 255 bytes.
  function isPlainName(name) {
    return (
      typeof name === 'string' &&
      name !== '' &&
      name !== '.' &&
      name !== '..' &&
      !name.includes('/') &&
      !name.includes('\0') &&
      encoder.encode(name).length <= MAX_NAME_BYTES
    );
  }

  // The value of a property that may be a getter that throws.
  function touch(object, name) {
    try {
      return { value: object[name] };
    } catch (error) {
      return { error };
    }
  }

  // `bytes` made `size` long: cut, or grown with zeros.
  function resized(bytes, size) {
    if (bytes.length === size) return bytes;
    const out = new Uint8Array(size);
    out.set(bytes.subarray(0, Math.min(size, bytes.length)));
    return out;
  }

  // What a run's program did to the files of its folder, one change at a
  // time, as its worker tells them (run_worker.js):
  //   {kind: 'created', name}           made empty, nothing written yet
  //   {kind: 'wrote', name, at, bytes}  bytes written at offset `at`
  //   {kind: 'sized', name, size}       cut or grown to `size`
  //   {kind: 'deleted', name}
  //   {kind: 'renamed', from, to}
  // `files`: name -> bytes, changed in place; `touched`: name -> how the run
  // left it, 'created', 'written' or 'deleted'.
  function applyChange(files, touched, change) {
    const mark = (name, how) => {
      if (how !== 'created' || !touched.has(name) || touched.get(name) === 'deleted') touched.set(name, how);
    };
    switch (change.kind) {
      case 'created':
        if (!files.has(change.name)) files.set(change.name, new Uint8Array(0));
        mark(change.name, 'created');
        break;
      case 'wrote': {
        const was = files.get(change.name) || new Uint8Array(0);
        const bytes = resized(was, Math.max(was.length, change.at + change.bytes.length));
        bytes.set(change.bytes, change.at);
        files.set(change.name, bytes);
        mark(change.name, 'written');
        break;
      }
      case 'sized':
        files.set(change.name, resized(files.get(change.name) || new Uint8Array(0), change.size));
        mark(change.name, 'written');
        break;
      case 'deleted':
        files.delete(change.name);
        mark(change.name, 'deleted');
        break;
      case 'renamed': {
        const bytes = files.get(change.from) || new Uint8Array(0);
        files.delete(change.from);
        mark(change.from, 'deleted');
        files.set(change.to, bytes);
        mark(change.to, 'written');
        break;
      }
    }
  }

  async function open(environment) {
    const env = environment || {};
    const databaseName = touch(env, 'databaseName').value || 'files';
    const oldFilesKey = touch(env, 'oldFilesKey').value || null;
    const store = FolderStore.create(() => env.indexedDB, databaseName);

    // Files of this tab's runs that could not be stored: name -> bytes.
    // Each stays, over whatever is stored under its name, until it is
    // stored, a run of this tab deletes it or it is removed: it is the
    // newest the user has of it, and no other tab has it.
    const unkept = new Map();
    let unkeptReason = null;
    let stored = new Map(); // name -> Uint8Array, as last read
    let damaged = new Map(); // shown key -> the record's key: not a file
    let ignored = new Map(); // stored name no program could make -> key
    const notes = new Map(); // what went wrong once, by what it was about
    const listeners = [];
    let channel = null;
    let readCount = 0;
    let applied = 0;

    function notify() {
      for (const listener of listeners.slice()) {
        try {
          listener();
        } catch (error) {
          // The listener's fault, not the folder's: reported as any
          // uncaught error is, without stopping the others.
          if (typeof reportError === 'function') reportError(error);
          else
            setTimeout(() => {
              throw error;
            });
        }
      }
    }

    function broadcast() {
      if (!channel) return;
      try {
        channel.postMessage('changed');
      } catch (error) {
        // The other tabs see the change when they next read the folder.
      }
    }

    // Reads the folder again; an older read that ends after a newer one
    // is not taken.
    async function reread() {
      const count = ++readCount;
      let records;
      try {
        records = await store.readAll();
      } catch (error) {
        notes.set('read', { word: 'unread', error });
        return;
      }
      if (records === null || count < applied) return;
      applied = count;
      notes.delete('read');
      const nowStored = new Map();
      const nowDamaged = new Map();
      const nowIgnored = new Map();
      for (const [key, value] of records) {
        if (typeof key !== 'string') nowDamaged.set(String(key), key);
        else if (!FolderStore.isFileRecord(value)) nowDamaged.set(key, key);
        else if (!isPlainName(key)) nowIgnored.set(key, key);
        else nowStored.set(key, value.bytes);
      }
      // A file not kept that is stored as it is now (another tab's run
      // made it the same) is kept.
      for (const [name, bytes] of unkept)
        if (nowStored.has(name) && FolderStore.sameBytes(nowStored.get(name), bytes)) unkept.delete(name);
      stored = nowStored;
      damaged = nowDamaged;
      ignored = nowIgnored;
    }

    // Writes `change` in one transaction; true when stored, else false
    // with the files of `puts` and `ifMissing` kept in the tab. Once it is
    // stored, the files not kept yet are tried again, on their own: the
    // storage may take them now, and if it does not they stay as they were.
    async function writeWithUnkept({ puts = [], deletes = [], ifMissing = [] }) {
      try {
        await store.write({ puts, deletes, ifMissing });
      } catch (error) {
        unkeptReason = error;
        for (const [name, bytes] of puts) unkept.set(name, bytes);
        for (const name of ifMissing) if (!stored.has(name) && !unkept.has(name)) unkept.set(name, new Uint8Array(0));
        return false;
      }
      for (const [name] of puts) unkept.delete(name);
      if (unkept.size > 0) {
        const left = [...unkept];
        try {
          await store.write({ puts: left });
          for (const [name, bytes] of left) if (unkept.get(name) === bytes) unkept.delete(name);
        } catch (error) {
          unkeptReason = error;
        }
      }
      return true;
    }

    // ---- What the page sees.

    function files() {
      const all = new Map();
      for (const [name, bytes] of stored) all.set(name, { name, bytes, kept: true });
      for (const [name, bytes] of unkept) all.set(name, { name, bytes, kept: false });
      return [...all.keys()].sort().map((name) => all.get(name));
    }

    function allNotes() {
      const out = [];
      if (store.trouble) out.push(store.trouble);
      if (unkept.size > 0) out.push({ word: 'unkept', names: [...unkept.keys()].sort(), reason: unkeptReason });
      for (const key of [...damaged.keys()].sort()) out.push({ word: 'damaged', key });
      for (const key of [...ignored.keys()].sort()) out.push({ word: 'ignored', key });
      for (const note of notes.values()) out.push(note);
      return out;
    }

    function beginRun() {
      const before = new Map();
      for (const file of files()) before.set(file.name, file.bytes.slice());
      const current = new Map([...before].map(([name, bytes]) => [name, bytes.slice()]));
      const touched = new Map();
      let finished = null;
      return {
        // What the run starts from: name -> bytes, its own copies.
        files: new Map([...before].map(([name, bytes]) => [name, bytes.slice()])),
        change(change) {
          if (finished === null) applyChange(current, touched, change);
        },
        finish() {
          if (finished === null) finished = finishRun(before, current, touched);
          return finished;
        },
      };
    }

    async function finishRun(before, current, touched) {
      try {
        const puts = [];
        const deletes = [];
        const ifMissing = [];
        const strange = [];
        for (const [name, how] of touched) {
          if (!isPlainName(name)) {
            if (how !== 'deleted') strange.push(name);
            continue;
          }
          if (how === 'written') puts.push([name, current.get(name)]);
          else if (how === 'created') ifMissing.push(name);
          else if (before.has(name)) deletes.push(name);
        }
        notes.delete('run');
        if (strange.length > 0) notes.set('run', { word: 'strangeName', names: strange.sort() });
        const said = strange.length > 0 ? [notes.get('run')] : [];
        if (puts.length === 0 && deletes.length === 0 && ifMissing.length === 0) {
          if (strange.length > 0) notify();
          return { notes: said };
        }
        // A file that was never kept needs no storage to go.
        for (const name of deletes) unkept.delete(name);
        if (!(await writeWithUnkept({ puts, deletes, ifMissing }))) {
          const gone = deletes.filter((name) => stored.has(name));
          if (gone.length > 0) notes.set('delete', { word: 'notDeleted', names: gone, reason: unkeptReason });
          notify();
          const mine = [...puts.map(([name]) => name), ...ifMissing].filter((name) => unkept.has(name)).sort();
          return { notes: [...said, ...(mine.length > 0 ? [{ word: 'runUnkept', names: mine, reason: unkeptReason }] : [])] };
        }
        notes.delete('delete');
        await reread();
        broadcast();
        notify();
        return { notes: said };
      } catch (error) {
        notes.set('internal', { word: 'failed', error });
        notify();
        return { notes: [{ word: 'failed', error }] };
      }
    }

    async function remove(name) {
      try {
        const key = damaged.has(name) ? damaged.get(name) : ignored.has(name) ? ignored.get(name) : name;
        const known = stored.has(name) || damaged.has(name) || ignored.has(name);
        // A file never kept needs no storage to go; one that another tab
        // stored and this one has not read yet goes from the storage too.
        if (unkept.delete(name) && !known) notify();
        if (!(await writeWithUnkept({ deletes: [key] }))) {
          if (known) notes.set('delete', { word: 'notDeleted', names: [name], reason: unkeptReason });
          notify();
          return;
        }
        notes.delete('delete');
        await reread();
        broadcast();
        notify();
      } catch (error) {
        notes.set('internal', { word: 'failed', error });
        notify();
      }
    }

    function onChange(listener) {
      listeners.push(listener);
    }

    // ---- Opening.

    try {
      const storage = touch(env, 'storage').value;
      if (storage && typeof storage.persist === 'function') {
        const asked = storage.persist();
        if (asked && typeof asked.then === 'function') asked.then(null, () => {});
      }
    } catch (error) {
      // Kept for as long as the browser keeps it, then.
    }

    try {
      await store.open();
      await reread();
      if (oldFilesKey) {
        const local = 'localStorage' in env ? touch(env, 'localStorage') : touch(globalThis, 'localStorage');
        if (!local.error && local.value) {
          const moved = await FolderMove.move(local.value, oldFilesKey, store);
          for (const note of moved.notes) notes.set('old', note);
          if (moved.left.length > 0) {
            if (moved.reason !== undefined) unkeptReason = moved.reason;
            await reread();
            // Not stored anew: the runs still find them, not kept.
            for (const [name, bytes] of moved.left) if (isPlainName(name) && !stored.has(name)) unkept.set(name, bytes);
          }
        }
      }
      await reread();
      const Channel = touch(env, 'BroadcastChannel').value;
      if (store.trouble === null && typeof Channel === 'function') {
        channel = new Channel(databaseName + '.folder');
        channel.onmessage = () => {
          reread().then(notify, notify);
        };
      }
    } catch (error) {
      notes.set('internal', { word: 'failed', error });
    }

    return {
      files,
      notes: allNotes,
      // Every stored entry that is not listed: each can be removed.
      damaged: () => [...damaged.keys(), ...ignored.keys()].sort(),
      beginRun,
      remove,
      onChange,
    };
  }

  // Also how a run's changes are taken, for the worker's tests.
  open.applyChange = applyChange;
  return open;
})();

if (typeof module === 'object' && module) module.exports = { openFolder, applyChange: openFolder.applyChange };
