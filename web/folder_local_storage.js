// The folder the programs run in, kept in the page's localStorage (one
// key, a JSON object of name -> base64 bytes), behind the folder's
// interface (openFolder(environment) -> Promise<Folder>: files, problem,
// damaged, snapshot, finishRun, remove, onChange). The page's build
// inlines one implementation of that interface as its folder.js.
// `environment`: {localStorage, storage, addEventListener}; each may be
// missing, or throw when touched.
'use strict';

const FOLDER_STORAGE_KEY = 'varnelo.files';

// A name a program can make: no slash, not . or .., no NUL, at most 255 bytes.
function isPlainName(name) {
  return (
    name !== '' && name !== '.' && name !== '..' && !name.includes('/') && !name.includes('\0') &&
    new TextEncoder().encode(name).length <= 255
  );
}

function bytesToBase64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function base64ToBytes(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

function sameBytes(a, b) {
  if (a === b) return true;
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

async function openFolder(environment = {}) {
  let store = null;
  try {
    store = environment.localStorage || (typeof localStorage === 'object' ? localStorage : null);
    if (store) store.getItem(FOLDER_STORAGE_KEY);
  } catch (e) {
    store = null;
  }
  try {
    if (environment.storage && environment.storage.persist) environment.storage.persist().catch(() => {});
  } catch (e) {}

  let stored = new Map();  // name -> bytes, as in the storage
  let unkept = new Map();  // name -> bytes (null: deleted) this tab could not store
  let damagedKeys = [];
  let trouble = null;
  let readTrouble = null;
  const listeners = [];

  function read() {
    stored = new Map();
    damagedKeys = [];
    readTrouble = store ? null : 'The files cannot be kept: this browser gives the page no storage.';
    if (!store) return;
    let object = {};
    try {
      object = JSON.parse(store.getItem(FOLDER_STORAGE_KEY) || '{}');
    } catch (e) {
      readTrouble = 'The stored files are damaged and were ignored.';
      return;
    }
    for (const name of Object.keys(object).sort()) {
      if (!isPlainName(name)) {
        readTrouble = `A stored name no program could make was ignored: ${JSON.stringify(name)}.`;
        continue;
      }
      try {
        stored.set(name, base64ToBytes(object[name]));
      } catch (e) {
        damagedKeys.push(name);
        readTrouble = `The stored file ${name} is damaged.`;
      }
    }
  }

  function write(next) {
    const object = {};
    for (const name of [...next.keys()].sort()) object[name] = bytesToBase64(next.get(name));
    store.setItem(FOLDER_STORAGE_KEY, JSON.stringify(object));
  }

  function changed() {
    for (const listener of listeners) listener();
  }

  read();
  try {
    if (environment.addEventListener)
      environment.addEventListener('storage', (event) => {
        if (event.key !== FOLDER_STORAGE_KEY && event.key !== null) return;
        read();
        changed();
      });
  } catch (e) {}

  // Applies `changes` (name -> bytes, or null to delete) to the storage as
  // it stands now; a failure keeps them here, unkept.
  function apply(changes) {
    if (changes.size === 0) return null;
    read();
    const next = new Map(stored);
    for (const [name, bytes] of changes) {
      if (bytes === null) next.delete(name);
      else next.set(name, bytes);
    }
    try {
      if (!store) throw new Error('no storage');
      write(next);
      stored = next;
      for (const name of changes.keys()) unkept.delete(name);
      trouble = null;
    } catch (e) {
      for (const [name, bytes] of changes) unkept.set(name, bytes);
      trouble = store
        ? 'The page\'s storage is full: the files marked "not kept" are lost when the page is closed.'
        : 'The files cannot be kept: this browser gives the page no storage.';
    }
    changed();
    return trouble;
  }

  function current() {
    const all = new Map(stored);
    for (const [name, bytes] of unkept) {
      if (bytes === null) all.delete(name);
      else all.set(name, bytes);
    }
    return all;
  }

  return {
    files() {
      const all = current();
      return [...all.keys()].sort().map((name) => ({ name, bytes: all.get(name), kept: !unkept.has(name) }));
    },
    problem() {
      return trouble || readTrouble;
    },
    damaged() {
      return [...damagedKeys];
    },
    snapshot() {
      return current();
    },
    async finishRun(before, after) {
      const changes = new Map();
      for (const [name, bytes] of after) if (!sameBytes(before.get(name), bytes)) changes.set(name, bytes);
      for (const name of before.keys()) if (!after.has(name)) changes.set(name, null);
      return { problem: apply(changes) };
    },
    async remove(name) {
      if (damagedKeys.includes(name) || current().has(name)) apply(new Map([[name, null]]));
    },
    onChange(listener) {
      listeners.push(listener);
    },
  };
}

if (typeof module === 'object' && module) module.exports = { openFolder };
