// A browser's storage for the folder's tests under node, as small as the
// folder needs and as strict as a browser where it matters: IndexedDB
// (databases of object stores, transactions that run one after another,
// commit when their last request is answered and abort on an error that
// no handler prevents, refuse requests once inactive, clone what they
// store), a BroadcastChannel that reaches the other tabs and not the
// sender, and localStorage. It can be made full, blocked or missing, and
// can hold damaged records.
'use strict';

// A record whose value the browser cannot read back.
const UNREADABLE = Symbol('unreadable');

function domError(name, message) {
  return new DOMException(message || name, name);
}

// IndexedDB's order of keys: numbers before strings.
function compareKeys(a, b) {
  const rank = (k) => (typeof k === 'number' ? 0 : 1);
  if (rank(a) !== rank(b)) return rank(a) - rank(b);
  return a < b ? -1 : a > b ? 1 : 0;
}

function isKey(key) {
  return (typeof key === 'number' && !Number.isNaN(key)) || typeof key === 'string';
}

// One origin's databases. `faults` may be changed at any time:
//   full: 'put' (each put fails) or 'commit' (a transaction that put a record fails), with QuotaExceededError
//   openThrows: an error name that indexedDB.open throws
//   openFails: an error name with which the open request fails
class FakeIndexedDB {
  constructor() {
    // name -> { version, stores: name -> Map(key -> value), busy, waiting transactions, connections }
    this.databases = new Map();
    this.faults = {};
  }

  // The records of a store, as the tests see and damage them.
  records(databaseName, storeName = 'files') {
    const database = this.databases.get(databaseName);
    if (!database || !database.stores.has(storeName)) return new Map();
    return database.stores.get(storeName);
  }

  // Stores a value as it is, without cloning: a record of any shape.
  plant(databaseName, key, value, storeName = 'files') {
    const database = this.database(databaseName);
    if (!database.stores.has(storeName)) database.stores.set(storeName, new Map());
    database.stores.get(storeName).set(key, value);
    if (database.version === 0) database.version = 1;
  }

  database(name) {
    if (!this.databases.has(name))
      this.databases.set(name, { version: 0, stores: new Map(), busy: false, waiting: [], connections: new Set() });
    return this.databases.get(name);
  }

  // The factory a page sees as window.indexedDB.
  factory() {
    const server = this;
    return {
      open(name, version) {
        if (server.faults.openThrows) throw domError(server.faults.openThrows, 'The operation is insecure.');
        const request = new Request(null);
        setTimeout(() => {
          if (server.faults.openFails) {
            request.fail(domError(server.faults.openFails));
            return;
          }
          const database = server.database(name);
          const wanted = version === undefined ? Math.max(1, database.version) : version;
          if (wanted < database.version) {
            request.fail(domError('VersionError'));
            return;
          }
          const connection = new Connection(server, database, wanted);
          if (wanted > database.version) {
            const upgrade = new Transaction(connection, [], 'versionchange');
            connection.upgrading = upgrade;
            request.result = connection;
            request.transaction = upgrade;
            database.version = wanted;
            try {
              if (request.onupgradeneeded) request.onupgradeneeded({ target: request });
            } finally {
              connection.upgrading = null;
            }
          }
          database.connections.add(connection);
          request.transaction = null;
          request.succeed(connection);
        });
        return request;
      },
    };
  }
}

class Request {
  constructor(source) {
    this.source = source;
    this.result = undefined;
    this.error = null;
    this.readyState = 'pending';
    this.onsuccess = null;
    this.onerror = null;
  }

  succeed(result) {
    this.readyState = 'done';
    this.result = result;
    if (this.onsuccess) this.onsuccess({ target: this, type: 'success' });
  }

  // Returns whether a handler prevented the error's default (aborting the
  // transaction).
  fail(error) {
    this.readyState = 'done';
    this.error = error;
    let prevented = false;
    const event = { target: this, type: 'error', preventDefault: () => (prevented = true) };
    if (this.onerror) this.onerror(event);
    return prevented;
  }
}

class Connection {
  constructor(server, database, version) {
    this.server = server;
    this.database = database;
    this.version = version;
    this.closed = false;
    this.upgrading = null;
    this.onversionchange = null;
    this.onclose = null;
    const stores = database.stores;
    this.objectStoreNames = {
      contains: (name) => stores.has(name),
      get length() {
        return stores.size;
      },
    };
  }

  createObjectStore(name) {
    if (!this.upgrading) throw domError('InvalidStateError');
    if (this.database.stores.has(name)) throw domError('ConstraintError');
    this.database.stores.set(name, new Map());
    return new ObjectStore(this.upgrading, name);
  }

  transaction(names, mode = 'readonly') {
    if (this.closed) throw domError('InvalidStateError', 'The database connection is closing.');
    const list = typeof names === 'string' ? [names] : [...names];
    for (const name of list) if (!this.database.stores.has(name)) throw domError('NotFoundError');
    if (mode !== 'readonly' && mode !== 'readwrite') throw new TypeError('bad mode ' + mode);
    const transaction = new Transaction(this, list, mode);
    this.database.waiting.push(transaction);
    this.server.schedule(this.database);
    return transaction;
  }

  close() {
    this.closed = true;
    this.database.connections.delete(this);
  }
}

// Transactions of a database run one at a time, in the order made.
FakeIndexedDB.prototype.schedule = function (database) {
  if (database.busy || database.waiting.length === 0) return;
  database.busy = true;
  const transaction = database.waiting.shift();
  setTimeout(() => transaction.run(() => {
    database.busy = false;
    this.schedule(database);
  }));
};

class Transaction {
  constructor(connection, names, mode) {
    this.connection = connection;
    this.names = names;
    this.mode = mode;
    this.db = connection;
    this.error = null;
    this.oncomplete = null;
    this.onabort = null;
    this.onerror = null;
    this.requests = [];
    this.finished = false;
    this.wrote = false;
    // What the transaction sees and changes: a copy of each store,
    // written back at the commit.
    this.stores = new Map();
    for (const name of names) this.stores.set(name, null);
    // Active until the task that made it ends, and again while a request's
    // handler runs.
    this.active = true;
    if (mode !== 'versionchange') setTimeout(() => (this.active = false));
  }

  objectStore(name) {
    if (this.finished) throw domError('InvalidStateError');
    if (this.mode !== 'versionchange' && !this.stores.has(name)) throw domError('NotFoundError');
    return new ObjectStore(this, name);
  }

  view(name) {
    if (this.mode === 'versionchange') return this.connection.database.stores.get(name);
    if (this.stores.get(name) === null) this.stores.set(name, new Map(this.connection.database.stores.get(name)));
    return this.stores.get(name);
  }

  place(request, work) {
    if (this.finished || !this.active) throw domError('TransactionInactiveError');
    this.requests.push({ request, work });
    return request;
  }

  abort() {
    if (this.finished) throw domError('InvalidStateError');
    this.abortWith(null);
  }

  abortWith(error) {
    if (this.finished) return;
    this.finished = true;
    this.error = error;
    this.requests = [];
    setTimeout(() => {
      if (this.onabort) this.onabort({ target: this, type: 'abort' });
      if (this.done) this.done();
    });
  }

  // Answers the requests in order, each in a task of its own; commits when
  // none is left.
  run(done) {
    this.done = done;
    const step = () => {
      if (this.finished) return;
      if (this.requests.length === 0) {
        this.commit();
        return;
      }
      const { request, work } = this.requests.shift();
      let outcome;
      try {
        outcome = { result: work() };
      } catch (error) {
        outcome = { error };
      }
      this.active = true;
      try {
        if (outcome.error) {
          if (!request.fail(outcome.error)) {
            if (this.onerror) this.onerror({ target: request, type: 'error' });
            this.abortWith(outcome.error);
            return;
          }
        } else {
          request.succeed(outcome.result);
        }
      } catch (thrown) {
        // An exception in a request's handler aborts the transaction.
        this.active = false;
        this.abortWith(domError('AbortError'));
        setTimeout(() => {
          throw thrown;
        });
        return;
      }
      this.active = false;
      setTimeout(step);
    };
    if (this.finished) {
      done();
      return;
    }
    setTimeout(step);
  }

  commit() {
    if (this.wrote && this.connection.server.faults.full === 'commit') {
      this.abortWith(domError('QuotaExceededError', 'The quota has been exceeded.'));
      return;
    }
    this.finished = true;
    for (const [name, view] of this.stores)
      if (view !== null && this.mode === 'readwrite') this.connection.database.stores.set(name, view);
    setTimeout(() => {
      if (this.oncomplete) this.oncomplete({ target: this, type: 'complete' });
      this.done();
    });
  }
}

function readable(value) {
  if (value === UNREADABLE) throw domError('UnknownError', 'The record could not be read.');
  return structuredClone(value);
}

class ObjectStore {
  constructor(transaction, name) {
    this.transaction = transaction;
    this.name = name;
  }

  put(value, key) {
    const transaction = this.transaction;
    if (transaction.mode === 'readonly') throw domError('ReadOnlyError');
    if (!isKey(key)) throw domError('DataError', 'not a key');
    const copy = structuredClone(value); // DataCloneError as a browser throws
    return transaction.place(new Request(this), () => {
      if (transaction.connection.server.faults.full === 'put') throw domError('QuotaExceededError', 'The quota has been exceeded.');
      transaction.wrote = true;
      transaction.view(this.name).set(key, copy);
      return key;
    });
  }

  delete(key) {
    const transaction = this.transaction;
    if (transaction.mode === 'readonly') throw domError('ReadOnlyError');
    if (!isKey(key)) throw domError('DataError', 'not a key');
    return transaction.place(new Request(this), () => {
      transaction.view(this.name).delete(key);
      return undefined;
    });
  }

  get(key) {
    if (!isKey(key)) throw domError('DataError', 'not a key');
    return this.transaction.place(new Request(this), () => {
      const view = this.transaction.view(this.name);
      return view.has(key) ? readable(view.get(key)) : undefined;
    });
  }

  getAllKeys() {
    return this.transaction.place(new Request(this), () => [...this.transaction.view(this.name).keys()].sort(compareKeys));
  }

  getAll() {
    return this.transaction.place(new Request(this), () => {
      const view = this.transaction.view(this.name);
      return [...view.keys()].sort(compareKeys).map((key) => readable(view.get(key)));
    });
  }
}

// BroadcastChannel for the tabs of one browser: a message reaches every
// other open channel of its name, later, and never its sender.
function channelsOf() {
  const open = new Set();
  return class FakeBroadcastChannel {
    constructor(name) {
      this.name = String(name);
      this.onmessage = null;
      open.add(this);
    }

    postMessage(data) {
      if (!open.has(this)) throw domError('InvalidStateError');
      const copy = structuredClone(data);
      for (const other of open) {
        if (other === this || other.name !== this.name) continue;
        setTimeout(() => {
          if (open.has(other) && other.onmessage) other.onmessage({ data: copy });
        });
      }
    }

    close() {
      open.delete(this);
    }
  };
}

class FakeLocalStorage {
  constructor(items = {}) {
    this.items = new Map(Object.entries(items));
  }

  getItem(key) {
    return this.items.has(key) ? this.items.get(key) : null;
  }

  setItem(key, value) {
    this.items.set(key, String(value));
  }

  removeItem(key) {
    this.items.delete(key);
  }
}

module.exports = { FakeIndexedDB, channelsOf, FakeLocalStorage, UNREADABLE };
