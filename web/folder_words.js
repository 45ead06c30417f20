// What the page says of its folder, in one table: the folder (folder.js)
// tells what is wrong as notes, {word, ...what it is about}, and the view
// (view.js) says them with this table, the files list's sentence and the
// status line's alike.
'use strict';

var FolderWords = (function () {
  function quoted(name) {
    return '"' + name + '"';
  }

  function listOf(names) {
    const q = names.map(quoted);
    if (q.length === 1) return q[0];
    return q.slice(0, -1).join(', ') + ' and ' + q[q.length - 1];
  }

  // Why the storage refused (an error of IndexedDB, or none at all).
  function why(error) {
    if (error === null || error === undefined) return 'the page has no storage';
    if (error.name === 'QuotaExceededError') return "the browser's storage for this page is full";
    return "the browser's storage failed (" + (error.name ? error.name : String(error)) + ')';
  }

  const WORDS = {
    blocked: () => 'The browser does not let this page keep files: site data is blocked for it.',
    noStorage: () => 'This browser gives the page no storage for files.',
    notOpened: ({ error }) =>
      'The browser does not let this page keep files: its storage could not be opened (' +
      (error && error.name ? error.name : String(error)) +
      '); site data may be blocked for it.',
    unkept: ({ names, reason }) =>
      listOf(names) +
      (names.length === 1 ? ' is not kept (' : ' are not kept (') +
      why(reason) +
      '): ' +
      (names.length === 1 ? 'it stays' : 'they stay') +
      ' here, and ' +
      (names.length === 1 ? 'is' : 'are') +
      ' stored at the next run or Delete that the storage takes; closing this page loses ' +
      (names.length === 1 ? 'it.' : 'them.'),
    damaged: ({ key }) => 'The stored entry ' + quoted(key) + ' is damaged: it is not a file, and can be removed.',
    ignored: ({ key }) =>
      'The stored name ' + quoted(key) + ' is not one a program can make: it is ignored, and can be removed.',
    unread: ({ error }) => 'The stored files could not be read: ' + why(error) + '.',
    oldUnreadable: () => 'The files an older form of this page kept could not be read; they are left where they were.',
    oldNotMoved: ({ error }) =>
      'The files an older form of this page kept could not be moved to its new storage (' +
      why(error) +
      '); they are left where they were.',
    oldDropped: ({ names }) =>
      'The folder held ' + listOf(names) + ' already; the copy an older form of this page kept was dropped.',
    strangeName: ({ names }) =>
      'A run left ' + listOf(names) + ', which is not a name a file can have here: it is not kept.',
    notDeleted: ({ names, reason }) => listOf(names) + ' could not be deleted (' + why(reason) + ').',
    failed: ({ error }) => 'The folder failed: ' + String(error) + '.',
    // The status line's, after a run whose files the storage did not take.
    runUnkept: ({ names, reason }) =>
      (names.length === 1 ? 'Its file ' + listOf(names) + ' is not kept (' : 'Its files ' + listOf(names) + ' are not kept (') +
      why(reason) +
      ').',
  };

  // One note's sentence.
  function sentence(note) {
    const word = WORDS[note.word];
    return word ? word(note) : 'The folder says ' + String(note.word) + '.';
  }

  // The notes as one text, or null when there are none.
  function problemOf(notes) {
    return notes.length > 0 ? notes.map(sentence).join(' ') : null;
  }

  return { WORDS, sentence, problemOf, quoted };
})();

if (typeof module === 'object' && module) module.exports = FolderWords;
