// The lint of the page's scripts, the page's build script and the page's
// tests under node (node_page_lint, tests/web/CMakeLists.txt): eslint's
// recommended rules, and those that catch a real fault in these files: a
// name that is defined nowhere (each kind of script with the globals its
// host has), a name defined and never used, == where === is meant, a name
// that hides another. Run from the top of the tree.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

const fs = require('fs');
const path = require('path');

const top = path.join(__dirname, '..', '..', '..');
// The page's scripts in the order they run (web/page_scripts.txt), and
// what each defines at the top of the page's one global scope (a class,
// function, var, const or let at the start of a line), which the scripts
// after it use: each script is linted with the names of those before it
// alone, so that one used before it is defined is a name defined nowhere.
const pageScripts = fs.readFileSync(path.join(top, 'web', 'page_scripts.txt'), 'utf8').split('\n')
  .map((line) => line.replace(/#.*/, '').trim().split(/\s+/)[0]).filter((name) => name);
function definedBy(script) {
  const text = fs.readFileSync(path.join(top, 'web', script), 'utf8');
  return [...text.matchAll(/^(?:async\s+)?(?:class|function\*?|var|const|let)\s+([A-Za-z_$][\w$]*)/gm)]
    .map((match) => match[1]);
}
const definedBefore = {};
const names = {};
for (const script of pageScripts) {
  definedBefore[script] = { ...names };
  for (const name of definedBy(script)) names[name] = 'readonly';
}
// Each page script also loads under node, where it exports its room.
const LOADS_UNDER_NODE = { module: 'readonly' };

const rules = {
  'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }],
  eqeqeq: ['error', 'always'],
  'no-shadow': ['error', { builtinGlobals: false }],
  'no-implicit-globals': 'off',
  'no-var': 'off',
};

const pageRules = { ...rules, 'no-unused-vars': ['error', { ...rules['no-unused-vars'][1], vars: 'local' }] };

module.exports = [
  js.configs.recommended,
  // The page's scripts, each an element of the page: what one defines at
  // its top is the next ones', not unused.
  ...pageScripts.map((script) => ({
    files: [`web/${script}`],
    languageOptions: {
      sourceType: 'script',
      ecmaVersion: 2022,
      globals: { ...globals.browser, ...definedBefore[script], ...LOADS_UNDER_NODE },
    },
    rules: pageRules,
  })),
  {
    // The worker's side of a run, in a worker made of the page's text.
    files: ['web/run_worker.js'],
    languageOptions: { globals: { ...globals.worker } },
  },
  {
    // What runs under node: the script that makes the page, the tests,
    // this file.
    files: ['web/inline.js', 'tests/web/**/*.js', 'tests/web/lint/*.cjs'],
    languageOptions: { sourceType: 'commonjs', ecmaVersion: 2022, globals: { ...globals.node } },
    rules,
  },
];
