// What every host of the programs' WebAssembly modules shares: the shape of
// Module.textio (see textio/platform/platform_web.cpp), the codes a write
// answers with and the one shape of a read's answer. The page's runs, the
// program for node (platform_web_node.js, put in front of it) and the
// modules' test under node all make their Module.textio here.
'use strict';

var TextioHost = (function () {
  // What write(stream, bytes) answers: the order of textio's WriteFailure.
  var WRITE = Object.freeze({ DONE: 0, NO_ROOM: 1, REFUSED: 2, FAILED: 3 });

  // A write's code for a POSIX error's name (node's e.code).
  function writeCodeOfError(code) {
    switch (code) {
      case 'ENOSPC':
      case 'EFBIG':
      case 'EDQUOT':
        return WRITE.NO_ROOM;
      case 'EACCES':
      case 'EPERM':
      case 'EROFS':
      case 'EBADF':
        return WRITE.REFUSED;
      default:
        return WRITE.FAILED;
    }
  }

  // A read's answer is a Uint8Array of 1 to `room` bytes, an empty one at
  // the end of input, or READ_FAILED; a host that must wait gives a
  // Promise of one of those.
  var READ_FAILED = null;
  var END_OF_INPUT = new Uint8Array(0);

  // Module.textio from a host's four calls; `isCharacterDevice` may be a
  // boolean for all three streams.
  function textio(host) {
    var device = host.isCharacterDevice;
    return {
      isCharacterDevice: typeof device === 'function' ? device : function () { return !!device; },
      readInput: host.readInput,
      write: host.write,
      discardTypedInput: host.discardTypedInput || function () {},
    };
  }

  return { WRITE: WRITE, READ_FAILED: READ_FAILED, END_OF_INPUT: END_OF_INPUT, writeCodeOfError: writeCodeOfError, textio: textio };
})();

if (typeof module === 'object' && module && typeof Module === 'undefined') module.exports = TextioHost;
