// The page's folder: the data files the programs find and leave, kept in
// the browser's IndexedDB, one record a file (key: the file's name,
// value: { bytes: Uint8Array }).
//
// The folder is a disk that every open tab of the page shares, as two
// programs share one: a run starts from the folder as it is at its start
// and, at its end, writes back only the files it created, changed or
// deleted, in one transaction, so that a file another tab changed
// meanwhile and this run did not touch stays as that tab left it. Each tab
// tells the others of a change it made (a BroadcastChannel), and each
// reads the folder again when told.
//
// Nothing here throws and nothing is lost without a word: when the
// storage is missing, blocked or full, a run's files stay in the tab,
// listed as not kept, and problem() says why; a stored entry that is not a
// file is named and can be removed; a stored name that no program could
// make is ignored, and said so.
//
//   openFolder({ indexedDB, BroadcastChannel, storage, databaseName, localStorage })
//     -> Promise<Folder>
// Any of them may be missing, or throw when touched (an object of
// getters is read inside a guard). localStorage is where an older form of
// the page kept the files, moved from there once; when the environment
// has no such property, the global one is taken.
'use strict';

var openFolder = (function () {
  const STORE = 'files';
  const VERSION = 1;
  // The older form of the page: one localStorage item, a JSON object
  // of name -> the file's bytes in base64.
  const OLD_KEY = 'varnelo.files';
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

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  function isFileRecord(value) {
    return value !== null && typeof value === 'object' && value.bytes instanceof Uint8Array;
  }

  // The value of a property that may be a getter that throws.
  function touch(object, name) {
    try {
      return { value: object[name] };
    } catch (error) {
      return { error };
    }
  }

  function quoted(name) {
    return '"' + name + '"';
  }

  function listOf(names) {
    const q = names.map(quoted);
    if (q.length === 1) return q[0];
    return q.slice(0, -1).join(', ') + ' and ' + q[q.length - 1];
  }

  function why(error) {
    if (error && error.name === 'QuotaExceededError') return "the browser's storage for this page is full";
    const name = error && error.name ? error.name : String(error);
    return "the browser's storage failed (" + name + ')';
  }

  // Base64 as the older page wrote it (btoa), strictly: anything else is
  // not a file's bytes.
  function base64ToBytes(text) {
    if (typeof text !== 'string' || !/^[A-Za-z0-9+/]*={0,2}$/.test(text) || text.length % 4 !== 0) return null;
    let raw;
    try {
      raw = atob(text);
    } catch (error) {
      return null;
    }
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // An IndexedDB request or transaction as a Promise.
  function requestDone(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function transactionDone(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error || new Error('the transaction was aborted'));
    });
  }

  async function openFolder(environment) {
    const env = environment || {};
    const databaseName = touch(env, 'databaseName').value || 'varnelo';

    // Files of this tab's runs that could not be stored: name -> bytes.
    // Each stays, over whatever is stored under its name, until a run of
    // this tab writes or deletes it or it is removed: it is the newest the
    // user has of it, and no other tab has it.
    const unkept = new Map();
    let unkeptReason = '';
    let stored = new Map(); // name -> Uint8Array, as last read
    let damaged = new Map(); // shown key -> the record's key: not a file
    let ignored = new Map(); // stored name no program could make -> key
    let trouble = null; // a sentence: the storage as a whole is not there
    const notes = new Map(); // what went wrong once, by what it was about
    const listeners = [];
    let db = null;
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

    // ---- The database.

    async function database() {
      if (db) return db;
      const factory = touch(env, 'indexedDB');
      if (factory.error) {
        trouble = 'The browser does not let this page keep files: site data is blocked for it';
        return null;
      }
      if (!factory.value || typeof factory.value.open !== 'function') {
        trouble = 'This browser gives the page no storage for files';
        return null;
      }
      try {
        const request = factory.value.open(databaseName, VERSION);
        request.onupgradeneeded = () => {
          const upgrading = request.result;
          if (!upgrading.objectStoreNames.contains(STORE)) upgrading.createObjectStore(STORE);
        };
        const opened = await requestDone(request);
        opened.onversionchange = () => {
          opened.close();
          if (db === opened) db = null;
        };
        opened.onclose = () => {
          if (db === opened) db = null;
        };
        db = opened;
        trouble = null;
        return db;
      } catch (error) {
        trouble =
          'The browser does not let this page keep files: its storage could not be opened (' +
          (error && error.name ? error.name : String(error)) +
          '); site data may be blocked for it';
        return null;
      }
    }

    // Every record, [key, value]; a record that cannot be read is
    // [key, undefined], a damaged entry.
    async function readRecords(open) {
      try {
        const transaction = open.transaction(STORE, 'readonly');
        const store = transaction.objectStore(STORE);
        const keys = requestDone(store.getAllKeys());
        const values = requestDone(store.getAll());
        keys.catch(() => {});
        values.catch(() => {});
        await transactionDone(transaction);
        const k = await keys;
        const v = await values;
        return k.map((key, i) => [key, v[i]]);
      } catch (error) {
        // One record that cannot be read fails them all: each on its own.
      }
      // The keys, then each record, in one transaction: one view of the
      // folder.
      const transaction = open.transaction(STORE, 'readonly');
      const done = transactionDone(transaction);
      const store = transaction.objectStore(STORE);
      const records = [];
      const keys = store.getAllKeys();
      keys.onsuccess = () => {
        for (const key of keys.result) {
          const record = [key, undefined];
          records.push(record);
          const request = store.get(key);
          request.onsuccess = () => {
            record[1] = request.result;
          };
          request.onerror = (event) => {
            if (event && typeof event.preventDefault === 'function') event.preventDefault();
          };
        }
      };
      await done;
      return records;
    }

    // Reads the folder again; an older read that ends after a newer one
    // is not taken.
    async function reread() {
      const open = await database();
      if (!open) return;
      const count = ++readCount;
      let records;
      try {
        records = await readRecords(open);
      } catch (error) {
        notes.set('read', 'The stored files could not be read: ' + why(error) + '.');
        return;
      }
      if (count < applied) return;
      applied = count;
      notes.delete('read');
      const nowStored = new Map();
      const nowDamaged = new Map();
      const nowIgnored = new Map();
      for (const [key, value] of records) {
        if (typeof key !== 'string') nowDamaged.set(String(key), key);
        else if (!isFileRecord(value)) nowDamaged.set(key, key);
        else if (!isPlainName(key)) nowIgnored.set(key, key);
        else nowStored.set(key, value.bytes);
      }
      // A file not kept that is stored as it is now (another tab's run
      // made it the same) is kept.
      for (const [name, bytes] of unkept)
        if (nowStored.has(name) && sameBytes(nowStored.get(name), bytes)) unkept.delete(name);
      stored = nowStored;
      damaged = nowDamaged;
      ignored = nowIgnored;
    }

    // Puts and deletes in one transaction.
    async function write(puts, deletes) {
      const open = await database();
      if (!open) throw null;
      const transaction = open.transaction(STORE, 'readwrite');
      const done = transactionDone(transaction);
      const store = transaction.objectStore(STORE);
      try {
        for (const [name, bytes] of puts) store.put({ bytes }, name);
        for (const key of deletes) store.delete(key);
      } catch (error) {
        try {
          transaction.abort();
        } catch (ignoredError) {
          // Aborted already.
        }
        done.catch(() => {});
        throw error;
      }
      await done;
    }

    // ---- The files of the older form of the page, moved here once.

    function takeOldFiles() {
      const local = 'localStorage' in env ? touch(env, 'localStorage') : touch(globalThis, 'localStorage');
      if (local.error || !local.value) return null;
      let text;
      try {
        text = local.value.getItem(OLD_KEY);
      } catch (error) {
        return null;
      }
      if (text === null || text === undefined) return null;
      let old;
      try {
        old = JSON.parse(text);
      } catch (error) {
        old = undefined;
      }
      if (old === null || typeof old !== 'object' || Array.isArray(old)) {
        notes.set('old', 'The files an older form of this page kept could not be read; they are left where they were.');
        return null;
      }
      const records = [];
      for (const name of Object.keys(old).sort()) {
        const bytes = base64ToBytes(old[name]);
        // A value that is not base64 is kept as it was, a damaged entry.
        records.push([name, bytes ? { bytes } : { bytes: old[name] === undefined ? null : old[name] }]);
      }
      return {
        records,
        forget() {
          try {
            local.value.removeItem(OLD_KEY);
          } catch (error) {
            // Moved again, and found here, at the next opening.
          }
        },
      };
    }

    async function moveOldFiles() {
      const old = takeOldFiles();
      if (!old) return;
      const open = await database();
      const keepHere = () => {
        // Not stored anew: the runs still find them, not kept.
        for (const [name, value] of old.records)
          if (isPlainName(name) && isFileRecord(value) && !stored.has(name)) unkept.set(name, value.bytes);
      };
      if (!open) {
        unkeptReason = 'the page has no storage';
        keepHere();
        return;
      }
      const clashes = [];
      try {
        const transaction = open.transaction(STORE, 'readwrite');
        const done = transactionDone(transaction);
        const store = transaction.objectStore(STORE);
        for (const [name, value] of old.records) {
          // A file of that name stored already is the newer one (another
          // tab moved it first, and a run may have changed it since).
          const request = store.get(name);
          request.onsuccess = () => {
            const there = request.result;
            if (there === undefined) store.put(value, name);
            else if (!(isFileRecord(there) && isFileRecord(value) && sameBytes(there.bytes, value.bytes))) clashes.push(name);
          };
        }
        await done;
      } catch (error) {
        notes.set(
          'old',
          'The files an older form of this page kept could not be moved to its new storage (' +
            why(error) +
            '); they are left where they were.'
        );
        unkeptReason = why(error);
        keepHere();
        return;
      }
      old.forget();
      if (clashes.length > 0)
        notes.set(
          'old',
          'The folder held ' + listOf(clashes) + ' already; the copy an older form of this page kept was dropped.'
        );
    }

    // ---- What the page sees.

    function files() {
      const all = new Map();
      for (const [name, bytes] of stored) all.set(name, { name, bytes, kept: true });
      for (const [name, bytes] of unkept) all.set(name, { name, bytes, kept: false });
      return [...all.keys()].sort().map((name) => all.get(name));
    }

    function problem() {
      const parts = [];
      if (trouble) parts.push(trouble + '.');
      if (unkept.size > 0) {
        const names = [...unkept.keys()].sort();
        parts.push(
          (names.length === 1 ? listOf(names) + ' is not kept (' : listOf(names) + ' are not kept (') +
            (unkeptReason || 'the page has no storage') +
            '): ' +
            (names.length === 1 ? 'it stays' : 'they stay') +
            ' here until this page is closed.'
        );
      }
      for (const key of [...damaged.keys()].sort())
        parts.push('The stored entry ' + quoted(key) + ' is damaged: it is not a file, and can be removed.');
      for (const name of [...ignored.keys()].sort())
        parts.push('The stored name ' + quoted(name) + ' is not one a program can make: it is ignored, and can be removed.');
      for (const note of notes.values()) parts.push(note);
      return parts.length > 0 ? parts.join(' ') : null;
    }

    function snapshot() {
      const folder = new Map();
      for (const file of files()) folder.set(file.name, file.bytes.slice());
      return folder;
    }

    async function finishRun(before, after) {
      try {
        const puts = [];
        const deletes = [];
        const strange = [];
        for (const [name, bytes] of after) {
          if (!isPlainName(name)) {
            strange.push(name);
            continue;
          }
          const was = before.get(name);
          if (was === undefined || !sameBytes(was, bytes)) puts.push([name, new Uint8Array(bytes)]);
        }
        for (const name of before.keys()) if (!after.has(name) && isPlainName(name)) deletes.push(name);
        notes.delete('run');
        if (strange.length > 0)
          notes.set('run', 'A run left ' + listOf(strange) + ', which is not a name a file can have here: it is not kept.');
        if (puts.length === 0 && deletes.length === 0) {
          if (strange.length > 0) notify();
          return { problem: strange.length > 0 ? notes.get('run') : null };
        }
        // A file that was never kept needs no storage to go.
        for (const name of deletes) unkept.delete(name);
        try {
          await write(puts, deletes);
        } catch (error) {
          unkeptReason = error === null ? 'the page has no storage' : why(error);
          for (const [name, bytes] of puts) unkept.set(name, bytes);
          const gone = deletes.filter((name) => stored.has(name));
          if (gone.length > 0) notes.set('delete', listOf(gone) + ' could not be deleted (' + unkeptReason + ').');
          notify();
          return { problem: problem() };
        }
        for (const [name] of puts) unkept.delete(name);
        notes.delete('delete');
        await reread();
        broadcast();
        notify();
        return { problem: strange.length > 0 ? notes.get('run') : null };
      } catch (error) {
        notes.set('internal', 'The folder failed: ' + String(error) + '.');
        notify();
        return { problem: problem() };
      }
    }

    async function remove(name) {
      try {
        const key = damaged.has(name) ? damaged.get(name) : ignored.has(name) ? ignored.get(name) : name;
        const known = stored.has(name) || damaged.has(name) || ignored.has(name);
        // A file never kept needs no storage to go; one that another tab
        // stored and this one has not read yet goes from the storage too.
        if (unkept.delete(name) && !known) notify();
        try {
          await write([], [key]);
        } catch (error) {
          if (known) {
            const reason = error === null ? 'the page has no storage' : why(error);
            notes.set('delete', quoted(name) + ' could not be deleted (' + reason + ').');
            notify();
          }
          return;
        }
        notes.delete('delete');
        await reread();
        broadcast();
        notify();
      } catch (error) {
        notes.set('internal', 'The folder failed: ' + String(error) + '.');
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
      await database();
      await reread();
      await moveOldFiles();
      await reread();
      const Channel = touch(env, 'BroadcastChannel').value;
      if (db && typeof Channel === 'function') {
        channel = new Channel(databaseName + '.folder');
        channel.onmessage = () => {
          reread().then(notify, notify);
        };
      }
    } catch (error) {
      notes.set('internal', 'The folder failed: ' + String(error) + '.');
    }

    return {
      files,
      problem,
      // Every stored entry that is not listed: each can be removed.
      damaged: () => [...damaged.keys(), ...ignored.keys()].sort(),
      snapshot,
      finishRun,
      remove,
      onChange,
    };
  }

  return openFolder;
})();

if (typeof module === 'object' && module) module.exports = { openFolder };
