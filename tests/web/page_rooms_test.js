// The page's rooms under node, without a browser: the line discipline
// (web/line_discipline.js) fed keys as the terminal gives them, with the
// echo taken through the console's screen (web/console_screen.js) as the
// page shows it; the screen's translation of bytes; and the host's codes
// (the folder's tests are folder_test.js; the host's contract, host_contract_test.js).
//   node page_rooms_test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');

const web = path.join(__dirname, '..', '..', 'web');
const { LineDiscipline } = require(path.join(web, 'line_discipline.js'));
const { ConsoleScreen, CP437_GLYPHS } = require(path.join(web, 'console_screen.js'));
const TextioHost = require(path.join(web, 'textio_host.js'));

const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');

// A discipline whose echo goes through a screen that starts at `column`
// (where the prompt left it); the echo as one string of bytes.
function discipline(column = 0) {
  const screen = new ConsoleScreen(80);
  screen.column = column;
  const seen = { echo: [], interrupts: 0 };
  const d = new LineDiscipline({
    echo: (bytes) => {
      screen.text(bytes);
      seen.echo.push(...bytes);
    },
    column: () => screen.column,
    interrupt: () => seen.interrupts++,
  });
  return { d, seen, screen };
}

const BS = '\x7f';
const ESC = '\x1b';
const back = (n) => '\b'.repeat(n) + ' '.repeat(n) + '\b'.repeat(n);

// keys: what the terminal gives, one string a key (or a paste), while
// the program waits; lines: what its reads get; echo: what is shown.
const cases = [
  { name: 'a line', keys: ['2', '7', '\r'], lines: ['27\r\n'], echo: '27\r\n' },
  { name: 'Enter as LF', keys: ['5\n'], lines: ['5\r\n'], echo: '5\r\n' },
  { name: 'a correction', keys: ['9', BS, '8', 'x', '\b', '1', '\r'], lines: ['81\r\n'], echo: '9' + back(1) + '8x' + back(1) + '1\r\n' },
  { name: 'backspace on an empty line', keys: [BS, '1', '\r'], lines: ['1\r\n'], echo: '1\r\n' },
  { name: 'a tab at the start, erased', keys: ['\t', '2', '7', BS, BS, BS, '2', '7', '\r'], lines: ['27\r\n'],
    echo: '\t27' + back(1) + back(1) + back(8) + '27\r\n' },
  { name: 'a tab after a prompt, erased to where it began', column: 13, keys: ['\t', BS, '3', '\r'], lines: ['3\r\n'],
    echo: '\t' + back(3) + '3\r\n' },
  { name: 'a tab inside the line, kept', column: 2, keys: ['1', '\t', '2', '\r'], lines: ['1\t2\r\n'], echo: '1\t2\r\n' },
  { name: 'Ctrl+Z and backspace over it', keys: ['5', '\x1a', BS, '\r'], lines: ['5\r\n'], echo: '5^Z' + back(2) + '\r\n' },
  { name: 'a line ending in Ctrl+Z', keys: ['\x1a', '\r'], lines: ['\x1a\r\n'], echo: '^Z\r\n' },
  { name: 'Ctrl+D at the start of a line', keys: ['\x04'], lines: [''], echo: '' },
  { name: 'Ctrl+D inside a line', keys: ['2', '\x04', '7', '\r'], lines: ['2\x047\r\n'], echo: '2\x047\r\n' },
  { name: 'Esc clears the line', keys: ['9', '\t', '9', ESC, '2', '7', '\r'], lines: ['27\r\n'],
    echo: '9\t9' + back(1) + back(7) + back(1) + '27\r\n' },
  { name: 'Esc on an empty line', keys: [ESC, '1', '\r'], lines: ['1\r\n'], echo: '1\r\n' },
  { name: 'cursor and function keys dropped', keys: ['2', '\x1b[D', '\x1b[A', '\x1bOP', '\x1b[3~', '7', '\r'],
    lines: ['27\r\n'], echo: '27\r\n' },
  { name: 'other controls dropped', keys: ['2', '\x01', '\x07', '7', '\r'], lines: ['27\r\n'], echo: '27\r\n' },
  { name: 'a paste of two lines', keys: ['1 2 3\r3 2 1\r'], lines: ['1 2 3\r\n', '3 2 1\r\n'], echo: '1 2 3\r\n3 2 1\r\n',
    readEach: true },
  { name: 'Alt+x (ESC and x as one key) dropped whole', keys: ['9', '\x1bx', '\x1b1', '7', '\r'], lines: ['97\r\n'],
    echo: '97\r\n' },
  { name: 'an ESC inside a paste clears the line typed so far', keys: ['12\x1b34\r'], lines: ['34\r\n'],
    echo: '12' + back(1) + back(1) + '34\r\n' },
  { name: 'C1 controls pasted, in UTF-8', keys: ['\u009b2J\r'], lines: ['\xc2\x9b2J\r\n'], echo: '\xc2\x9b2J\r\n' },
];

// Reads as a program does, one at a time while it waits.
async function readAll(d, count) {
  const got = [];
  for (let i = 0; i < count; i++) got.push(latin1(await d.read(4096)));
  return got;
}

for (const c of cases) {
  test('line discipline: ' + c.name, async () => {
    const { d, seen } = discipline(c.column || 0);
    const reading = readAll(d, c.lines.length);
    for (const key of c.keys) d.typed(key);
    assert.deepStrictEqual(await reading, c.lines);
    assert.strictEqual(latin1(seen.echo), c.echo);
  });
}

test('line discipline: typed ahead, each line echoed where it is read', async () => {
  const { d, seen } = discipline();
  d.typed('12\r3');
  assert.strictEqual(latin1(seen.echo), '');
  assert.strictEqual(d.typedAhead, 1);
  assert.strictEqual(latin1(d.read(100)), '12\r\n');
  assert.strictEqual(latin1(seen.echo), '12\r\n');
  const next = d.read(100);  // the line so far appears, typing goes on after it
  assert.strictEqual(latin1(seen.echo), '12\r\n3');
  d.typed(BS + '4\r');
  assert.strictEqual(latin1(await next), '4\r\n');
  assert.strictEqual(latin1(seen.echo), '12\r\n3' + back(1) + '4\r\n');
});

test('line discipline: a line longer than a read is taken in parts', async () => {
  const { d } = discipline();
  d.typed('12345\r');
  assert.deepStrictEqual([d.read(2), d.read(2), d.read(9)].map(latin1), ['12', '34', '5\r\n']);
});

// A line of exactly the read's room, CR LF included, is taken whole: the
// next read waits for the next line instead of finding an empty one (the
// end of input), whether the line was typed ahead or while it waited.
test('line discipline: a line that exactly fills a read is taken whole', async () => {
  const { d } = discipline();
  d.typed('27\r');
  assert.strictEqual(latin1(d.read(4)), '27\r\n');
  const waiting = d.read(4);
  assert.ok(waiting instanceof Promise && d.waiting);
  d.typed('55\r');
  assert.strictEqual(latin1(await waiting), '55\r\n');
  const next = d.read(4);
  assert.ok(next instanceof Promise && d.waiting);
  d.typed('\x04');
  assert.strictEqual(latin1(await next), '');
});

// A key typed and erased before the program asks was never shown: its
// backspace erases nothing of the screen.
test('line discipline: a backspace over a key typed ahead erases nothing shown', async () => {
  const { d, seen, screen } = discipline(5);
  d.typed('5');
  d.typed(BS);
  assert.strictEqual(latin1(seen.echo), '');
  assert.strictEqual(screen.column, 5);
  const line = d.read(100);
  d.typed('7\r');
  assert.strictEqual(latin1(await line), '7\r\n');
  assert.strictEqual(latin1(seen.echo), '7\r\n');
});

test('line discipline: Ctrl+C, discard and dispose', async () => {
  const { d, seen } = discipline();
  d.typed('1\r2\r');
  d.discard();
  assert.strictEqual(d.typedAhead, 0);
  d.typed('x\x03y');
  assert.strictEqual(seen.interrupts, 1);
  d.dispose();
  d.typed('\x03z\r');
  assert.strictEqual(seen.interrupts, 1);
  assert.strictEqual(d.waiting, false);
});

// The screen: controls act as at a Windows console; every other byte is
// its code page 437 glyph, so that nothing reaches the terminal as a
// control of its own.
const screens = [
  { name: 'text, CR and LF', bytes: 'ab\rc\nd', text: 'ab\rc\r\nd' },
  { name: 'a tab to the next multiple of eight', bytes: 'abc\tx', text: 'abc     x' },
  { name: 'backspace and bell', bytes: 'ab\b\x07', text: 'ab\b\x07' },
  { name: 'the line control 1: its form feed overwritten by a blank', bytes: '\r\n\x0c\r \r', text: '\r\r\n\u2640\r \r' },
  { name: 'ESC and the other C0 controls', bytes: '\x1b[2J\x0b\x00\x01\x1f', text: '\u2190[2J\u2642 \u263a\u25bc' },
  { name: 'DEL and C1 bytes', bytes: '\x7f\x9b\x90\x9d\x80\xff', text: '\u2302\u00a2\u00c9\u00a5\u00c7\u00a0' },
];
for (const c of screens) {
  test('console screen: ' + c.name, () => {
    assert.strictEqual(new ConsoleScreen(80).text(Buffer.from(c.bytes, 'latin1')), c.text);
  });
}

test('console screen: no byte is a control of the terminal', () => {
  const all = new Uint8Array(256).map((_, i) => i);
  for (const ch of new ConsoleScreen(80).text(all)) {
    const code = ch.codePointAt(0);
    assert.ok([7, 8, 10, 13].includes(code) || code >= 0x20, 'U+' + code.toString(16));
    assert.ok(!(code >= 0x7f && code <= 0x9f), 'U+' + code.toString(16));
  }
  assert.strictEqual(new Set(CP437_GLYPHS.slice(1)).size, 255);
});

test('console screen: the column, through a wrap and a tab', () => {
  const screen = new ConsoleScreen(80);
  screen.text(Buffer.alloc(80, 0x41));
  assert.strictEqual(screen.column, 80);
  screen.text([0x41]);
  assert.strictEqual(screen.column, 1);
  screen.text([9]);
  assert.strictEqual(screen.column, 8);
  screen.text([8, 13]);
  assert.strictEqual(screen.column, 0);
  // A backspace at a full row moves from the last column, as the
  // terminal's cursor, waiting there to wrap, does (terminal_echo_test.js).
  screen.text(Buffer.alloc(80, 0x41));
  screen.text([8]);
  assert.strictEqual(screen.column, 78);
});

test('the host: write codes in WriteFailure\'s order, one shape of a read', () => {
  assert.deepStrictEqual(TextioHost.WRITE, { DONE: 0, NO_ROOM: 1, REFUSED: 2, FAILED: 3 });
  assert.deepStrictEqual(['ENOSPC', 'EROFS', 'EIO'].map(TextioHost.writeCodeOfError), [1, 2, 3]);
  assert.strictEqual(TextioHost.READ_FAILED, null);
  assert.strictEqual(TextioHost.END_OF_INPUT.length, 0);
});
