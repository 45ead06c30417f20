// The folder's storage: one IndexedDB database of the page, one object
// store in it, one record a file (key: the file's name, value:
// { bytes: Uint8Array }). It opens the database, reads every record in
// one transaction and writes a set of changes in one transaction; what it
// cannot do it answers with a note (folder_words.js says it), never by
// throwing past its caller.
//
//   const store = FolderStore.create(indexedDBFactoryGetter, databaseName)
//   await store.open()        -> true, or false with store.trouble a note
//   await store.readAll()     -> [[key, value]...]; a record that cannot be
//                                read is [key, undefined]
//   await store.write(change) -> what it did; throws the storage's error
//     change: { puts: [[name, bytes]], deletes: [key], ifMissing: [name],
//               keepOld: [[key, value]] }
//     ifMissing: an empty file made only where no record is;
//     keepOld: a record put only where no record is, else reported as a
//     clash when it differs (the move of an older page's files)
'use strict';

var FolderStore = (function () {
  const STORE = 'files';
  const VERSION = 1;

  function isFileRecord(value) {
    return value !== null && typeof value === 'object' && value.bytes instanceof Uint8Array;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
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

  // `factory()`: the environment's indexedDB, which may throw (site data
  // blocked) or be missing.
  function create(factory, databaseName) {
    let db = null;
    const store = { trouble: null, open, readAll, write };

    async function open() {
      if (db) return true;
      let idb;
      try {
        idb = factory();
      } catch (error) {
        store.trouble = { word: 'blocked' };
        return false;
      }
      if (!idb || typeof idb.open !== 'function') {
        store.trouble = { word: 'noStorage' };
        return false;
      }
      try {
        const request = idb.open(databaseName, VERSION);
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
        store.trouble = null;
        return true;
      } catch (error) {
        store.trouble = { word: 'notOpened', error };
        return false;
      }
    }

    async function readAll() {
      if (!(await open())) return null;
      try {
        const transaction = db.transaction(STORE, 'readonly');
        const objects = transaction.objectStore(STORE);
        const keys = requestDone(objects.getAllKeys());
        const values = requestDone(objects.getAll());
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
      const transaction = db.transaction(STORE, 'readonly');
      const done = transactionDone(transaction);
      const objects = transaction.objectStore(STORE);
      const records = [];
      const keys = objects.getAllKeys();
      keys.onsuccess = () => {
        for (const key of keys.result) {
          const record = [key, undefined];
          records.push(record);
          const request = objects.get(key);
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

    // Throws null when there is no storage at all.
    async function write({ puts = [], deletes = [], ifMissing = [], keepOld = [] }) {
      if (!(await open())) throw null;
      const transaction = db.transaction(STORE, 'readwrite');
      const done = transactionDone(transaction);
      const objects = transaction.objectStore(STORE);
      const made = [];
      const clashes = [];
      try {
        for (const [name, bytes] of puts) objects.put({ bytes }, name);
        for (const key of deletes) objects.delete(key);
        for (const name of ifMissing) {
          const request = objects.get(name);
          request.onsuccess = () => {
            if (request.result === undefined) {
              objects.put({ bytes: new Uint8Array(0) }, name);
              made.push(name);
            }
          };
          // A record there that cannot be read is there: nothing is made.
          request.onerror = (event) => {
            if (event && typeof event.preventDefault === 'function') event.preventDefault();
          };
        }
        for (const [key, value] of keepOld) {
          const request = objects.get(key);
          request.onsuccess = () => {
            const there = request.result;
            if (there === undefined) objects.put(value, key);
            else if (!(isFileRecord(there) && isFileRecord(value) && sameBytes(there.bytes, value.bytes)))
              clashes.push(key);
          };
        }
      } catch (error) {
        try {
          transaction.abort();
        } catch (aborted) {
          // Aborted already.
        }
        done.catch(() => {});
        throw error;
      }
      await done;
      return { made, clashes };
    }

    return store;
  }

  return { create, isFileRecord, sameBytes };
})();

if (typeof module === 'object' && module) module.exports = FolderStore;
