"""What the page's tests and its benchmark share: headless Chromium driven by
chromedriver through Selenium, with the page opened from file:// and the
network shut off; the page's own view of a run (window.varneloPage); and the
native programs run at a pseudo-terminal the way a console gives them
lines, for the bytes the page must match.

No wait here is a time limit on the work: each gives up only when nothing
has changed for HANG_SECONDS (no byte shown, nothing on the screen, no
change of state), and then says what it saw."""

import fcntl
import os
import pty
import select
import shutil
import signal
import subprocess
import tempfile
import termios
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
    """One headless Chromium with a new, empty profile, closed with the object."""

    def __init__(self):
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
        self.wait_for(lambda: self.driver.execute_script("return !!window.varneloPage"), "the page to start")

    def reload(self):
        self.driver.refresh()
        self.wait_for(lambda: self.driver.execute_script("return !!window.varneloPage"), "the page to start again")

    def state(self):
        s = self.driver.execute_script("return window.varneloPage.state()")
        s["stdout"] = bytes(s["stdout"])
        s["stderr"] = bytes(s["stderr"])
        return s

    def files(self):
        return {name: bytes(b) for name, b in self.driver.execute_script("return window.varneloPage.files()").items()}

    def screen(self):
        return self.driver.execute_script("return window.varneloPage.screen()")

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

    def wait_for(self, condition, what):
        """Waits until `condition()` holds; gives up only after HANG_SECONDS
        without any change in what the page shows."""
        last = None
        changed = time.monotonic()
        while True:
            if condition():
                return
            try:
                now = repr((self.state(), self.screen()))
            except Exception:
                now = None
            if now != last:
                last, changed = now, time.monotonic()
            elif time.monotonic() - changed > HANG_SECONDS:
                raise Hang(f"waited {HANG_SECONDS} s with no change for {what}\n{self.seen()}")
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
        self.driver.execute_script("window.varneloPage.paste(arguments[0])", text)

    def download(self, name):
        """The download link of a file: its download name and the bytes of its blob."""
        link = self.driver.find_element(By.CSS_SELECTOR, f'tr[data-file="{name}"] a')
        data = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "fetch(arguments[0]).then(r => r.arrayBuffer()).then(b => done(Array.from(new Uint8Array(b))))",
            link.get_attribute("href"))
        return link.get_attribute("download"), bytes(data)

    def delete(self, name):
        self.driver.find_element(By.CSS_SELECTOR, f'button[data-delete="{name}"]').click()


CTRL_C = b"\x03"
CTRL_D = b"\x04"
CTRL_Z = b"\x1a"


def run_native(program, lines, files=None, interrupt=False):
    """Runs a native program at a pseudo-terminal set as a Windows console
    gives a program its input: one line per read, CR LF as typed, no echo,
    no output processing; Ctrl+D at the start of a line ends the input and
    Ctrl+C interrupts. Each line is typed once the program waits for it
    (it sleeps in a read of the terminal). `files`: name -> bytes in its
    working directory first.
    Returns (stdout, stderr, status or None when interrupted, files after,
    transcript): the transcript is what a console shows, from a second
    run with standard error at the terminal too (its kind changes nothing
    of the run), with each typed line echoed where it was read."""
    out, err, status, after, _ = run_at_terminal(program, lines, files, interrupt, False)
    _, _, _, _, transcript = run_at_terminal(program, lines, files, interrupt, True)
    return out, err, status, after, transcript


def run_at_terminal(program, lines, files, interrupt, errors_at_terminal):
    directory = tempfile.mkdtemp(prefix="varnelo-native-")
    try:
        for name, data in (files or {}).items():
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data)
        master, slave = pty.openpty()
        settings = termios.tcgetattr(slave)
        settings[0] = 0                                  # CR stays CR
        settings[1] = 0                                  # no output processing
        settings[3] = termios.ICANON | termios.ISIG      # one line per read, no echo
        settings[6] = [b"\0"] * len(settings[6])
        settings[6][termios.VEOF] = CTRL_D
        settings[6][termios.VINTR] = CTRL_C
        settings[6][termios.VMIN] = 1
        termios.tcsetattr(slave, termios.TCSANOW, settings)

        def controlling_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        err_read, err_write = os.pipe()
        process = subprocess.Popen([program], stdin=slave, stdout=slave,
                                   stderr=slave if errors_at_terminal else err_write, cwd=directory,
                                   preexec_fn=controlling_terminal)
        os.close(slave)
        os.close(err_write)
        out, err, transcript = b"", b"", b""
        pending = list(lines) + ([CTRL_C] if interrupt else [])
        changed = time.monotonic()
        open_fds = {master, err_read}
        while open_fds:
            ready, _, _ = select.select(list(open_fds), [], [], POLL_SECONDS)
            for fd in ready:
                try:
                    data = os.read(fd, 65536)
                except OSError:
                    data = b""
                if not data:
                    open_fds.discard(fd)
                    continue
                changed = time.monotonic()
                if fd == master:
                    out += data
                    transcript += data
                else:
                    err += data
            if ready:
                continue
            if process.poll() is not None:
                if master in open_fds and not select.select([master], [], [], 0)[0]:
                    break
                continue
            if pending and waits_for_terminal(process.pid):
                line = pending.pop(0)
                os.write(master, line)
                transcript += echo_of(line)
                changed = time.monotonic()
            elif time.monotonic() - changed > HANG_SECONDS:
                process.kill()
                raise Hang(f"{program} made no progress for {HANG_SECONDS} s\nstdout: {out!r}\nstderr: {err!r}")
        process.wait()
        os.close(master)
        os.close(err_read)
        status = process.returncode
        if interrupt:
            assert status == -signal.SIGINT, f"{program} was not ended by Ctrl+C: {status}"
            status = None
        after = {}
        for name in sorted(os.listdir(directory)):
            with open(os.path.join(directory, name), "rb") as f:
                after[name] = f.read()
        return out, err, status, after, transcript
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def waits_for_terminal(pid):
    """Whether the process sleeps in a read of its terminal: it sleeps, in
    the kernel's wait of a terminal read where the kernel names the place
    (its wchan; "0" where it does not). The programs sleep nowhere else:
    their output is read as it comes."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open(f"/proc/{pid}/wchan") as f:
            where = f.read()
    except OSError:
        return False
    return state == "S" and (where in ("", "0") or "tty" in where or "wait_woken" in where)


def echo_of(line):
    """What the page's console shows of a typed line."""
    if line == CTRL_D:
        return b""
    if line == CTRL_C:
        return b"^C\r\n"
    return line.replace(CTRL_Z, b"^Z")


def screen_of(transcript):
    """The lines a terminal shows for these bytes (text, CR, LF and
    backspace only; a form feed, the line control's page advance, and a
    vertical tab move down a line as LF does, as in any VT terminal), as
    window.varneloPage.screen() gives them: cells written with a blank are
    kept, empty lines at the end dropped."""
    lines = [[]]
    column = 0
    for byte in transcript:
        if byte == 13:
            column = 0
        elif byte in (10, 11, 12):
            lines.append([])
        elif byte == 8:
            column = max(0, column - 1)
        else:
            if column == 80:  # the page's terminal is 80 columns wide
                lines.append([])
                column = 0
            line = lines[-1]
            while len(line) < column:
                line.append(" ")
            if column < len(line):
                line[column] = chr(byte)
            else:
                line.append(chr(byte))
            column += 1
    text = ["".join(line) for line in lines]
    while text and text[-1] == "":
        text.pop()
    return text
