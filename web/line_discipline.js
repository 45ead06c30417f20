// The console's line discipline, as a Windows console's cooked line input
// does it: it echoes what is typed, edits the line being typed and hands
// each line to the program, with CR LF, when the program reads.
//
// Keys (as the terminal gives them, one string of characters a key or a
// paste): Enter (CR or LF) ends the line; Backspace erases the last
// character typed, a Tab back to the column where the tab began and a
// Ctrl+Z both columns of its ^Z; Esc clears the line being typed; Ctrl+D
// at the start of a line is the end of input, inside a line the byte 0x04;
// Ctrl+C interrupts; cursor and function keys (ESC and more) are dropped.
// Typed characters are handed on in UTF-8.
//
// A line is echoed when the program takes it, or as it is typed while
// the program waits for it, as a Windows console does: typed-ahead lines
// appear where they are read. The echo is bytes, for the console's
// screen (console_screen.js), whose column `column()` tells.
'use strict';

const LINE_CTRL_C = '\x03';
const LINE_CTRL_D = '\x04';
const LINE_CTRL_Z = '\x1a';
const LINE_ESC = '\x1b';

class LineDiscipline {
  // `echo(bytes)` shows bytes on the screen at once; `column()` is the
  // screen's column; `interrupt()` is called for Ctrl+C, `lineEnded()`
  // when a line has been typed.
  constructor({ echo, column, interrupt, lineEnded }) {
    this.echoBytes = echo;
    this.lineEnded = lineEnded || (() => {});
    this.column = column;
    this.onInterrupt = interrupt;
    this.encoder = new TextEncoder();
    this.lines = [];  // typed and not yet read, each {bytes, chars, shown}; no bytes: the end of input
    this.editing = [];  // the line being typed: {char, bytes, start, width}, the columns once echoed
    this.reader = null;  // {room, resolve} while the program waits for input
    this.disposed = false;
  }

  // One discipline serves one run, made when it starts: at its end it is
  // disposed of, and takes no more keys and answers no read (what was
  // typed and not read stays, as a console keeps it after a program).
  dispose() {
    this.disposed = true;
    this.reader = null;
  }

  get waiting() {
    return this.reader !== null;
  }

  get typedAhead() {
    return this.lines.length;
  }

  // One read of at most `room` bytes: the bytes of the first typed line
  // at once, or a Promise of them once a line is typed.
  read(room) {
    if (this.lines.length > 0) return this.take(room);
    // A line typed so far, before the program asked, appears now.
    this.echoChars(this.editing);
    return new Promise((resolve) => {
      this.reader = { room, resolve };
    });
  }

  // Throws away what was typed and not yet read.
  discard() {
    this.lines = [];
    this.editing = [];
  }

  typed(data) {
    if (this.disposed) return;
    if (data.length > 1 && data[0] === LINE_ESC) return;  // cursor and function keys
    for (const c of data) {
      if (this.disposed) return;
      if (c === LINE_CTRL_C) {
        this.onInterrupt();
      } else if (c === '\r' || c === '\n') {
        this.finishLine([...this.bytesOf(this.editing), 13, 10], true);
      } else if (c === '\x7f' || c === '\b') {
        if (this.editing.length > 0) this.erase([this.editing.pop()], this.editing[this.editing.length - 1]);
      } else if (c === LINE_ESC) {
        this.erase(this.editing.splice(0).reverse(), null);
      } else if (c === LINE_CTRL_D && this.editing.length === 0) {
        this.finishLine([], false);
      } else if (c === LINE_CTRL_D || c === LINE_CTRL_Z || c === '\t' || c >= ' ') {
        const item = { char: c, bytes: this.encoder.encode(c), start: null, width: null };
        this.editing.push(item);
        if (this.reader !== null) this.echoChars([item]);
      }
    }
  }

  // ---- inside

  bytesOf(items) {
    const bytes = [];
    for (const item of items) for (const b of item.bytes) bytes.push(b);
    return bytes;
  }

  echoOf(item) {
    return item.char === LINE_CTRL_Z ? [0x5e, 0x5a] : item.bytes;  // ^Z
  }

  // Echoes each item, noting the columns it took on the row the echo
  // ended on: an echo that wrapped to the next row keeps only what it
  // showed there, as a backspace does not reach back up a row.
  echoChars(items) {
    for (const item of items) {
      const before = this.column();
      this.echoBytes(this.echoOf(item));
      const after = this.column();
      item.width = after >= before ? after - before : after;
      item.start = after - item.width;
    }
  }

  // The byte that shows an item's last column again (a tab's are blanks).
  lastByteOf(item) {
    if (item.char === '\t') return 0x20;
    const echo = this.echoOf(item);
    return echo[echo.length - 1];
  }

  // Erases the echo of `items`, last typed first; the item typed before
  // each is the next in the list, and before the last one `previous`
  // (null: none).
  erase(items, previous) {
    items.forEach((item, i) => this.eraseOne(item, i + 1 < items.length ? items[i + 1] : previous));
  }

  // Blanks the columns of one item and leaves the screen's column where
  // its echo began. A backspace at a full row (the last column written,
  // the column one past it) moves from the last column, two back: the
  // blanks are then written from one column further back, and an item of
  // one column has the column before it shown again from the item typed
  // there, so that the row is full again with no blank written past it.
  eraseOne(item, previous) {
    if (item.width === null || item.width === 0) return;  // typed ahead and never shown, or nothing shown on this row
    const width = item.width;
    const bs = (n) => new Array(n).fill(8);
    const blanks = (n) => new Array(n).fill(0x20);
    this.echoBytes([8]);
    if (this.column() === item.start + width - 1) {
      this.echoBytes([...bs(width - 1), ...blanks(width), ...bs(width)]);
    } else if (width >= 2) {
      this.echoBytes([...bs(width - 2), ...blanks(width), ...bs(width - 1)]);
    } else if (previous && previous.width !== null && previous.start + previous.width === item.start) {
      const shown = this.lastByteOf(previous);
      this.echoBytes([shown, 0x20, 8, shown]);
    }
  }

  finishLine(bytes, withEnter) {
    const line = { bytes: new Uint8Array(bytes), chars: this.editing, withEnter, shown: this.reader !== null };
    if (line.shown && withEnter) this.echoBytes([13, 10]);
    this.lines.push(line);
    this.editing = [];
    this.lineEnded();
    if (this.reader !== null) {
      const { room, resolve } = this.reader;
      this.reader = null;
      resolve(this.take(room));
    }
  }

  // At most `room` bytes of the first typed line; the rest stays first.
  take(room) {
    const line = this.lines[0];
    if (!line.shown) {
      this.echoChars(line.chars);
      if (line.withEnter) this.echoBytes([13, 10]);
      line.shown = true;
    }
    if (line.bytes.length <= room) {
      this.lines.shift();
      return line.bytes;
    }
    const part = line.bytes.slice(0, room);
    line.bytes = line.bytes.slice(room);
    return part;
  }
}

if (typeof module === 'object' && module) module.exports = { LineDiscipline };
