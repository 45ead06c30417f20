// Module.textio's contract, written once in web/textio_host.js, against
// the WebAssembly platform that calls it (textio/platform/platform_web.cpp)
// and the WriteFailure it reports with (textio/platform/platform.h): the
// members the platform calls are exactly those textio() makes, and each
// write code means in C++ the failure TextioHost.WRITE_FAILURE names.
//   node host_contract_test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');

const top = path.join(__dirname, '..', '..');
const TextioHost = require(path.join(top, 'web', 'textio_host.js'));
const platformWeb = fs.readFileSync(path.join(top, 'textio', 'platform', 'platform_web.cpp'), 'utf8');
const platformHeader = fs.readFileSync(path.join(top, 'textio', 'platform', 'platform.h'), 'utf8');

// The body of the C++ function whose signature starts with `signature`.
function bodyOf(source, signature) {
  const at = source.indexOf(signature);
  assert.ok(at >= 0, 'no ' + signature);
  const open = source.indexOf('{', at);
  let depth = 0;
  for (let i = open; i < source.length; i++) {
    if (source[i] === '{') depth++;
    if (source[i] === '}' && --depth === 0) return source.slice(open + 1, i);
  }
  assert.fail('no end of ' + signature);
}

test('the members the platform calls are the ones every host makes', () => {
  const called = new Set([...platformWeb.matchAll(/Module\["textio"\]\["(\w+)"\]/g)].map((m) => m[1]));
  const made = TextioHost.textio({ isCharacterDevice: true, readInput() {}, write() {} });
  assert.deepStrictEqual([...called].sort(), Object.keys(made).sort());
  for (const name of Object.keys(made)) assert.strictEqual(typeof made[name], 'function', name);
});

test('each write code is in C++ the failure the host means by it', () => {
  const body = bodyOf(platformWeb, 'WriteFailure writeFailureOfHost(int code)');
  const cases = new Map([...body.matchAll(/case (\d+): return WriteFailure::(\w+);/g)].map((m) => [Number(m[1]), m[2]]));
  const fallback = /default: return WriteFailure::(\w+);/.exec(body);
  const meaning = (code) => (cases.has(code) ? cases.get(code) : fallback && fallback[1]);
  const { WRITE, WRITE_FAILURE } = TextioHost;
  assert.deepStrictEqual(Object.keys(WRITE_FAILURE), Object.keys(WRITE));
  for (const name of Object.keys(WRITE)) assert.strictEqual(meaning(WRITE[name]), WRITE_FAILURE[name], name);
  const codes = new Set(Object.values(WRITE));
  for (const code of cases.keys()) assert.ok(codes.has(code), 'case ' + code + ' is no code of TextioHost.WRITE');
});

test('the write codes are in the order of WriteFailure', () => {
  const listed = /enum class WriteFailure \{([^}]*)\}/.exec(platformHeader);
  assert.ok(listed, 'no WriteFailure in platform.h');
  const order = listed[1].split(',').map((name) => name.trim()).filter(Boolean);
  const { WRITE, WRITE_FAILURE } = TextioHost;
  assert.deepStrictEqual(Object.keys(WRITE).map((name) => order.indexOf(WRITE_FAILURE[name])), Object.values(WRITE));
  assert.deepStrictEqual([...new Set(Object.values(WRITE_FAILURE))].sort(), [...order].sort());
});
