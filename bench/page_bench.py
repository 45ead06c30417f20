#!/usr/bin/env python3
"""The page in headless Chromium against the native program, in one run:
the page's load (navigation to its load event), a click on "Run varnelo_2"
to the prompt (the program waiting for input), Enter to the end of the run
for the divisor program's largest input, 2095133040, and for 27; beside
them the native varnelo_2 at a pseudo-terminal, the same line typed once it
waits, Enter to its exit. The page is loaded once and run again and again,
as a user runs it; each figure is the median of several runs, in
milliseconds, by the page's own clock (performance.now()) and the native
wall clock. Run by hand:

    bench/page_bench.py [web build dir] [native build dir] [runs]

defaults build/web, build/default and 9 (Debian's chromium,
chromium-driver and python3-selenium: /usr/bin/python3)."""

import os
import pty
import select
import statistics
import subprocess
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "browser"))
from harness import Browser, Page  # noqa: E402

LARGEST = "2095133040"
INPUTS = [LARGEST, "27"]
PROMPT = b"traze"


def page_runs(page_path, runs):
    loads, prompts = [], []
    ends, heard = {line: [] for line in INPUTS}, {line: [] for line in INPUTS}
    with Browser() as browser:
        page = Page(browser, page_path)
        page.wait_for(lambda: page.driver.execute_script(
            "return performance.getEntriesByType('navigation')[0].loadEventEnd > 0"), "the load event")
        loads.append(page.driver.execute_script(
            "const n = performance.getEntriesByType('navigation')[0]; return n.loadEventEnd - n.startTime"))
        for _ in range(runs):
            for line in INPUTS:
                page.start("varnelo_2")
                page.wait_for_input()
                page.type_line(line)
                page.wait_for_end()
                state = page.state()
                assert state["exitStatus"] == 0, page.seen()
                times = state["times"]
                prompts.append(times["firstWait"] - times["start"])
                ends[line].append(times["exit"] - times["lastLine"])
                heard[line].append(times["end"] - times["lastLine"])
                if line == LARGEST:
                    size = len(page.files()["delioci.dat"])
    return loads, prompts, ends, heard, size


def native_run(program, line, directory):
    """Wall time from Enter, typed once the program waits at its prompt on a
    pseudo-terminal set as a console gives lines (no echo), to its exit."""
    controller, terminal = pty.openpty()
    attributes = termios.tcgetattr(terminal)
    attributes[3] &= ~termios.ECHO
    termios.tcsetattr(terminal, termios.TCSANOW, attributes)
    process = subprocess.Popen([program], stdin=terminal, stdout=terminal, stderr=terminal, cwd=directory,
                               start_new_session=True)
    os.close(terminal)
    shown = b""
    while PROMPT not in shown:
        ready, _, _ = select.select([controller], [], [], 60)
        assert ready, f"{program} showed no prompt: {shown!r}"
        shown += os.read(controller, 4096)
    # The program has asked; its read waits for the line.
    time.sleep(0.01)
    start = time.perf_counter()
    os.write(controller, (line + "\r").encode())
    while True:
        ready, _, _ = select.select([controller], [], [], 60)
        assert ready, f"{program} did not end"
        try:
            if not os.read(controller, 4096):
                break
        except OSError:  # the terminal's other side has closed: the program has ended
            break
    process.wait()
    elapsed = (time.perf_counter() - start) * 1000
    os.close(controller)
    assert process.returncode == 0, process.returncode
    return elapsed


def native_runs(program, runs):
    ends = {line: [] for line in INPUTS}
    with tempfile.TemporaryDirectory() as directory:
        for _ in range(runs):
            for line in INPUTS:
                ends[line].append(native_run(program, line, directory))
    return ends


def main():
    web = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    native = sys.argv[2] if len(sys.argv) > 2 else "build/default"
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    loads, prompts, page_ends, page_heard, size = page_runs(os.path.join(web, "varnelo.html"), runs)
    native_ends = native_runs(os.path.abspath(os.path.join(native, "varnelo_2", "varnelo_2")), runs)
    page_size = os.path.getsize(os.path.join(web, "varnelo.html"))
    print(f"page: {page_size} bytes; delioci.dat for {LARGEST}: {size} bytes; median of {runs} runs, ms")
    rows = [("page load (navigation to load event)", loads), ("click on Run varnelo_2 to its prompt", prompts)]
    for line in INPUTS:
        rows += [(f"Enter to the end, {line}, page", page_ends[line]),
                 (f"Enter to the end heard by the page, {line}", page_heard[line]),
                 (f"Enter to the end, {line}, native at a terminal", native_ends[line])]
    for name, values in rows:
        print(f"  {name:<46} {statistics.median(values):9.1f}   (min {min(values):.1f}, max {max(values):.1f})")
    for line in INPUTS:
        ratio = statistics.median(page_ends[line]) / statistics.median(native_ends[line])
        print(f"  Enter to the end, {line}: the page takes {ratio:.2f} times the native program's time")
    return 0


if __name__ == "__main__":
    sys.exit(main())
