// What every host of the programs' WebAssembly modules shares: the shape of
// Module.textio, the codes a write answers with and the one shape of a
// read's answer. This file is the contract: platform_web.cpp's calls of
// Module.textio are the members textio() makes, and its writeFailureOfHost
// is the twin of WRITE and WRITE_FAILURE below (tests/web/host_contract_test.js
// holds both to it). The page's runs, the program for node
// (platform_web_node.js, put in front of it) and the modules' test under
// node all make their Module.textio here.
'use strict';

var TextioHost = (function () {
  // What write(stream, bytes) answers: the order of textio's WriteFailure
  // (platform/platform.h), which each stands for as WRITE_FAILURE names;
  // writeFailureOfHost in platform_web.cpp is its twin.
  var WRITE = Object.freeze({ DONE: 0, NO_ROOM: 1, REFUSED: 2, FAILED: 3 });
  var WRITE_FAILURE = Object.freeze({ DONE: 'NONE', NO_ROOM: 'DISK_FULL', REFUSED: 'ACCESS_DENIED', FAILED: 'OTHER' });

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

  // Module.textio from a host's four calls (stream: 0 input, 1 output, 2
  // error output); `isCharacterDevice` may be a boolean for all three
  // streams.
  //   isCharacterDevice(stream)  true for a console or terminal, or a
  //                      stream that is missing; asked once, at start
  //   readInput(room)    one read of standard input, answered as above, or
  //                      a Promise of that, which the program waits for
  //                      (emscripten's Asyncify)
  //   write(stream, bytes)  writes every byte (a view into the module's
  //                      memory: copy what is kept); a code of WRITE
  //   discardTypedInput()  throws away what was typed and not yet read, at
  //                      a terminal; none by default
  function textio(host) {
    var device = host.isCharacterDevice;
    return {
      isCharacterDevice: typeof device === 'function' ? device : function () { return !!device; },
      readInput: host.readInput,
      write: host.write,
      discardTypedInput: host.discardTypedInput || function () {},
    };
  }

  return { WRITE: WRITE, WRITE_FAILURE: WRITE_FAILURE, READ_FAILED: READ_FAILED, END_OF_INPUT: END_OF_INPUT, writeCodeOfError: writeCodeOfError, textio: textio };
})();

if (typeof module === 'object' && module && typeof Module === 'undefined') module.exports = TextioHost;
