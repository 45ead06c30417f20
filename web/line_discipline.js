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
    this.reset();
  }

  // A new run: nothing typed, nobody reading.
  reset() {
    this.lines = [];  // typed and not yet read, each {bytes, chars, shown}; no bytes: the end of input
    this.editing = [];  // the line being typed: {char, bytes, width}, width once echoed
    this.reader = null;  // {room, resolve} while the program waits for input
    this.closed = false;
  }

  // No more keys are taken and no read is answered (the run has ended).
  close() {
    this.closed = true;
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
    if (this.closed) return;
    if (data.length > 1 && data[0] === LINE_ESC) return;  // cursor and function keys
    for (const c of data) {
      if (this.closed) return;
      if (c === LINE_CTRL_C) {
        this.onInterrupt();
      } else if (c === '\r' || c === '\n') {
        this.finishLine([...this.bytesOf(this.editing), 13, 10], true);
      } else if (c === '\x7f' || c === '\b') {
        if (this.editing.length > 0) this.erase([this.editing.pop()]);
      } else if (c === LINE_ESC) {
        this.erase(this.editing.splice(0).reverse());
      } else if (c === LINE_CTRL_D && this.editing.length === 0) {
        this.finishLine([], false);
      } else if (c === LINE_CTRL_D || c === LINE_CTRL_Z || c === '\t' || c >= ' ') {
        const item = { char: c, bytes: this.encoder.encode(c), width: null };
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

  // Echoes each item, noting the columns it took.
  echoChars(items) {
    for (const item of items) {
      const before = this.column();
      this.echoBytes(this.echoOf(item));
      item.width = Math.max(0, this.column() - before);
    }
  }

  // Erases the echo of `items`, last typed first.
  erase(items) {
    for (const item of items) {
      if (item.width === null) continue;  // typed ahead, never shown
      const back = new Array(item.width).fill(8);
      this.echoBytes([...back, ...new Array(item.width).fill(0x20), ...back]);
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
