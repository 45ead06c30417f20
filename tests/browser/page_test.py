#!/usr/bin/env python3
"""The page in a real headless Chromium, opened from file:// with the network
shut off. Each case types at the page's terminal as a user does and compares
what the run wrote to standard output and standard error, its exit status,
the stored files and the terminal's screen, byte for byte, with the native
program run at a pseudo-terminal with the same lines in the same test.

    page_test.py CASE --page build/web/varnelo.html --varnelo-1 PATH --varnelo-2 PATH --run-at-console PATH
    page_test.py --list
    page_test.py --list-rows table_varnelo_1 --suite-varnelo-1 PATH   (the rows a table case types, or why not)
"""

import argparse
import base64
import http.server
import json
import os
import subprocess
import sys
import threading

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness
from harness import CTRL_C, CTRL_D, CTRL_Z, Browser, Page, run_native, screen_of

DIVISOR_PROMPT = b"uneti celobrojnu vrednost ciji se delioci deljivi sa tri traze"


# What a user does at the terminal, each once the program waits for
# input, and the bytes the native program is given for it.
class Typed:
    """A line typed key by key, then Enter."""

    def __init__(self, text):
        self.text = text

    def do(self, page):
        page.type_line(self.text)

    def native(self):
        return [self.text.encode() + b"\r\n"]


class Edited(Typed):
    """Keys typed with corrections (or keys that do nothing there), then
    Enter: the line as it then stands."""

    def __init__(self, keys, line):
        super().__init__(keys)
        self.line = line

    def do(self, page):
        page.keys(*self.text, Keys.ENTER)

    def native(self):
        return [self.line.encode() + b"\r\n"]


class EndedByCtrlZ(Typed):
    """A line typed, then Ctrl+Z and Enter."""

    def do(self, page):
        page.keys(self.text, (Keys.CONTROL, "z"), Keys.ENTER)

    def native(self):
        return [self.text.encode() + CTRL_Z + b"\r\n"]


class CtrlD:
    """Ctrl+D at the start of a line."""

    def do(self, page):
        page.keys((Keys.CONTROL, "d"))

    def native(self):
        return [CTRL_D]


class Pasted:
    """Lines pasted at once: each is a line typed."""

    def __init__(self, *lines):
        self.lines = lines

    def do(self, page):
        page.paste("".join(line + "\n" for line in self.lines))

    def native(self):
        return [line.encode() + b"\r\n" for line in self.lines]


# name: (program, what the user does). The native program is given the
# same lines; everything of the two runs must be the same.
DIALOGUES = {
    "divisors_27": ("varnelo_2", [Typed("27")]),
    "divisors_largest": ("varnelo_2", [Typed("2095133040")]),
    "divisors_edited_line": ("varnelo_2", [Edited(["9", Keys.BACKSPACE, "8x", Keys.BACKSPACE, "1"], "81")]),
    # Backspace over a tab erases back to the column where the tab began.
    "divisors_backspace_over_a_tab": ("varnelo_2", [Edited([Keys.TAB, "27", Keys.BACKSPACE, Keys.BACKSPACE,
                                                            Keys.BACKSPACE, "27"], "27")]),
    "divisors_tab_kept": ("varnelo_2", [Edited(["2", Keys.TAB, "7", Keys.BACKSPACE, "5"], "2\t5")]),
    # Esc clears the line being typed; cursor keys do nothing.
    "divisors_esc_clears_the_line": ("varnelo_2", [Edited(["99", Keys.TAB, "9", Keys.ESCAPE, "27"], "27")]),
    "divisors_arrows_dropped": ("varnelo_2", [Edited(["2", Keys.LEFT, Keys.UP, Keys.HOME, "7"], "27")]),
    # C1 controls pasted reach no terminal: a CSI does not clear the
    # screen, a DCS or an OSC hides nothing after it; each is glyphs.
    "divisors_c1_controls_pasted": ("varnelo_2", [Pasted("\u009b2J\u0090x\u009d")]),
    "divisors_bad_integer": ("varnelo_2", [Typed("abc")]),
    "divisors_long_line": ("varnelo_2", [Pasted(" " * 140 + "27")]),
    "sums_first_greater": ("varnelo_1", [Typed("1.5 2 3"), Typed("3 2 1")]),
    "sums_equal_pasted": ("varnelo_1", [Pasted("1 2 3", "3 2 1")]),
    "sums_second_greater_on_lines": ("varnelo_1", [Typed("-1"), Typed("0,0.25"), Typed("7 8 9")]),
    "sums_overflow": ("varnelo_1", [Typed("3e38 3e38 3e38"), Typed("3 2 1")]),
    "end_of_input_ctrl_z": ("varnelo_2", [EndedByCtrlZ("")]),
    "end_of_input_ctrl_z_after_text": ("varnelo_2", [EndedByCtrlZ("27")]),
    "end_of_input_ctrl_d": ("varnelo_2", [CtrlD()]),
    "end_of_input_ctrl_d_second_group": ("varnelo_1", [Typed("1 2 3"), CtrlD()]),
    # Backspace over a Ctrl+Z erases its two columns, ^Z, and the key.
    "divisors_backspace_over_ctrl_z": ("varnelo_2", [Edited(["5", (Keys.CONTROL, "z"), Keys.BACKSPACE], "5")]),
}


# The rows of the programs' end-to-end tables (tests/e2e/varnelo_1_test.cpp,
# varnelo_2_test.cpp) as their suites list them (`--list-rows`,
# tests/support/rows.h): each row's run as its test sets it up. At the page
# a row starts from a folder holding just the files it gives, and its lines
# are typed one at a time, each once the program waits for it; once all are
# typed, a program that asks for more meets the end of its input, Ctrl+D at
# the start of a line, as at the end of a pipe or a file. The native
# program is given the same keys.
ROW_SUITES = {}  # program -> its suite's test program, from --suite-varnelo-1 and --suite-varnelo-2

# Why a row is not done at the page, for each kind of row that needs more
# than lines typed at the page's terminal and files in its folder.
LEFT_OUT = {
    "NUL": "a line holds a NUL, which no key types",
    "control": "a line holds a control character, which at the page's terminal is a key of its own "
               "(Ctrl+D, Ctrl+Z, Ctrl+C, backspace: the dialogues above type those)",
    "beyond ASCII": "a line holds a byte beyond ASCII, and a key types a character, not a byte",
    "unended": "the last line has no end, and the page hands a line over only at Enter",
    "input": "standard input is closed, unreadable or a terminal not the run's own: the page's is its terminal",
    "output": "standard output or error is set apart (closed, full, a pipe no one reads): at the page both "
              "go to its terminal",
    "stream": "the row's pipe is held open, fed late or in pieces: the page's standard input is its terminal",
    "disk": "the disk is full or read-only or the file size limited: the page's folder knows no such limits",
    "owner": "the run is another user's or a file is read-only: the page's files have no owner or modes",
    "folder": "the working directory is gone or holds other than files: the page's folder is a list of files",
    "environment": "the run has an environment of its own: the page's programs have none",
    "while it runs": "the test acts on the run while it goes on: the page's own cases above do that",
    "left on the terminal": "the test reads what the run left at the terminal, as a shell would: no one "
                            "reads the page's terminal after a run (discarded_typed_ahead: what the page keeps)",
}

# The kind of row each field of the run's request that a row sets makes.
SETTING_KINDS = {
    "holdInput": "stream", "inputNonBlockingLate": "stream", "inputSplitAt": "stream",
    "environment": "environment", "outputKind": "output", "errorsKind": "output",
    "unprivileged": "owner", "readOnly": "owner", "removeDirectory": "folder", "notAFile": "folder",
    "fullDiskBytes": "disk", "readOnlyDisk": "disk", "fileSizeLimit": "disk",
    "hangUpIgnored": "while it runs", "rules": "while it runs", "takeWhatIsLeft": "left on the terminal",
}


def listed_rows(program):
    """The rows of `program`'s end-to-end tables: dicts of its table, name,
    program, inputKind, input and files (bytes) and settings."""
    suite = ROW_SUITES.get(program)
    if not suite:
        raise AssertionError(f"no end-to-end suite of {program}: give --suite-{program.replace('_', '-')}")
    listed = subprocess.run([suite, "--list-rows"], capture_output=True)
    if listed.returncode != 0:
        raise AssertionError(f"{suite} --list-rows: {listed.stderr.decode(errors='replace')}")
    rows = json.loads(listed.stdout)["rows"]
    for row in rows:
        row["input"] = row["input"].encode("latin-1")
        row["files"] = {name: data.encode("latin-1") for name, data in row["files"].items()}
    rows = [row for row in rows if row["program"] == program]
    if not rows:
        raise AssertionError(f"{suite} --list-rows lists no row of {program}")
    return rows


def left_out(row):
    """Why the page cannot do this row (a LEFT_OUT reason), or None."""
    lines = row["input"].split(b"\n")
    if lines.pop() != b"":
        return LEFT_OUT["unended"]
    for line in lines:
        if b"\0" in line:
            return LEFT_OUT["NUL"]
        if any(byte < 0x20 or byte == 0x7f for byte in line):
            return LEFT_OUT["control"]
        if any(byte > 0x7f for byte in line):
            return LEFT_OUT["beyond ASCII"]
    for setting in row["settings"]:
        field = setting.split()[0]
        if field not in SETTING_KINDS:
            raise AssertionError(f"row {row['table']}/{row['name']} sets {field}, which SETTING_KINDS does not know")
        return LEFT_OUT[SETTING_KINDS[field]]
    if row["inputKind"] not in ("Terminal", "TerminalForInput", "Pipe", "File"):
        return LEFT_OUT["input"]
    return None


class RowLines:
    """A row's lines, each typed once the program waits for it, then Ctrl+D
    at the start of a line if it asks for more; a line it no longer asks
    for is not typed. The native program is given the keys typed."""

    def __init__(self, lines):
        self.lines = lines
        self.typed = []

    def do(self, page):
        self.typed = []
        for line in self.lines + [None]:
            page.wait_for(lambda: page.state()["waitingForInput"] or not page.state()["running"],
                          "the program to wait for input or to end")
            if not page.state()["running"]:
                return
            if line is None:
                CtrlD().do(page)
                self.typed += CtrlD().native()
            else:
                Typed(line.decode()).do(page)
                self.typed += Typed(line.decode()).native()

    def native(self):
        return self.typed


def give_folder(page, files):
    """The page's folder holding just `files`: a file it should not hold,
    or not with these bytes, deleted as a user deletes it, and files to
    give put where an earlier page kept its folder (localStorage), which the
    page takes into its own storage when it is loaded again."""
    for name, data in page.files().items():
        if files.get(name) != data:
            page.delete(name)
    page.wait_for(lambda: all(files.get(name) == data for name, data in page.files().items()),
                  "the files to be deleted")
    if page.files() != files:
        page.driver.execute_script(
            "localStorage.setItem('varnelo.files', JSON.stringify(arguments[0]))",
            {name: base64.b64encode(data).decode() for name, data in files.items()})
        page.reload()
    check_equal("the files the row gives", page.files(), files, page)


def table_case(program):
    def case(page, natives):
        for row in listed_rows(program):
            where = f"row {row['table']}/{row['name']}"
            reason = left_out(row)
            if reason:
                print(f"{where}: left out, {reason}")
                continue
            give_folder(page, row["files"])
            try:
                run_dialogue(page, program, [RowLines(row["input"].split(b"\n")[:-1])], natives[program])
            except AssertionError as failure:
                raise AssertionError(f"{where}: {failure}") from None
            print(f"{where}: as the native run")
        check_equal("what the page fetched", page.network_requests(), [], page)
    return case


def list_rows(program):
    """What the table case of `program` does with each row."""
    for row in listed_rows(program):
        print(f"{row['table']}/{row['name']}: {left_out(row) or 'typed at the page'}")


def check_equal(what, page_value, native_value, page):
    if page_value != native_value:
        raise AssertionError(f"{what} differs\n  page:   {page_value!r}\n  native: {native_value!r}\n{page.seen()}")


def seen(screen):
    """The screen's lines as a user sees them: a blank at the end of a line
    is not seen (a backspace at the end of the line being typed leaves one)."""
    return [line.rstrip(" ") for line in screen]


def check_same_as_native(page, native):
    """What the page's run wrote, its status, the stored files and the
    screen, against a run_native result; returns that run's status and
    files. The terminal shows both streams and the echo of each typed line."""
    out, err, status, files, transcript = native
    state = page.state()
    check_equal("standard output", state["stdout"], out, page)
    check_equal("standard error", state["stderr"], err, page)
    check_equal("exit status", state["exitStatus"], status, page)
    check_equal("the files", page.files(), files, page)
    check_equal("the screen", seen(page.screen()), seen(screen_of(transcript)), page)
    return status, files


def run_dialogue(page, program, steps, native_program, unkept=""):
    """One run on the page and the same run natively, from the files the
    page holds; returns the native run's files. `unkept`: what the page
    says of the run's files the storage did not take."""
    before = page.files()
    page.start(program)
    page.wait_for_input()
    check_equal("the page's word while the program waits", page.status_line(), f"{program} is waiting for input.", page)
    check_equal("the programs offered during a run", page.programs_offered(), [], page)
    for step in steps:
        page.wait_for_input()
        step.do(page)
    page.wait_for_end()
    lines = [line for step in steps for line in step.native()]
    status, files = check_same_as_native(page, run_native(native_program, lines, before))
    # The page says how the run ended and offers both programs again.
    check_equal("the page's word on the run", page.status_line(),
                f"{program} ended with exit status {status}. {unkept}Run it again, or the other program.", page)
    check_equal("the programs offered", page.programs_offered(), ["varnelo_1", "varnelo_2"], page)
    check_equal("errors on the browser's console", page.console_errors(), [], page)
    # Chromium has WebAssembly's SIMD: a program runs the first module of
    # the build's table, its build for SIMD where it has one.
    factory = page.programs_table()[program]["modules"][0]["factory"]
    check_equal("the module run", page.state()["factory"], factory, page)
    return files


def dialogue_case(name):
    program, steps = DIALOGUES[name]

    def case(page, natives):
        run_dialogue(page, program, steps, natives[program])
        # The same again over the file the first run left.
        run_dialogue(page, program, steps, natives[program])
        check_equal("what the page fetched", page.network_requests(), [], page)
    return case


def interrupted_while_waiting(page, natives):
    """Ctrl+C at the prompt ends the run at once, with no report; the file
    is as the program left it; what is typed after reaches nothing."""
    page.start("varnelo_2")
    page.wait_for_input()
    page.keys((Keys.CONTROL, "c"))
    page.wait_for_end()
    check_equal("interrupted", page.state()["interrupted"], True, page)
    _, files = check_same_as_native(page, run_native(natives["varnelo_2"], [], {}, interrupt=True))
    # The ^C ends its row: the cursor is at the start of the next one.
    check_equal("where the cursor is after ^C", page.driver.execute_script("return window.textioPage.cursor()"), [len(page.screen()), 0], page)
    check_equal("the page's word on the run", page.status_line(),
                "varnelo_2 was stopped by Ctrl+C. Run it again, or the other program.", page)
    check_equal("errors on the browser's console", page.console_errors(), [], page)
    screen = page.screen()
    page.type_line("27")
    page.wait_for(lambda: page.driver.execute_script("return window.textioPage.state().screenSettled"), "the terminal")
    check_equal("the screen after typing to a stopped run", page.screen(), screen, page)
    check_equal("the files after typing to a stopped run", page.files(), files, page)
    # The other program runs next as usual.
    run_dialogue(page, "varnelo_1", [Typed("1 2 3"), Typed("4 5 6")], natives["varnelo_1"])


def ctrl_d_inside_a_line(page, natives):
    """Ctrl+D inside a line is the byte 0x04 in it, echoed as its glyph.
    No key types that byte at the native program's terminal (there it
    ends the read): it is given another byte no integer holds, which the
    report does not repeat, and its echo is the page's 0x04."""
    before = page.files()
    page.start("varnelo_2")
    page.wait_for_input()
    page.keys("2", (Keys.CONTROL, "d"), "7", Keys.ENTER)
    page.wait_for_end()
    out, err, status, files, transcript = run_native(natives["varnelo_2"], [b"2x7\r\n"], before)
    check_equal("the exit status", status, 1, page)
    check_same_as_native(page, (out, err, status, files, transcript.replace(b"2x7\r\n", b"2\x047\r\n")))


def interrupted_right_after_run(page, natives):
    """Ctrl+C in the same chain of keys as the click on Run ends the run at
    once, each time, at whatever moment of the program's start it comes:
    held, the start waits until the key has reached the page (its keyup),
    so that the program's module is not made yet; free, it comes when it
    comes. The files are as they were, or as the program stopped at its
    first prompt leaves them."""
    run_dialogue(page, "varnelo_2", [Typed("27")], natives["varnelo_2"])
    files = page.files()
    at_prompt = {program: run_native(natives[program], [], files, interrupt=True)[3]
                 for program in ["varnelo_1", "varnelo_2"]}
    page.driver.execute_script("""
        const post = Worker.prototype.postMessage;
        window.holdStarts = false;
        Worker.prototype.postMessage = function (message) {
            if (!window.holdStarts) return post.call(this, message);
            new Promise((resolve) => document.addEventListener('keyup', resolve, { once: true }))
                .then(() => post.call(this, message));
        };""")
    for held in [True, False]:
        page.driver.execute_script("window.holdStarts = arguments[0]", held)
        for program in ["varnelo_2", "varnelo_1"] * 5:
            ActionChains(page.driver).click(
                page.driver.find_element(By.CSS_SELECTOR, f'button[data-program="{program}"]')).click(
                page.driver.find_element(By.ID, "terminal")).key_down(Keys.CONTROL).send_keys("c").key_up(
                Keys.CONTROL).perform()
            page.wait_for_end()
            state = page.state()
            check_equal("the run stopped", (state["program"], state["interrupted"], state["exitStatus"]),
                        (program, True, None), page)
            check_equal("the page's word on the run", page.status_line(),
                        f"{program} was stopped by Ctrl+C. Run it again, or the other program.", page)
            if held:
                check_equal("what the run showed", (state["stdout"], page.screen()), (b"", ["^C"]), page)
            if page.files() != files:
                check_equal("the files", page.files(), at_prompt[program], page)
                for name in set(page.files()) - set(files):
                    page.delete(name)
                page.wait_for(lambda: page.files() == files, "the files as they were")
            check_equal("errors on the browser's console", page.console_errors(), [], page)
    page.driver.execute_script("window.holdStarts = false")
    run_dialogue(page, "varnelo_1", [Typed("1 2 3"), Typed("4 5 6")], natives["varnelo_1"])


# A module of the test's own in place of varnelo_2's, with the factory's
# name and what the worker asks of a module (run_worker.js): a factory
# that makes an instance on Module.textio, a file system of the real one's
# shape (the folder's files kept as given) and callMain. It names the
# files it is started with, asks for a line, then computes without end (a loop that never waits), as a program
# that computes for long does until Ctrl+C stops it.
COMPUTING_MODULE = """
var FACTORY = (Module) => {
    const files = new Map();
    const base = (path) => path.split('/').pop();
    Module.FS = {
        mkdir() {}, chdir() {}, cwd() { return '/folder'; },
        writeFile(path, bytes) { files.set(base(path), bytes); },
    };
    const say = (text) => Module.textio.write(1, new TextEncoder().encode(text));
    Module.callMain = () => {
        // The files it was started with, by name and size.
        say([...files].map(([name, bytes]) => name + ' ' + bytes.length + '\\r\\n').join(''));
        say('a number: ');
        Promise.resolve(Module.textio.readInput(100)).then(() => {
            say('computing\\r\\n');
            for (let n = 0; ; n++) if (n % 1e7 === 0) Module.textio.write(1, new Uint8Array([0x2e]));
        });
    };
    return Promise.resolve(Module);
};
"""

# Before the page's own scripts run: the worker script the page makes of
# the module `script` is made of COMPUTING_MODULE instead (the module's
# text is the last part of its worker's script).
SWAPPED_MODULE = """
(() => {
    const Made = Blob;
    window.Blob = class extends Made {
        constructor(parts, options) {
            const module = document.getElementById(SCRIPT);
            if (module && typeof parts[0] === 'string' && parts[0].endsWith(module.textContent))
                parts = [parts[0].slice(0, -module.textContent.length) + COMPUTING];
            super(parts, options);
        }
    };
})();
"""


# Before the page's scripts run: each worker the page makes counts the
# messages the page hears from it (a worker made ready says nothing until
# its run starts it).
COUNT_WORKERS = """
    window.heardOfWorkers = [];
    const Made = Worker;
    window.Worker = class extends Made {
        constructor(url) {
            super(url);
            const at = heardOfWorkers.push(0) - 1;
            this.addEventListener('message', () => heardOfWorkers[at]++);
        }
    };
"""


def computing_long(page, natives):
    """A program that computes without end holds up nothing of the page:
    while it computes, the page answers, the status says it is running and
    keys typed are taken; Ctrl+C ends it at once, as at a console: its
    worker says nothing more, through the whole of the run after it. It
    starts from the folder as the run before left it."""
    divisors = run_dialogue(page, "varnelo_2", [Typed("27")], natives["varnelo_2"])
    factory = page.programs_table()["varnelo_2"]["modules"][0]
    swap = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": SWAPPED_MODULE.replace(
        "SCRIPT", json.dumps(factory["script"])).replace(
        "COMPUTING", json.dumps(COMPUTING_MODULE.replace("FACTORY", factory["factory"])))})
    counted = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_WORKERS})
    page.reload()
    for script in [swap, counted]:
        page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
    page.start("varnelo_2")
    page.wait_for_input()
    page.type_line("5")
    page.wait_for(lambda: b"computing\r\n." in page.state()["stdout"], "the program to compute")
    # The run's worker: the only one the page has heard from.
    computing = page.driver.execute_script("return heardOfWorkers.findIndex((heard) => heard > 0)")
    check_equal("the files the program was started with", page.state()["stdout"].split(b"a number: ")[0],
                f"delioci.dat {len(divisors['delioci.dat'])}\r\n".encode(), page)
    # The page's own thread is free: a script of the test's runs there and
    # sees the run going on; the terminal takes keys and the buttons stay
    # held while it runs.
    for _ in range(3):
        state = page.state()
        check_equal("the run", (state["running"], state["waitingForInput"]), (True, False), page)
        check_equal("the page's word while it computes", page.status_line(), "varnelo_2 is running.", page)
        check_equal("the programs offered while it computes", page.programs_offered(), [], page)
        page.keys("123")
    page.keys((Keys.CONTROL, "c"))
    page.wait_for_end()
    state = page.state()
    check_equal("the run stopped", (state["interrupted"], state["exitStatus"]), (True, None), page)
    check_equal("the page's word on the run", page.status_line(),
                "varnelo_2 was stopped by Ctrl+C. Run it again, or the other program.", page)
    # The dots wrap at the terminal's width, and the ^C with them: the last
    # two rows, read on, end in it.
    check_equal("the screen's last rows, ^C after the dots", "".join(page.screen()[-2:]).strip("."), "^C", page)
    check_equal("errors on the browser's console", page.console_errors(), [], page)
    heard = page.driver.execute_script("return heardOfWorkers[arguments[0]]", computing)
    run_dialogue(page, "varnelo_1", [Typed("1 2 3"), Typed("4 5 6")], natives["varnelo_1"])
    check_equal("what the stopped run's worker said after Ctrl+C",
                page.driver.execute_script("return heardOfWorkers[arguments[0]]", computing), heard, page)


def reload_keeps_files(page, natives):
    """The files stay across a reload; a run that writes nothing leaves an
    existing file as it was; each is offered for download with its bytes,
    and a deleted one is gone for good."""
    kept = run_dialogue(page, "varnelo_2", [Typed("27")], natives["varnelo_2"])
    run_dialogue(page, "varnelo_1", [Typed("1 2 3"), Typed("1 2 2")], natives["varnelo_1"])
    kept = page.files()
    page.reload()
    check_equal("the files after a reload", page.files(), kept, page)
    after = run_dialogue(page, "varnelo_2", [Typed("10")], natives["varnelo_2"])
    check_equal("delioci.dat after a run that wrote nothing", after["delioci.dat"], kept["delioci.dat"], page)
    for name, data in kept.items():
        check_equal(f"the download of {name}", page.download(name), (name, data), page)
    sizes = page.driver.execute_script(
        "return [...document.querySelectorAll('#files tr')].map(r => r.textContent)")
    check_equal("the list of files", sizes,
                [f"{name}{len(data)} bytesDelete" for name, data in kept.items()], page)
    page.delete("delioci.dat")
    page.reload()
    check_equal("the files after a delete and a reload", sorted(page.files()), ["izlaz.dat"], page)


def discarded_typed_ahead(page, natives):
    """A read that fails throws away the lines typed after it: a line
    pasted behind the bad one is neither read nor shown, nor kept; behind
    a good one it is kept, unread, as a console keeps it for whoever reads
    next."""
    for pasted, lines, kept in [("abc\n27\n", [b"abc\r\n"], 0), ("27\n5\n", [b"27\r\n"], 1)]:
        page.start("varnelo_2")
        page.wait_for_input()
        before = page.files()
        page.paste(pasted)
        page.wait_for_end()
        check_same_as_native(page, run_native(natives["varnelo_2"], lines, before))
        check_equal("the lines typed and not read", page.state()["typedAhead"], kept, page)


def typed_before_the_program_asks(page, natives):
    """A key typed before the program first reads is not shown then; when
    the program asks, the line so far appears, and typing goes on after
    it. The program's start (the message that starts its worker) is held
    until the key has reached the page (its keyup), so that the key comes
    first whatever the machine's pace."""
    before = page.files()
    page.driver.execute_script("""
        let release;
        const keyReached = new Promise((resolve) => { release = resolve; });
        document.addEventListener('keyup', () => release(), { once: true });
        const post = Worker.prototype.postMessage;
        Worker.prototype.postMessage = function (message) {
            keyReached.then(() => post.call(this, message));
        };""")
    page.start("varnelo_2")
    # To the terminal's focus: before anything is shown, the terminal keeps
    # its input element out of sight, where no pointer reaches.
    ActionChains(page.driver).click(page.driver.find_element(By.ID, "terminal")).send_keys("2").perform()
    page.wait_for_input()
    page.keys("7", Keys.ENTER)
    page.wait_for_end()
    check_same_as_native(page, run_native(natives["varnelo_2"], [b"27\r\n"], before))
    check_equal("errors on the browser's console", page.console_errors(), [], page)


class StaticServer:
    """A static server of `folder` on this machine, for the time of a with:
    its URL of a file, and the requests it was asked."""

    def __init__(self, folder):
        self.requests = requests = []

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def log_message(self, format, *args):
                requests.append(self.requestline)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, name):
        return f"http://127.0.0.1:{self.server.server_address[1]}/{name}"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


def served_by_a_static_server(page, natives):
    """The same page from a static server on this machine: the server is
    asked for the page alone, and a run there is the native run."""
    name = os.path.basename(page.path)
    with StaticServer(os.path.dirname(os.path.abspath(page.path))) as server:
        page.open(server.url(name))
        run_dialogue(page, "varnelo_2", [Typed("27")], natives["varnelo_2"])
        check_equal("what the page fetched", page.network_requests(), [], page)
        check_equal("what the server was asked", server.requests, [f"GET /{name} HTTP/1.1"], page)


# Each refusal of the page's policy, heard from before the page's first
# script runs: the directive refused and what it refused.
HEAR_POLICY = """
window.refusedByPolicy = [];
document.addEventListener('securitypolicyviolation', (event) => {
    window.refusedByPolicy.push([event.effectiveDirective, event.blockedURI]);
});
"""

# What a script that found its way into the page would try: each answers
# what it got ('ran', 'answered' or 'failed').
TRIED_AGAINST_THE_POLICY = {
    "an inline event handler": """
        window.handlerRan = false;
        const button = document.createElement('button');
        button.setAttribute('onclick', 'window.handlerRan = true');
        document.body.appendChild(button);
        button.click();
        button.remove();
        done(window.handlerRan ? 'ran' : 'failed');""",
    "a javascript: URL": """
        window.urlRan = false;
        const link = document.createElement('a');
        link.href = 'javascript:window.urlRan = true';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => done(window.urlRan ? 'ran' : 'failed'), 500);""",
    "fetch() of an http URL": "fetch(arguments[0]).then(() => done('answered'), () => done('failed'));",
    "fetch() of a data: URL": "fetch('data:text/plain,x').then(() => done('answered'), () => done('failed'));",
    "XMLHttpRequest of an http URL": """
        const request = new XMLHttpRequest();
        request.onload = () => done('answered');
        request.onerror = () => done('failed');
        try { request.open('GET', arguments[0]); request.send(); } catch (error) { done('failed'); }""",
    "XMLHttpRequest of a data: URL": """
        const request = new XMLHttpRequest();
        request.onload = () => done('answered');
        request.onerror = () => done('failed');
        try { request.open('GET', 'data:text/plain,x'); request.send(); } catch (error) { done('failed'); }""",
}


def kept_to_its_policy(page, natives):
    """The page's Content-Security-Policy, from file:// and from a static
    server: its own scripts run and refuse nothing (a run of varnelo_2 on
    27, heard from before the page's first script); what a script that
    found its way into the page tries is refused, and said to be."""
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": HEAR_POLICY})
    name = os.path.basename(page.path)
    with StaticServer(os.path.dirname(os.path.abspath(page.path))) as server:
        for url in ["file://" + os.path.abspath(page.path), server.url(name)]:
            page.open(url)
            asked = len(server.requests)
            run_dialogue(page, "varnelo_2", [Typed("27")], natives["varnelo_2"])
            check_equal(f"what the policy refused of the page's own working at {url}",
                        page.driver.execute_script("return window.refusedByPolicy"), [], page)
            for what, script in TRIED_AGAINST_THE_POLICY.items():
                got = page.driver.execute_async_script("const done = arguments[arguments.length - 1];" + script,
                                                       server.url("not-there"))
                check_equal(f"{what} at {url}", got, "failed", page)
            refused = page.driver.execute_script("return window.refusedByPolicy")
            check_equal(f"the directives that refused them at {url}", sorted({directive for directive, _ in refused}),
                        ["connect-src", "script-src-attr", "script-src-elem"], page)
            check_equal(f"what the server was asked after the page at {url}", server.requests[asked:], [], page)
            page.console_errors()  # the refusals said on the console


def in_tab(page, handle):
    """`page` as the tab `handle` shows it: the driver's commands go there."""
    page.driver.switch_to.window(handle)
    return page


def rows_of(files):
    """The list of files as the page shows kept files: name, size, Delete."""
    return [f"{name}{len(data)} bytesDelete" for name, data in sorted(files.items())]


def two_tabs(page, natives):
    """Two tabs of the page share one folder, as two programs share a disk:
    a file one tab's run leaves is listed in the other, without a reload; a
    run that writes nothing leaves a file the other tab changed while it ran
    as that tab left it, not its own older copy; a Delete in one tab goes
    from the other's list too."""
    first = page.driver.current_window_handle
    second_page = page.new_tab()
    second = page.driver.current_window_handle
    a, b = in_tab(page, first), second_page
    sums = run_dialogue(a, "varnelo_1", [Typed("1 2 3"), Typed("3 2 1")], natives["varnelo_1"])
    in_tab(b, second)
    b.wait_for(lambda: b.file_rows() == rows_of(sums), "the other tab's file in this tab's list")
    check_equal("the files in the second tab", b.files(), sums, b)
    both = run_dialogue(b, "varnelo_2", [Typed("27")], natives["varnelo_2"])
    check_equal("the files two runs left", sorted(both), ["delioci.dat", "izlaz.dat"], b)
    in_tab(a, first)
    a.wait_for(lambda: a.file_rows() == rows_of(both), "the other tab's file in this tab's list")
    check_equal("the files in the first tab", a.files(), both, a)
    # A run in the second tab starts from the folder as it is, then the
    # first tab's run changes delioci.dat while it waits.
    in_tab(b, second)
    b.start("varnelo_2")
    b.wait_for_input()
    stale = b.files()
    in_tab(a, first)
    newer = run_dialogue(a, "varnelo_2", [Typed("27")], natives["varnelo_2"])
    check_equal("delioci.dat after a second run on 27", len(newer["delioci.dat"]), 42, a)
    in_tab(b, second)
    b.wait_for(lambda: b.file_rows() == rows_of(newer), "the other tab's change in this tab's list")
    b.type_line("10")
    b.wait_for_end()
    out, err, status, left, _ = run_native(natives["varnelo_2"], [b"10\r\n"], stale)
    check_equal("the native run on 10 writes nothing", left, stale, b)
    state = b.state()
    check_equal("the run on 10", (state["stdout"], state["stderr"], state["exitStatus"]), (out, err, status), b)
    check_equal("the page's word on the run", b.status_line(),
                f"varnelo_2 ended with exit status {status}. Run it again, or the other program.", b)
    check_equal("the programs offered", b.programs_offered(), ["varnelo_1", "varnelo_2"], b)
    check_equal("the files after a run that wrote nothing", b.files(), newer, b)
    check_equal("the list of files after a run that wrote nothing", b.file_rows(), rows_of(newer), b)
    check_equal("errors on the browser's console", b.console_errors(), [], b)
    # What is stored, as a tab that reads it anew finds it.
    in_tab(a, first)
    a.reload()
    check_equal("the stored files after the run that wrote nothing", a.files(), newer, a)
    a.delete("izlaz.dat")
    in_tab(b, second)
    del newer["izlaz.dat"]
    b.wait_for(lambda: b.file_rows() == rows_of(newer), "the other tab's Delete in this tab's list")
    check_equal("the files in the second tab after the first one's Delete", b.files(), newer, b)


def two_tabs_one_file(page, natives):
    """Two runs over one file that neither finds: the one in the second tab
    makes delioci.dat at its start and waits; the first tab's run on 27
    writes its divisors there and ends; the second run then ends on 10,
    having written nothing: as on a disk, the file holds the divisors of
    27, in both tabs and in what is stored."""
    first = page.driver.current_window_handle
    second_page = page.new_tab()
    second = page.driver.current_window_handle
    a, b = in_tab(page, first), second_page
    check_equal("the files at the start", a.files(), {}, a)
    in_tab(b, second)
    b.start("varnelo_2")
    b.wait_for_input()
    in_tab(a, first)
    divisors = run_dialogue(a, "varnelo_2", [Typed("27")], natives["varnelo_2"])
    check_equal("delioci.dat after the run on 27", len(divisors["delioci.dat"]), 42, a)
    in_tab(b, second)
    b.type_line("10")
    b.wait_for_end()
    check_equal("the run on 10", b.state()["exitStatus"], 0, b)
    for tab, handle in [(b, second), (a, first)]:
        in_tab(tab, handle)
        tab.wait_for(lambda: tab.file_rows() == rows_of(divisors), "the list to show the divisors of 27")
        check_equal("the files in each tab", tab.files(), divisors, tab)
    a.reload()
    check_equal("the stored files", a.files(), divisors, a)


# Clicks a program's Run button from the page's own thread the moment it
# can be clicked again, once.
CLICK_WHEN_OFFERED = """
    const button = document.querySelector(`button[data-program="${arguments[0]}"]`);
    const observer = new MutationObserver(() => {
        if (!button.disabled) { observer.disconnect(); button.click(); }
    });
    observer.observe(button, { attributes: true, attributeFilter: ['disabled'] });
"""


def run_clicked_as_the_buttons_return(page, natives):
    """A Run clicked the moment the buttons come back starts from the
    folder with the ended run's files in it: a run on 10, which writes
    nothing, leaves the divisors of 27 the run before it wrote, each time."""
    for _ in range(5):
        for name in page.files():
            page.delete(name)
        page.start("varnelo_2")
        page.wait_for_input()
        page.driver.execute_script(CLICK_WHEN_OFFERED, "varnelo_2")
        first = page.state()["times"]["start"]
        page.type_line("27")
        page.wait_for(lambda: page.state()["times"]["start"] != first, "the next run to start")
        divisors = page.files()
        check_equal("the files the next run starts from", len(divisors.get("delioci.dat", b"")), 42, page)
        page.wait_for_input()
        page.type_line("10")
        page.wait_for_end()
        _, _, status, left, _ = run_native(natives["varnelo_2"], [b"10\r\n"], divisors)
        check_equal("the run on 10", page.state()["exitStatus"], status, page)
        check_equal("the files after the run on 10", page.files(), left, page)
        check_equal("delioci.dat", left, divisors, page)
        check_equal("errors on the browser's console", page.console_errors(), [], page)


# Before the page's scripts run: every message a worker sends after the
# line that says where the divisors are is held back, never heard.
HOLD_AFTER_THE_CLOSING_LINE = """
(() => {
    window.holdingMessages = false;
    const Made = Worker;
    window.Worker = class extends Made {
        set onmessage(handler) {
            super.onmessage = (event) => {
                if (window.holdingMessages) return;
                handler(event);
                const data = event.data;
                if (data.kind === 'write' && String.fromCharCode(...data.bytes).includes('delioci.dat"'))
                    window.holdingMessages = true;
            };
        }
    };
})();
"""


def interrupted_after_the_last_write(page, natives):
    """Ctrl+C after the closing line is on the screen, before the run
    ends: the folder keeps delioci.dat as the native program's file then
    stands, every whole block of 1024 bytes written before that line; the
    last part, written at the program's end, is not there."""
    script = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                         {"source": HOLD_AFTER_THE_CLOSING_LINE})
    page.reload()
    page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
    page.start("varnelo_2")
    page.wait_for_input()
    page.type_line("2095133040")
    page.wait_for(lambda: page.driver.execute_script("return window.holdingMessages"), "the closing line")
    check_equal("the run", page.state()["running"], True, page)
    page.keys((Keys.CONTROL, "c"))
    page.wait_for_end()
    whole = run_native(natives["varnelo_2"], [b"2095133040\r\n"], {})[3]["delioci.dat"]
    blocks = len(whole) // 1024 * 1024
    check_equal("the whole file's size", len(whole), 17920, page)
    check_equal("delioci.dat", page.files(), {"delioci.dat": whole[:blocks]}, page)
    check_equal("the page's word on the run", page.status_line(),
                "varnelo_2 was stopped by Ctrl+C. Run it again, or the other program.", page)
    page.reload()
    check_equal("delioci.dat as stored", page.files(), {"delioci.dat": whole[:blocks]}, page)


def workers_made_ready(page, natives):
    """Each run takes a worker the page made ready before its Run was
    clicked, the first run after the page opens and each after it: the
    page makes the next one as a run takes its own."""
    script = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_WORKERS})
    page.reload()
    page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
    for program in ["varnelo_2", "varnelo_2", "varnelo_1", "varnelo_2"]:
        made = page.driver.execute_script("return heardOfWorkers.length")
        silent = page.driver.execute_script("return heardOfWorkers.map((heard) => heard === 0)")
        steps = [Typed("27")] if program == "varnelo_2" else [Typed("1 2 3"), Typed("3 2 1")]
        run_dialogue(page, program, steps, natives[program])
        heard = page.driver.execute_script("return heardOfWorkers")
        runs = [at for at, was_silent in enumerate(silent) if was_silent and heard[at] > 0]
        late = [at for at in range(made, len(heard)) if heard[at] > 0]
        check_equal(f"the workers that {program}'s run spoke through, of those made before its Run",
                    (len(runs), late), (1, []), page)


def stored_entries(page, entries):
    """Puts records straight into the page's database (as folder.js keeps
    it: database "varnelo", store "files", key the name): `entries`, a
    list of [key, value given as a script's expression]."""
    script = ("const done = arguments[arguments.length - 1];"
              "const request = indexedDB.open('varnelo');"
              "request.onerror = () => done(String(request.error));"
              "request.onsuccess = () => {"
              "  const db = request.result;"
              "  const transaction = db.transaction('files', 'readwrite');"
              "  const store = transaction.objectStore('files');"
              + "".join(f"  store.put({value}, {json.dumps(key)});" for key, value in entries) +
              "  transaction.oncomplete = () => { db.close(); done(null); };"
              "  transaction.onabort = () => { db.close(); done(String(transaction.error)); };"
              "};")
    check_equal("the records put into the page's database", page.driver.execute_async_script(script), None, page)


def stored_keys(page):
    """The keys of the page's database, as stored."""
    return page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "const request = indexedDB.open('varnelo');"
        "request.onsuccess = () => {"
        "  const db = request.result;"
        "  const keys = db.transaction('files').objectStore('files').getAllKeys();"
        "  keys.onsuccess = () => { db.close(); done(keys.result); };"
        "};")


def damaged_stored_entries(page, natives):
    """Stored entries that are not files, and names no program could make,
    hold up nothing: the page loads and runs from the good files, lists
    each of the others with a word on it and a Delete that removes it."""
    good = run_dialogue(page, "varnelo_2", [Typed("27")], natives["varnelo_2"])
    stored_entries(page, [["broken.dat", "null"], ["half.dat", "{ bytes: 'x' }"],
                          ["a/b", "{ bytes: new Uint8Array([49]) }"],
                          ["../escape.dat", "{ bytes: new Uint8Array([50]) }"]])
    page.reload()
    check_equal("the files after a reload", page.files(), good, page)
    words = ('The stored entry "broken.dat" is damaged: it is not a file, and can be removed. '
             'The stored entry "half.dat" is damaged: it is not a file, and can be removed. '
             'The stored name "../escape.dat" is not one a program can make: it is ignored, and can be removed. '
             'The stored name "a/b" is not one a program can make: it is ignored, and can be removed.')
    damaged = ["../escape.dat", "a/b", "broken.dat", "half.dat"]
    check_equal("the list of files", page.file_rows(),
                [words] + [f"{key}damagedDelete" for key in damaged] +
                rows_of(good), page)
    check_equal("errors on the browser's console", page.console_errors(), [], page)
    both = run_dialogue(page, "varnelo_1", [Typed("1 2 3"), Typed("3 2 1")], natives["varnelo_1"])
    check_equal("the files the runs left", sorted(both), ["delioci.dat", "izlaz.dat"], page)
    for key in damaged:
        page.driver.find_element(By.CSS_SELECTOR, f'tr[data-damaged="{key}"] button').click()
        page.wait_for(lambda: not page.driver.find_elements(By.CSS_SELECTOR, f'tr[data-damaged="{key}"]'),
                      f"the damaged entry {key} to go")
    check_equal("the list of files after the Deletes", page.file_rows(),
                rows_of(both), page)
    check_equal("what is stored after the Deletes", sorted(stored_keys(page)), sorted(both), page)
    page.reload()
    check_equal("the list of files after a reload", page.file_rows(),
                rows_of(both), page)
    check_equal("the files after a reload", page.files(), both, page)


def full_storage(page, natives):
    """Storage too small for a run's file: the run ends as it does
    elsewhere, and its file stays in the tab, listed as not kept, with
    its bytes for download; the page says so where the run's end is said
    and where the files are listed. Once there is room, the next run that
    writes stores it too; a reload then finds both."""
    # The quota of the page's origin, file:// for a page opened from a
    # file, far below the 17 920 bytes varnelo_2 writes for 2095133040.
    page.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": "file://", "quotaSize": 4096})
    full = "the browser's storage for this page is full"
    files = run_dialogue(page, "varnelo_2", [Typed("2095133040")], natives["varnelo_2"],
                         unkept=f'Its file "delioci.dat" is not kept ({full}). ')
    check_equal("the size of delioci.dat", len(files["delioci.dat"]), 17920, page)
    check_equal("the list of files", page.file_rows(),
                [f'"delioci.dat" is not kept ({full}): it stays here, and is stored at the next run or Delete '
                 'that the storage takes; closing this page loses it.',
                 "delioci.dat17920 bytes (not kept)Delete"], page)
    check_equal("the download of delioci.dat", page.download("delioci.dat"), ("delioci.dat", files["delioci.dat"]),
                page)
    check_equal("what is stored", stored_keys(page), [], page)
    # Room again: a run of the other program stores its file and the one
    # not kept.
    page.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": "file://", "quotaSize": 1 << 30})
    both = run_dialogue(page, "varnelo_1", [Typed("1 2 3"), Typed("3 2 1")], natives["varnelo_1"])
    check_equal("the files", sorted(both), ["delioci.dat", "izlaz.dat"], page)
    check_equal("the list of files", page.file_rows(), rows_of(both), page)
    check_equal("what is stored", sorted(stored_keys(page)), ["delioci.dat", "izlaz.dat"], page)
    page.reload()
    check_equal("the files after a reload", page.files(), both, page)


def blocked_storage(page, natives):
    """A browser that blocks site data (a user's setting): the page says it
    cannot keep files; a run goes as anywhere, and its file is listed as
    not kept, with its bytes for download."""
    with Browser(prefs={"profile.default_content_setting_values.cookies": 2}) as blocked:
        page = Page(blocked, page.path)
        cannot = ("The browser does not let this page keep files: its storage could not be opened (UnknownError); "
                  "site data may be blocked for it.")
        check_equal("the list of files", page.file_rows(), [cannot], page)
        files = run_dialogue(page, "varnelo_2", [Typed("27")], natives["varnelo_2"],
                             unkept='Its file "delioci.dat" is not kept (the page has no storage). ')
        check_equal("the list of files after a run", page.file_rows(),
                    [cannot + ' "delioci.dat" is not kept (the page has no storage): it stays here, and is '
                     'stored at the next run or Delete that the storage takes; closing this page loses it.',
                     f"delioci.dat{len(files['delioci.dat'])} bytes (not kept)Delete"], page)
        check_equal("the download of delioci.dat", page.download("delioci.dat"),
                    ("delioci.dat", files["delioci.dat"]), page)
        page.reload()
        check_equal("the list of files after a reload", page.file_rows(), [cannot], page)


TABLE_CASES = {"table_varnelo_1": "varnelo_1", "table_varnelo_2": "varnelo_2"}
CASES = {name: dialogue_case(name) for name in DIALOGUES}
CASES.update({name: table_case(program) for name, program in TABLE_CASES.items()})
CASES.update({
    "interrupted_while_waiting": interrupted_while_waiting,
    "divisors_ctrl_d_inside_a_line": ctrl_d_inside_a_line,
    "interrupted_right_after_run": interrupted_right_after_run,
    "computing_long": computing_long,
    "reload_keeps_files": reload_keeps_files,
    "discarded_typed_ahead": discarded_typed_ahead,
    "typed_before_the_program_asks": typed_before_the_program_asks,
    "served_by_a_static_server": served_by_a_static_server,
    "kept_to_its_policy": kept_to_its_policy,
    "two_tabs": two_tabs,
    "two_tabs_one_file": two_tabs_one_file,
    "workers_made_ready": workers_made_ready,
    "run_clicked_as_the_buttons_return": run_clicked_as_the_buttons_return,
    "interrupted_after_the_last_write": interrupted_after_the_last_write,
    "damaged_stored_entries": damaged_stored_entries,
    "full_storage": full_storage,
    "blocked_storage": blocked_storage,
})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", nargs="?")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--list-rows", action="store_true")
    parser.add_argument("--page")
    parser.add_argument("--varnelo-1")
    parser.add_argument("--varnelo-2")
    parser.add_argument("--run-at-console")
    # The programs' end-to-end suites, whose tables' rows the table cases type.
    parser.add_argument("--suite-varnelo-1")
    parser.add_argument("--suite-varnelo-2")
    args = parser.parse_args()
    ROW_SUITES.update({"varnelo_1": args.suite_varnelo_1, "varnelo_2": args.suite_varnelo_2})
    if args.list:
        print("\n".join(CASES))
        return 0
    if args.list_rows:
        if args.case not in TABLE_CASES:
            parser.error(f"--list-rows: a case of {', '.join(TABLE_CASES)}")
        list_rows(TABLE_CASES[args.case])
        return 0
    if args.case not in CASES or not (args.page and args.varnelo_1 and args.varnelo_2 and args.run_at_console):
        parser.error(f"a case of {', '.join(CASES)}, --page, --varnelo-1, --varnelo-2 and --run-at-console are needed")
    if not os.path.isfile(args.page):
        parser.error(f"no page at {args.page}: build it first (cmake --workflow --preset web)")
    natives = {"varnelo_1": args.varnelo_1, "varnelo_2": args.varnelo_2}
    harness.CONSOLE_RUNNER = args.run_at_console
    with Browser() as browser:
        CASES[args.case](Page(browser, args.page), natives)
    print(f"{args.case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
