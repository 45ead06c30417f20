// Makes one self-contained page from its template, so that the page needs
// nothing but itself (no fetch, no other file):
//   "@INLINE name@"          a line replaced by the text of the file given
//                            for that name
//   "@INLINE_SCRIPTS group@" a line replaced by one element <script
//                            type="text/plain" id="ID"> for each file given
//                            as group/ID, in the order given (a script the
//                            page reads as text, to run it elsewhere)
//   "@INLINE_BINARIES group@" a line replaced by one element <script
//                            type="application/octet-stream" id="ID"> for
//                            each file given as group/ID, its bytes in
//                            base64 (a module's binary, which the page
//                            decodes and compiles)
//   "@INLINE_LIST name@"     a line replaced by an element for each script
//                            of the list given for that name (page_scripts.txt:
//                            a file of the list's folder a line, in the
//                            order they run, and "text ID" after one the
//                            page reads as text, by the id of its element)
//   "@HASHES script@"        inside a line (the page's Content-Security-Policy):
//                            the sha256 hash of each script element the page
//                            runs, over its text as the browser reads it
//   node inline.js TEMPLATE OUTPUT name=path... group/ID=path...
// A script's text must not close its element early: "</script" and "<!--"
// are written with a backslash ("<\/script", "<\!--"), which a string, a
// template or a regular expression reads as the same characters (the
// scripts inlined have them nowhere else); in a JSON element every "<"
// is written "\u003c", which JSON reads, inside a string, as the same. A
// reference to a source map is dropped: the map is not in the page.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

function fail(message, status = 1) {
  console.error(`inline.js: ${message}`);
  process.exit(status);
}

const [template, output, ...pairs] = process.argv.slice(2);
if (!template || !output) {
  console.error('usage: node inline.js TEMPLATE OUTPUT name=path...');
  process.exit(2);
}
const files = new Map();
for (const pair of pairs) {
  const at = pair.indexOf('=');
  if (at <= 0) fail(`"${pair}" is not name=path`, 2);
  files.set(pair.slice(0, at), pair.slice(at + 1));
}

function pathOf(name) {
  if (!files.has(name)) fail(`no file given for ${name}`);
  used.add(name);
  return files.get(name);
}

// The scripts of a list file, [{file, text: id or null}], in its order.
function scriptsOf(listPath) {
  const scripts = [];
  const lines = fs.readFileSync(listPath, 'utf8').split('\n');
  lines.forEach((line, index) => {
    const words = line.trim().split(/\s+/);
    if (words[0] === '' || words[0].startsWith('#')) return;
    if (words.length === 1) scripts.push({ file: words[0], text: null });
    else if (words.length === 3 && words[1] === 'text') scripts.push({ file: words[0], text: words[2] });
    else fail(`${listPath}:${index + 1}: "${line}" is neither FILE nor FILE text ID`);
  });
  if (scripts.length === 0) fail(`${listPath} names no script`);
  return scripts;
}

const used = new Set();

function textOf(file, element) {
  let text = fs.readFileSync(file, 'utf8');
  text = text.replace(/^\/\/# sourceMappingURL=.*$/gm, '').replace(/^\/\*# sourceMappingURL=.*\*\/$/gm, '');
  if (element === 'json') {
    text = text.replace(/</g, '\\u003c');
  } else if (element === 'script') {
    text = text.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
  } else {
    text = text.replace(/<\/(style)/gi, '<\\/$1');
  }
  return text.replace(/\n+$/, '');
}

function scriptElement(attributes, text) {
  return `<script${attributes}>\n${text}\n</script>`;
}

let element = null;
const lines = fs.readFileSync(template, 'utf8').split('\n').map((line) => {
  const open = /<(script|style)\b([^>]*)>$/.exec(line);
  if (open) element = open[1] === 'script' && /\btype="application\/json"/.test(open[2]) ? 'json' : open[1];
  const binaries = /^@INLINE_BINARIES (\S+)@$/.exec(line);
  if (binaries) {
    const members = [...files.keys()].filter((name) => name.startsWith(binaries[1] + '/'));
    for (const name of members) used.add(name);
    return members
      .map((name) =>
        scriptElement(` type="application/octet-stream" id="${name.slice(binaries[1].length + 1)}"`,
                      fs.readFileSync(files.get(name)).toString('base64')))
      .join('\n');
  }
  const group = /^@INLINE_SCRIPTS (\S+)@$/.exec(line);
  if (group) {
    const members = [...files.keys()].filter((name) => name.startsWith(group[1] + '/'));
    if (members.length === 0) fail(`no file given for ${group[1]}`);
    return members
      .map((name) => scriptElement(` type="text/plain" id="${name.slice(group[1].length + 1)}"`,
                                   textOf(pathOf(name), 'script')))
      .join('\n');
  }
  const list = /^@INLINE_LIST (\S+)@$/.exec(line);
  if (list) {
    const listPath = pathOf(list[1]);
    return scriptsOf(listPath)
      .map(({ file, text }) => scriptElement(text === null ? '' : ` type="text/plain" id="${text}"`,
                                             textOf(path.join(path.dirname(listPath), file), 'script')))
      .join('\n');
  }
  const placeholder = /^@INLINE (\S+)@$/.exec(line);
  if (!placeholder) return line;
  return textOf(pathOf(placeholder[1]), element);
});
for (const name of files.keys()) {
  if (!used.has(name)) fail(`${name} has no place in ${template}`);
}

// The hashes of the scripts the page runs: a script element without a
// type, or with a type of JavaScript. The browser hashes the element's
// text as UTF-8 once its parser has made every CR LF and CR a LF.
const RUN_TYPES = ['', 'text/javascript', 'application/javascript', 'module'];
let page = lines.join('\n');
const hashes = [];
for (const [, attributes, text] of page.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)) {
  const type = /\btype="([^"]*)"/.exec(attributes);
  if (!RUN_TYPES.includes(type ? type[1].toLowerCase() : '')) continue;
  const digest = crypto.createHash('sha256').update(text.replace(/\r\n?/g, '\n'), 'utf8').digest('base64');
  hashes.push(`'sha256-${digest}'`);
}
if (!page.includes('@HASHES script@')) fail(`${template} has no place for the hashes of its scripts (@HASHES script@)`);
page = page.split('@HASHES script@').join(hashes.join(' '));
fs.writeFileSync(output, page);
