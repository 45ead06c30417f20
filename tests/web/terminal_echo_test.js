// The echo of typed keys as the page's terminal shows it: the line
// discipline (web/line_discipline.js) fed keys while a program waits, its
// echo taken through the console's screen (web/console_screen.js) into the
// terminal emulator the page is built with, run without a browser. What
// the terminal's rows then hold, and where its cursor is, are what a user
// sees; the line the program reads is the one the rows show. The screen's
// column must be the terminal's cursor after every key, since the
// discipline erases by it.
//   node terminal_echo_test.js WEB_BUILD_DIR
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');

const web = path.join(__dirname, '..', '..', 'web');
const { LineDiscipline } = require(path.join(web, 'line_discipline.js'));
const { ConsoleScreen } = require(path.join(web, 'console_screen.js'));

const build = process.argv[2];
const emulator = build && path.resolve(build, 'web', 'npm', 'node_modules', '@xterm', 'xterm', 'lib', 'xterm.js');
if (!emulator || !fs.existsSync(emulator)) {
  console.error('usage: node terminal_echo_test.js WEB_BUILD_DIR (the web build, which holds the terminal emulator)');
  process.exit(2);
}
const { Terminal } = require(emulator);

const COLUMNS = 80;

function written(term, text) {
  return new Promise((resolve) => term.write(text, resolve));
}

// A terminal as the page makes it, its screen and discipline; `shown` is
// what the program has shown before it asks.
function page(shown) {
  const term = new Terminal({ cols: COLUMNS, rows: 10, convertEol: false, allowProposedApi: true });
  const screen = new ConsoleScreen(COLUMNS);
  let pending = Promise.resolve();
  const show = (bytes) => {
    const text = screen.text(bytes);
    pending = pending.then(() => written(term, text));
  };
  const discipline = new LineDiscipline({ echo: show, column: () => screen.column, interrupt: () => {} });
  show(Buffer.from(shown, 'latin1'));
  return { term, screen, discipline, settled: () => pending };
}

// The terminal's rows as seen: a blank at the end of one, which no one
// sees, is not counted.
function rows(term) {
  const buffer = term.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true).replace(/ +$/, ''));
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

const BS = '\x7f';
const ESC = '\x1b';
const a = (n) => 'a'.repeat(n);
const keysOf = (text) => [...text];

// shown: the program's output before it reads; keys: one string a key;
// line: what the read gets; rows: the terminal's rows once the line is in.
const cases = [
  { name: 'backspace over the last column of a full row', shown: '\r\n', keys: [...keysOf(a(79) + 'X'), BS, 'y', '\r'],
    line: a(79) + 'y', rows: ['', a(79) + 'y'] },
  { name: 'backspace twice from a full row', shown: '', keys: [...keysOf(a(78) + 'XY'), BS, BS, 'y', 'z', '\r'],
    line: a(78) + 'yz', rows: [a(78) + 'yz'] },
  { name: 'backspace over a Ctrl+Z that fills a row', shown: '', keys: [...keysOf(a(78)), '\x1a', BS, 'y', '\r'],
    line: a(78) + 'y', rows: [a(78) + 'y'] },
  { name: 'backspace over a tab that fills a row', shown: '', keys: [...keysOf(a(72)), '\t', BS, 'y', '\r'],
    line: a(72) + 'y', rows: [a(72) + 'y'] },
  { name: 'backspace over the last column after a Ctrl+Z', shown: '', keys: [...keysOf(a(77)), '\x1a', 'X', BS, 'y', '\r'],
    line: a(77) + '\x1ay', rows: [a(77) + '^Zy'] },
  { name: 'backspace over a character past a full row', shown: '', keys: [...keysOf(a(80) + 'X'), BS, 'y', '\r'],
    line: a(80) + 'y', rows: [a(80), 'y'] },
  { name: 'Esc at a full row clears it', shown: '', keys: [...keysOf(a(80)), ESC, '2', '7', '\r'],
    line: '27', rows: ['27'] },
  { name: 'a character typed ahead and erased before the read', shown: 'broj\r\n', ahead: ['5', BS],
    keys: ['7', '\r'], line: '7', rows: ['broj', '7'] },
];

for (const c of cases) {
  test('echo at the terminal: ' + c.name, async () => {
    const { term, screen, discipline, settled } = page(c.shown);
    for (const key of c.ahead || []) discipline.typed(key);
    const read = discipline.read(4096);
    for (const key of c.keys) {
      discipline.typed(key);
      await settled();
      // A full row is the column one past the last, where the terminal's
      // cursor waits to wrap: both say so alike.
      assert.strictEqual(screen.column, term.buffer.active.cursorX, 'the column after ' + JSON.stringify(key));
    }
    assert.strictEqual(Buffer.from(await read).toString('latin1'), c.line + '\r\n');
    assert.deepStrictEqual(rows(term), c.rows);
  });
}

// The screen's column against the terminal's cursor for the controls that
// move it, at and around a full row.
const moves = [
  { name: 'backspace at a full row', bytes: a(80) + '\b' },
  { name: 'two backspaces at a full row', bytes: a(80) + '\b\b' },
  { name: 'a blank after a backspace at a full row', bytes: a(80) + '\b ' },
  { name: 'a tab to the full row, then a backspace', bytes: a(75) + '\t\b' },
  { name: 'a glyph past a full row', bytes: a(80) + 'b' },
  { name: 'backspace at the start of a row', bytes: a(3) + '\r\b' },
];
for (const c of moves) {
  test('screen column and terminal cursor: ' + c.name, async () => {
    const term = new Terminal({ cols: COLUMNS, rows: 10, allowProposedApi: true });
    const screen = new ConsoleScreen(COLUMNS);
    await written(term, screen.text(Buffer.from(c.bytes, 'latin1')));
    assert.strictEqual(screen.column, term.buffer.active.cursorX);
  });
}
