// The files an older form of a page kept in localStorage (one item, a
// JSON object of name -> the file's bytes in base64), moved into the
// folder's storage once: each put where no file of its name is stored yet
// (one that is, is the newer: another tab moved it first, and a run may
// have changed it since), then the old item removed, only once they are
// stored. A page whose older form kept nothing there has no key and no move.
//
//   await FolderMove.move(localStorage, key, store)
//     -> { notes: [note...], left: [[name, bytes]...] }
//   left: the old files not stored anew (no storage, or it refused): the
//   runs still find them, not kept.
'use strict';

var FolderMove = (function () {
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

  // The old item's records, [name, value] in name order, or a note, or null.
  function take(local, key) {
    let text;
    try {
      text = local.getItem(key);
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
    if (old === null || typeof old !== 'object' || Array.isArray(old)) return { note: { word: 'oldUnreadable' } };
    const records = [];
    for (const name of Object.keys(old).sort()) {
      const bytes = base64ToBytes(old[name]);
      // A value that is not base64 is kept as it was, a damaged entry.
      records.push([name, bytes ? { bytes } : { bytes: old[name] === undefined ? null : old[name] }]);
    }
    return { records };
  }

  async function move(local, key, store) {
    if (!local || !key) return { notes: [], left: [] };
    const old = take(local, key);
    if (!old) return { notes: [], left: [] };
    if (old.note) return { notes: [old.note], left: [] };
    const files = old.records.filter(([, value]) => FolderStore.isFileRecord(value));
    const left = files.map(([name, value]) => [name, value.bytes]);
    if (!(await store.open())) return { notes: [], left, reason: null };
    let done;
    try {
      done = await store.write({ keepOld: old.records });
    } catch (error) {
      return { notes: [{ word: 'oldNotMoved', error }], left, reason: error };
    }
    try {
      local.removeItem(key);
    } catch (error) {
      // Moved again, and found there stored already, at the next opening.
    }
    return { notes: done.clashes.length > 0 ? [{ word: 'oldDropped', names: done.clashes }] : [], left: [] };
  }

  return { move };
})();

if (typeof module === 'object' && module) module.exports = FolderMove;
