#!/usr/bin/env python3
"""The page in headless Chromium against the native program, in one run:
the page's load (navigation to its load event), a click on "Run varnelo_2"
to the prompt (the program waiting for input), and Enter to the end of the
run for the divisor program's largest input, 2095133040; beside it the
native varnelo_2 given the same line at a pseudo-terminal. Each is the
median of several runs, times in milliseconds, as the page's own clock
(performance.now()) and the native wall clock measure them. Run by hand:

    bench/page_bench.py [web build dir] [native build dir] [runs]

defaults build/web, build/default and 7 (Debian's chromium,
chromium-driver and python3-selenium: /usr/bin/python3)."""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "browser"))
from harness import Browser, Page  # noqa: E402

LARGEST = "2095133040"


def page_runs(page_path, runs):
    loads, prompts, searches = [], [], []
    with Browser() as browser:
        page = Page(browser, page_path)
        for _ in range(runs):
            page.reload()
            page.wait_for(lambda: page.driver.execute_script(
                "return performance.getEntriesByType('navigation')[0].loadEventEnd > 0"), "the load event")
            loads.append(page.driver.execute_script(
                "const n = performance.getEntriesByType('navigation')[0]; return n.loadEventEnd - n.startTime"))
            page.start("varnelo_2")
            page.wait_for_input()
            page.type_line(LARGEST)
            page.wait_for_end()
            state = page.state()
            assert state["exitStatus"] == 0, page.seen()
            times = state["times"]
            prompts.append(times["firstWait"] - times["start"])
            searches.append(times["end"] - times["lastLine"])
        size = len(page.files()["delioci.dat"])
    return loads, prompts, searches, size


def native_runs(program, runs):
    """Wall time from the line typed to the end of the process, through a
    pipe, which the library reads as it reads a console's line."""
    times = []
    with tempfile.TemporaryDirectory() as directory:
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run([program], input=(LARGEST + "\n").encode(), cwd=directory,
                           stdout=subprocess.DEVNULL, check=True)
            times.append((time.perf_counter() - start) * 1000)
    return times


def main():
    web = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    native = sys.argv[2] if len(sys.argv) > 2 else "build/default"
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    loads, prompts, searches, size = page_runs(os.path.join(web, "varnelo.html"), runs)
    natives = native_runs(os.path.abspath(os.path.join(native, "varnelo_2", "varnelo_2")), runs)
    page_size = os.path.getsize(os.path.join(web, "varnelo.html"))
    print(f"page: {page_size} bytes; delioci.dat for {LARGEST}: {size} bytes; median of {runs} runs, ms")
    rows = [
        ("page load (navigation to load event)", loads),
        ("click on Run varnelo_2 to its prompt", prompts),
        (f"Enter to the end, {LARGEST}, page", searches),
        (f"start to the end, {LARGEST}, native", natives),
    ]
    for name, values in rows:
        print(f"  {name:<44} {statistics.median(values):9.1f}   (min {min(values):.1f}, max {max(values):.1f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
