// The host side of platform_web.cpp for a program run by node from the
// command line (`node varnelo_2.js`): Module.textio on the process's
// own descriptors 0, 1 and 2, as platform_posix.cpp uses them, and the
// process's environment as the program's (the statement driver reads its
// script from it). Put in front of the module by emcc --pre-js, after
// web/textio_host.js, which it makes Module.textio with.
Module["textio"] = (function () {
  var WRITE = TextioHost.WRITE;
  var fs = require("fs");
  var sleeper = new Int32Array(new SharedArrayBuffer(4));
  var tty = require("tty");

  // A stream that would block is waited for, as a blocking one is.
  function pause() {
    Atomics.wait(sleeper, 0, 0, 5);
  }

  // Makes `call`, one read or write of a descriptor, again for as long as
  // it would block (after a pause) or is interrupted; any other error is
  // thrown on to the caller.
  function retried(call) {
    for (;;) {
      try {
        return call();
      } catch (e) {
        if (e.code === "EAGAIN" || e.code === "EWOULDBLOCK") pause();
        else if (e.code !== "EINTR") throw e;
      }
    }
  }

  function fstatOf(fd) {
    try {
      return fs.fstatSync(fd);
    } catch (e) {
      return null;
    }
  }

  // node opens /dev/null, read and write, in place of a standard stream
  // that was not open when it started, so that none of its own files lands
  // there: such a stream is missing, as platform_posix.cpp tells a closed
  // one. A stream the caller redirected from or to /dev/null is opened for
  // reading or for writing only.
  function missing(fd) {
    var st = fstatOf(fd);
    if (st === null) return true;
    if (!st.isCharacterDevice() || st.rdev !== fs.statSync("/dev/null").rdev) return false;
    try {
      var info = fs.readFileSync("/proc/self/fdinfo/" + fd, "latin1");
      var flags = /flags:\s*([0-7]+)/.exec(info);
      return flags !== null && (parseInt(flags[1], 8) & 3) === 2;
    } catch (e) {
      return false;
    }
  }

  var streamMissing = [missing(0), missing(1), missing(2)];
  var inputIsTerminal = !streamMissing[0] && tty.isatty(0);

  // Whether a read (`failure`: its error's code, or null; `count`: the
  // bytes it took) met a terminal whose other side has closed or hung up.
  // A read under way then fails with EIO; one made after it finds the end
  // of input, as after Ctrl+D, but at a terminal that can no longer be
  // asked its mode. node has no poll, which tells platform_posix.cpp.
  function terminalHasGoneAway(failure, count) {
    if (!inputIsTerminal) return false;
    return failure === "EIO" || (failure === null && count === 0 && !tty.isatty(0));
  }

  return TextioHost.textio({
    isCharacterDevice: function (stream) {
      if (streamMissing[stream]) return true;
      var st = fstatOf(stream);
      return st === null || st.isCharacterDevice();
    },

    readInput: function (room) {
      if (streamMissing[0]) return TextioHost.READ_FAILED;
      var buffer = new Uint8Array(room);
      var count = 0;
      var failure = null;
      try {
        count = retried(function () {
          return fs.readSync(0, buffer, 0, room, null);
        });
      } catch (e) {
        failure = e.code;
      }
      // The console has gone away: the run ends at once as the hang-up
      // ends it, with no report, as platform_posix.cpp ends it, whether or
      // not the terminal was the run's controlling one (which alone sends
      // the hang-up).
      if (terminalHasGoneAway(failure, count)) process.kill(process.pid, "SIGHUP");
      return failure === null ? buffer.subarray(0, count) : TextioHost.READ_FAILED;
    },

    write: function (stream, bytes) {
      if (streamMissing[stream]) return WRITE.FAILED;
      var done = 0;
      while (done < bytes.length) {
        var written;
        try {
          written = retried(function () {
            return fs.writeSync(stream, bytes, done, bytes.length - done);
          });
        } catch (e) {
          return TextioHost.writeCodeOfError(e.code);
        }
        if (written === 0) return WRITE.FAILED;
        done += written;
      }
      return WRITE.DONE;
    },

    // node has no tcflush of its own: a small Perl, on the same terminal.
    discardTypedInput: function () {
      if (!inputIsTerminal) return;
      try {
        require("child_process").spawnSync("perl", ["-MPOSIX", "-e", "POSIX::tcflush(0, POSIX::TCIFLUSH())"], {
          stdio: ["inherit", "ignore", "ignore"],
        });
      } catch (e) {}
    },
  });
})();

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  if (typeof ENV === "object") Object.assign(ENV, process.env);
});
