#!/usr/bin/env python3
"""The page in a real headless Chromium, opened from file:// with the network
shut off. Each case types at the page's terminal as a user does and compares
what the run wrote to standard output and standard error, its exit status,
the stored files and the terminal's screen, byte for byte, with the native
program run at a pseudo-terminal with the same lines in the same test.

    page_test.py CASE --page build/web/varnelo.html --varnelo-1 PATH --varnelo-2 PATH --run-at-console PATH
    page_test.py --list
"""

import argparse
import http.server
import os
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


# The input of every row of the programs' end-to-end tables
# (tests/e2e/varnelo_1_test.cpp, varnelo_2_test.cpp), typed at the page
# one line at a time (None: Ctrl+D at the start of a line, the end of
# input). The row whose line holds a NUL is left out: no key types one.
TABLE_ROWS = {
    "varnelo_1": {
        "Equal": ["1 2 3", "3 2 1"],
        "EqualOnceStored": ["0.1 0.2 0.3", "0.3 0.2 0.1"],
        "Less": ["1 1 1", "1 1 2"],
        "Greater": ["5 5 5", "1 1 1"],
        "BelowOne": ["0.6 0 0", "0.7 0 0"],
        "Negative": ["-12.5 0 0", "3 0 0"],
        "MinusSignConsumed": ["-999.9 0 0", "0 0 0"],
        "LeadingOneAdvancesAPage": ["1500 0 0", "2 0 0"],
        "TooLargeForTheField": ["12345 0 0", "1 0 0"],
        "NegativeTooLarge": ["-1000 0 0", "0 0 0"],
        "AllSixOnEachLine": ["1 2 3 9 9 9", "3 2 1 9 9 9"],
        "TinyValueUnderflows": ["1e-40 0 0", "0 0 0"],
        "OneValuePerLine": ["1", "2", "3", "3", "2", "1"],
        "SlashLeavesZeros": ["/", "1 2 3"],
        "NullValues": ["1,,2", ",,3"],
        "NullAfterBlankAndComma": ["1 ,,3", "3 0 1"],
        "AddedInTheProgramsOrder": ["0 0 0", "1e-30 1 -1"],
        "RoundedOnceFromDouble": ["1 -16777216 16777216", "1 0 0"],
        "InvalidReal": ["1 x 3"],
        "EndOfInputAfterTheFirstGroup": ["1 2 3", None],
        "ValueBeyondSinglePrecision": ["1e39 0 0"],
        "BelowTheDoubleRangeThenZero": ["1e-400 0 0", "3 2 1"],
    },
    "varnelo_2": {
        "TwentySeven": ["27"], "Three": ["3"], "Six": ["6"], "Ten": ["10"], "One": ["1"], "Zero": ["0"],
        "Negative": ["-27"], "SmallestInteger": ["-2147483648"], "SmallestIntegerBased": ["16#80000000"],
        "LargestBase": ["36#R"], "SecondValueIgnored": ["27 5"], "NullValue": [","], "Slash": ["/"],
        "ManyDivisors": ["5040"], "OutOfRange": ["2147483648"], "Real": ["12.5"], "Word": ["abc"],
        "DigitEqualToItsBase": ["3#3"],
    },
}


def table_case(program):
    def case(page, natives):
        for row, lines in TABLE_ROWS[program].items():
            steps = [CtrlD() if line is None else Typed(line) for line in lines]
            try:
                run_dialogue(page, program, steps, natives[program])
            except AssertionError as failure:
                raise AssertionError(f"row {row}: {failure}") from None
        check_equal("what the page fetched", page.network_requests(), [], page)
    return case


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


def run_dialogue(page, program, steps, native_program):
    """One run on the page and the same run natively, from the files the
    page holds; returns the native run's files."""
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
                f"{program} ended with exit status {status}. Run it again, or the other program.", page)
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
    check_equal("the page's word on the run", page.status_line(),
                "varnelo_2 was stopped by Ctrl+C. Run it again, or the other program.", page)
    check_equal("errors on the browser's console", page.console_errors(), [], page)
    screen = page.screen()
    page.type_line("27")
    page.wait_for(lambda: page.driver.execute_script("return window.varneloPage.state().screenSettled"), "the terminal")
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
# name, Module.textio and a file system of the real one's shape (the
# folder's files kept as given): it asks for a line, then computes without
# end (a loop that never waits), as a program that computes for long does
# until Ctrl+C stops it.
COMPUTING_MODULE = """
var FACTORY = (Module) => new Promise((ready) => {
    const files = new Map();
    const base = (path) => path.split('/').pop();
    Module.FS = {
        mkdir() {}, chdir() {}, stat() { return {}; }, isFile() { return true; },
        writeFile(path, bytes) { files.set(base(path), bytes); },
        readFile(path) { return files.get(base(path)); },
        readdir() { return ['.', '..', ...files.keys()]; },
    };
    for (const step of Module.preRun) step(Module);
    const say = (text) => Module.textio.write(1, new TextEncoder().encode(text));
    say('a number: ');
    Promise.resolve(Module.textio.readInput(100)).then((line) => {
        say('computing\\r\\n');
        ready(Module);
        for (let n = 0; ; n++) if (n % 1e7 === 0) Module.textio.write(1, new Uint8Array([0x2e]));
    });
});
"""


def computing_long(page, natives):
    """A program that computes without end holds up nothing of the page:
    while it computes, the page answers, the status says it is running and
    keys typed are taken; Ctrl+C ends it at once, as at a console: its
    worker says nothing more, through the whole of the run after it."""
    factory = page.programs_table()["varnelo_2"]["modules"][0]
    page.driver.execute_script("""
        window.heardOfWorkers = [];
        const Made = Worker;
        window.Worker = class extends Made {
            constructor(url) {
                super(url);
                const at = heardOfWorkers.push(0) - 1;
                this.addEventListener('message', () => heardOfWorkers[at]++);
            }
        };""")
    page.driver.execute_script("document.getElementById(arguments[0]).textContent = arguments[1]",
                               factory["script"], COMPUTING_MODULE.replace("FACTORY", factory["factory"]))
    page.start("varnelo_2")
    page.wait_for_input()
    page.type_line("5")
    page.wait_for(lambda: b"computing\r\n." in page.state()["stdout"], "the program to compute")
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
    check_equal("the screen's last line, ^C after the dots", page.screen()[-1].strip("."), "^C", page)
    check_equal("errors on the browser's console", page.console_errors(), [], page)
    heard = page.driver.execute_script("return heardOfWorkers[0]")
    run_dialogue(page, "varnelo_1", [Typed("1 2 3"), Typed("4 5 6")], natives["varnelo_1"])
    check_equal("what the stopped run's worker said after Ctrl+C",
                page.driver.execute_script("return heardOfWorkers[0]"), heard, page)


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


def served_by_a_static_server(page, natives):
    """The same page from a static server on this machine: the server is
    asked for the page alone, and a run there is the native run."""
    requests = []

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=os.path.dirname(os.path.abspath(page.path)), **kwargs)

        def log_message(self, format, *args):
            requests.append(self.requestline)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        page.open(f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(page.path)}")
        run_dialogue(page, "varnelo_2", [Typed("27")], natives["varnelo_2"])
        check_equal("what the page fetched", page.network_requests(), [], page)
        check_equal("what the server was asked", requests, [f"GET /{os.path.basename(page.path)} HTTP/1.1"], page)
    finally:
        server.shutdown()
        server.server_close()


CASES = {name: dialogue_case(name) for name in DIALOGUES}
CASES.update({
    "table_varnelo_1": table_case("varnelo_1"),
    "table_varnelo_2": table_case("varnelo_2"),
    "interrupted_while_waiting": interrupted_while_waiting,
    "divisors_ctrl_d_inside_a_line": ctrl_d_inside_a_line,
    "interrupted_right_after_run": interrupted_right_after_run,
    "computing_long": computing_long,
    "reload_keeps_files": reload_keeps_files,
    "discarded_typed_ahead": discarded_typed_ahead,
    "typed_before_the_program_asks": typed_before_the_program_asks,
    "served_by_a_static_server": served_by_a_static_server,
})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", nargs="?")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--page")
    parser.add_argument("--varnelo-1")
    parser.add_argument("--varnelo-2")
    parser.add_argument("--run-at-console")
    args = parser.parse_args()
    if args.list:
        print("\n".join(CASES))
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
