"""What the page's tests and its benchmark share: headless Chromium driven by
chromedriver through Selenium, with the page opened from file:// and the
network shut off; the page's own view of a run (window.textioPage); and the
native programs run through the process runner at a pseudo-terminal the way
a console gives them lines, for the bytes the page must match.

No wait here is a time limit on the work: each gives up only when nothing
has changed for HANG_SECONDS (no byte shown, nothing on the screen, no
change of state), and then says what it saw."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HANG_SECONDS = 60
POLL_SECONDS = 0.02


class Hang(AssertionError):
    pass


def find_tool(setting, names):
    """The program a setting names, or the first of `names` on PATH."""
    given = os.environ.get(setting)
    if given:
        return given
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise AssertionError(f"none of {', '.join(names)} is on PATH (or set {setting})")


class Browser:
    """One headless Chromium with a new, empty profile, closed with the
    object; `prefs`: preferences of that profile (what a user set in its
    settings)."""

    def __init__(self, prefs=None):
        self.profile = tempfile.mkdtemp(prefix="varnelo-chromium-")
        options = Options()
        options.binary_location = find_tool("VARNELO_CHROMIUM", ["chromium", "chromium-browser"])
        for flag in [
            "--headless",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            f"--user-data-dir={self.profile}",
            # No network: every name resolves to nothing (but this
            # machine's own address, for a server of the test's) and any
            # request would go to a proxy that is not there.
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--proxy-server=http://127.0.0.1:9",
            "--window-size=1200,1000",
        ]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        if prefs:
            options.add_experimental_option("prefs", prefs)
        # What the page's scripts report on the browser's console.
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(executable_path=find_tool("VARNELO_CHROMEDRIVER", ["chromedriver"]))
        self.driver = webdriver.Chrome(service=service, options=options)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """The page in a browser, and what a user does there."""

    def __init__(self, browser, path):
        self.driver = browser.driver
        self.path = path
        self.open("file://" + os.path.abspath(path))

    def open(self, url):
        self.driver.get(url)
        self.wait_for_start("the page to start")

    def new_tab(self):
        """The same page opened in a new tab of the same browser, which the
        driver then commands (driver.switch_to.window goes back)."""
        self.driver.switch_to.new_window("tab")
        return Page(self, self.path)

    def reload(self):
        self.driver.refresh()
        self.wait_for_start("the page to start again")

    def wait_for_start(self, what):
        """Waits for the page's script, then for its folder to be read (or
        found missing): until then the page lists nothing and runs nothing."""
        self.wait_for(lambda: self.driver.execute_script("return !!window.textioPage"), what)
        self.driver.execute_script(
            "const seen = () => { window.textioFolderSeen = true; };"
            "window.textioPage.ready.then(seen, seen);")
        self.wait_for(lambda: self.driver.execute_script("return window.textioFolderSeen === true"),
                      "the page's folder to be read")

    def state(self):
        s = self.driver.execute_script("return window.textioPage.state()")
        s["stdout"] = bytes(s["stdout"])
        s["stderr"] = bytes(s["stderr"])
        return s

    def programs_table(self):
        """The build's table of the programs the page runs, by name."""
        rows = self.driver.execute_script("return JSON.parse(document.getElementById('program-table').textContent)")
        return {row["name"]: row for row in rows}

    def files(self):
        return {name: bytes(b) for name, b in self.driver.execute_script("return window.textioPage.files()").items()}

    def screen(self):
        return self.driver.execute_script("return window.textioPage.screen()")

    def status_line(self):
        return self.driver.find_element(By.ID, "status").text

    def programs_offered(self):
        """The programs whose Run button can be clicked."""
        return [button.get_attribute("data-program")
                for button in self.driver.find_elements(By.CSS_SELECTOR, "button[data-program]") if button.is_enabled()]

    def console_errors(self):
        """The errors on the browser's console since the last call."""
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def network_requests(self):
        """Every resource the page asked for other than itself and blobs."""
        return self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)"
            ".filter(n => !n.startsWith('blob:') && !n.startsWith('data:'))")

    def seen(self):
        try:
            s = self.state()
            return (f"state: running={s['running']} waiting={s['waitingForInput']} status={s['exitStatus']} "
                    f"interrupted={s['interrupted']}\nstdout: {s['stdout']!r}\nstderr: {s['stderr']!r}\n"
                    "screen:\n" + "\n".join("  |" + line for line in self.screen()))
        except Exception as error:  # the page itself may be what has gone
            return f"(the page cannot be read: {error})"

    def wait_for(self, condition, what, progress=None):
        """Waits until `condition()` holds; gives up only after HANG_SECONDS
        without any change in what the page shows (or, given, in what
        `progress()` answers)."""
        last = None
        changed = time.monotonic()
        while True:
            if condition():
                return
            try:
                now = repr(progress() if progress else (self.state(), self.screen()))
            except Exception:
                now = None
            if now != last:
                last, changed = now, time.monotonic()
            elif time.monotonic() - changed > HANG_SECONDS:
                raise Hang(f"waited {HANG_SECONDS} s with no change for {what}\n"
                           + (f"last seen: {last}\n" if progress else "") + self.seen())
            time.sleep(POLL_SECONDS)

    def start(self, program):
        self.driver.find_element(By.CSS_SELECTOR, f'button[data-program="{program}"]').click()
        self.wait_for(lambda: self.state()["program"] == program and
                      (self.state()["running"] or self.state()["exitStatus"] is not None), f"{program} to start")

    def wait_for_input(self):
        self.wait_for(lambda: self.state()["waitingForInput"], "the program to wait for input")

    def wait_for_end(self):
        self.wait_for(lambda: not self.state()["running"], "the run to end")
        self.wait_for(lambda: self.state()["screenSettled"], "the terminal to show everything")

    def keys(self, *keys):
        """Keys typed at the terminal, as a user types them."""
        target = self.driver.find_element(By.CSS_SELECTOR, "#terminal textarea")
        actions = ActionChains(self.driver)
        actions.click(self.driver.find_element(By.ID, "terminal"))
        for key in keys:
            if isinstance(key, tuple):  # (modifier, key)
                actions.key_down(key[0], target).send_keys_to_element(target, key[1]).key_up(key[0], target)
            else:
                actions.send_keys_to_element(target, key)
        actions.perform()

    def type_line(self, text):
        self.keys(text, Keys.ENTER)

    def paste(self, text):
        self.driver.execute_script("window.textioPage.paste(arguments[0])", text)

    def download(self, name):
        """A file's download link clicked as a user clicks it, into a folder
        of its own that the browser is told to save downloads in: the name
        the file is saved under and its bytes."""
        folder = tempfile.mkdtemp(prefix="varnelo-download-")
        try:
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": folder})
            self.driver.find_element(By.CSS_SELECTOR, f'tr[data-file="{name}"] a').click()

            def saved():
                # Chromium writes a download under a name of its own
                # (.crdownload) and gives it its name once it is whole.
                return sorted((entry.name, entry.stat().st_size) for entry in os.scandir(folder))

            self.wait_for(lambda: len(saved()) == 1 and not saved()[0][0].endswith(".crdownload"),
                          f"the download of {name}", progress=saved)
            [(saved_name, _)] = saved()
            with open(os.path.join(folder, saved_name), "rb") as file:
                return saved_name, file.read()
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def file_rows(self):
        """The rows of the list of files as a user reads them: each row's text."""
        return self.driver.execute_script("return [...document.querySelectorAll('#files tr')].map(r => r.textContent)")

    def delete(self, name):
        """Deletes a file as a user does, and waits, as a user sees, until
        the list no longer holds it: the folder's storage has let it go."""
        self.driver.find_element(By.CSS_SELECTOR, f'button[data-delete="{name}"]').click()
        self.wait_for(lambda: name not in self.files(), f"{name} to be deleted")


CTRL_C = b"\x03"
CTRL_D = b"\x04"
CTRL_Z = b"\x1a"


# The process runner's command that runs a native program at a console's
# pseudo-terminal (tests/support/run_at_console.cpp); page_test.py sets it
# from --run-at-console.
CONSOLE_RUNNER = None


def run_native(program, lines, files=None, interrupt=False):
    """Runs a native program through the process runner at a
    pseudo-terminal set as a Windows console gives a program its input:
    one line per read, CR LF as typed, no echo, no output processing;
    Ctrl+D at the start of a line ends the input and Ctrl+C interrupts.
    Each line is typed once the program waits for it, and Ctrl+C, with
    `interrupt`, once it waits after the last. `files`: name -> bytes in
    its working directory first.
    Returns (stdout, stderr, status or None when interrupted, files after,
    transcript): the transcript is what a console shows, from a second
    run with standard error at the terminal too (its kind changes nothing
    of the run), with each typed line echoed where it was read."""
    if not CONSOLE_RUNNER:
        raise AssertionError("no console runner: give page_test.py --run-at-console")
    request = b"".join(record(f"file {name}", data) for name, data in (files or {}).items())
    request += b"".join(record("line", line) for line in lines)
    if interrupt:
        request += record("interrupt", b"")
    ran = subprocess.run([CONSOLE_RUNNER, program], input=request, capture_output=True)
    if ran.returncode != 0:
        raise Hang(f"{program} at the console's terminal: {ran.stderr.decode(errors='replace')}")
    out, err, status, after, transcript = b"", b"", None, {}, b""
    for words, data in records(ran.stdout):
        if words == ["stdout"]:
            out = data
        elif words == ["stderr"]:
            err = data
        elif words == ["status"]:
            status = int(data)
        elif words[0] == "file":
            after[words[1]] = data
        elif words == ["shown"]:
            transcript += data
        elif words == ["typed"]:
            transcript += echo_of(data)
    if interrupt:
        assert status == 128 + signal.SIGINT, f"{program} was not ended by Ctrl+C: {status}"
        status = None
    return out, err, status, after, transcript


def record(header, data):
    """One record of the console runner's framing: a header line whose
    last word is the length of the bytes that follow, the bytes, LF."""
    return f"{header} {len(data)}\n".encode() + data + b"\n"


def records(data):
    """The (header words, bytes) of each record in `data`."""
    at = 0
    while at < len(data):
        end = data.index(b"\n", at)
        words = data[at:end].decode().split()
        size = int(words.pop())
        yield words, data[end + 1:end + 1 + size]
        at = end + 1 + size + 1


def echo_of(line):
    """What the page's console shows of a typed line."""
    if line == CTRL_D:
        return b""
    if line == CTRL_C:
        return b"^C\r\n"
    return line.replace(CTRL_Z, b"^Z")


# The glyph a Windows console shows for each byte in its OEM code page,
# 437 (web/console_screen.js shows the same): 0x00 blank, the pictures of
# 0x01-0x1F, ASCII, the house of 0x7F, the letters and boxes of 0x80-0xFF.
CP437_GLYPHS = (
    " \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
    "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
    + "".join(chr(c) for c in range(0x20, 0x7f)) + "\u2302"
    + bytes(range(0x80, 0x100)).decode("cp437"))
assert len(CP437_GLYPHS) == 256


def screen_of(transcript):
    """The lines a Windows console shows for these bytes, as
    window.textioPage.screen() gives them: CR to the start of the row, LF
    to the start of the next, backspace one column back, a tab blanks to
    the next multiple of eight, BEL nothing; every other byte is its code
    page 437 glyph (a form feed, the line control's page advance, is the
    glyph U+2640, which a blank written over it hides). Cells written with
    a blank are kept, empty lines at the end dropped."""
    lines = [[]]
    column = 0
    columns = 80  # the page's terminal is 80 columns wide

    def put(glyph):
        nonlocal column
        if column == columns:
            lines.append([])
            column = 0
        line = lines[-1]
        while len(line) < column:
            line.append(" ")
        if column < len(line):
            line[column] = glyph
        else:
            line.append(glyph)
        column += 1

    for byte in transcript:
        if byte == 13:
            column = 0
        elif byte == 10:
            lines.append([])
            column = 0
        elif byte == 8:
            column = max(0, min(column, columns - 1) - 1)
        elif byte == 9:
            for _ in range(8 - column % 8):
                put(" ")
        elif byte == 7:
            pass
        else:
            put(CP437_GLYPHS[byte])
    text = ["".join(line) for line in lines]
    while text and text[-1] == "":
        text.pop()
    return text
