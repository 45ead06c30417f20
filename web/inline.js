// Makes one self-contained page: each line "@INLINE name@" of the template
// is replaced by the text of the file given for that name, and each line
// "@INLINE_SCRIPTS group@" by one element <script type="text/plain"
// id="ID"> for each file given as group/ID, in the order given (a script
// the page reads as text, to run it elsewhere), and each line
// "@INLINE_BINARIES group@" by one element <script
// type="application/octet-stream" id="ID"> for each file given as
// group/ID, holding its bytes in base64 (a module's binary, which the page
// decodes and compiles), so that the page needs
// nothing but itself (no fetch, no other file).
//   node inline.js TEMPLATE OUTPUT name=path... group/ID=path...
// A script's text must not close its element early: "</script" and "<!--"
// are written with a backslash ("<\/script", "<\!--"), which a string, a
// template or a regular expression reads as the same characters (the
// scripts inlined have them nowhere else). A reference to a source map is
// dropped: the map is not in the page.
'use strict';
const fs = require('fs');

const [template, output, ...pairs] = process.argv.slice(2);
if (!template || !output) {
  console.error('usage: node inline.js TEMPLATE OUTPUT name=path...');
  process.exit(2);
}
const files = new Map();
for (const pair of pairs) {
  const at = pair.indexOf('=');
  if (at <= 0) {
    console.error(`inline.js: "${pair}" is not name=path`);
    process.exit(2);
  }
  files.set(pair.slice(0, at), pair.slice(at + 1));
}

const used = new Set();
let element = null;

function textOf(name, element) {
  used.add(name);
  let text = fs.readFileSync(files.get(name), 'utf8');
  text = text.replace(/^\/\/# sourceMappingURL=.*$/gm, '').replace(/^\/\*# sourceMappingURL=.*\*\/$/gm, '');
  if (element === 'script') {
    text = text.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
  } else {
    text = text.replace(/<\/(style)/gi, '<\\/$1');
  }
  return text.replace(/\n+$/, '');
}

const lines = fs.readFileSync(template, 'utf8').split('\n').map((line) => {
  const open = /<(script|style)\b[^>]*>$/.exec(line);
  if (open) element = open[1];
  const binaries = /^@INLINE_BINARIES (\S+)@$/.exec(line);
  if (binaries) {
    const members = [...files.keys()].filter((name) => name.startsWith(binaries[1] + '/'));
    for (const name of members) used.add(name);
    return members
      .map((name) => `<script type="application/octet-stream" id="${name.slice(binaries[1].length + 1)}">\n` +
                     `${fs.readFileSync(files.get(name)).toString('base64')}\n</script>`)
      .join('\n');
  }
  const group = /^@INLINE_SCRIPTS (\S+)@$/.exec(line);
  if (group) {
    const members = [...files.keys()].filter((name) => name.startsWith(group[1] + '/'));
    if (members.length === 0) {
      console.error(`inline.js: no file given for ${group[1]}`);
      process.exit(1);
    }
    return members
      .map((name) => `<script type="text/plain" id="${name.slice(group[1].length + 1)}">\n${textOf(name, 'script')}\n</script>`)
      .join('\n');
  }
  const placeholder = /^@INLINE (\S+)@$/.exec(line);
  if (!placeholder) return line;
  const name = placeholder[1];
  if (!files.has(name)) {
    console.error(`inline.js: no file given for ${name}`);
    process.exit(1);
  }
  return textOf(name, element);
});
for (const name of files.keys()) {
  if (!used.has(name)) {
    console.error(`inline.js: ${name} has no place in ${template}`);
    process.exit(1);
  }
}
fs.writeFileSync(output, lines.join('\n'));
