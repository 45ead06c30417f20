#!/usr/bin/env python3
"""The page of a program of one's own, made by textio_add_page (the example
program's, examples/total), in a real headless Chromium opened from file://
with the network shut off. Each case of a case folder (a folder each: input,
stdout, stderr, status and the data files the run leaves) is typed at the
page's terminal, its lines one at a time, each once the program waits for
it, as the table cases of page_test.py type a row. What the run wrote to
standard output and standard error, its exit status, the files it left and
the screen must be those of the program for node run with the same lines
at a pseudo-terminal set as a Windows console hands over lines (what a
console shows of it); its report, exit status and files must also be the
case's, byte for byte. (Its standard output is the case's only where
standard input is no console: at a console, an input statement ends the
prompt's line before the user types.)

The page's title and heading must be those given to it.

    program_page_test.py --page total.html --program total --node-program build/total
                         --cases tests/packaging/total_cases --run-at-console PATH
                         --title TITLE --heading HEADING
"""

import argparse
import os
import sys

from selenium.webdriver.common.by import By

import harness
from harness import Browser, Page, run_native, screen_of
from page_test import RowLines, check_equal, seen

CASE_FILES = {"input", "stdout", "stderr", "status"}


def read_case(folder):
    """A case: its input lines, its stdout (from a pipe), stderr and status,
    and the data files the run leaves (every other file of the folder), by
    name."""
    def read(name):
        with open(os.path.join(folder, name), "rb") as file:
            return file.read()
    lines = read("input").split(b"\n")
    if lines.pop() != b"":
        raise AssertionError(f"{folder}/input: its last line has no end, which the page cannot type")
    files = {name: read(name) for name in sorted(os.listdir(folder)) if name not in CASE_FILES}
    return lines, read("stdout"), read("stderr"), int(read("status")), files


def empty_folder(page):
    """The page's folder with no file in it, each deleted as a user does."""
    for name in page.files():
        page.delete(name)
    check_equal("the files left", page.files(), {}, page)


def run_case(page, program, folder, node_program):
    lines, _, err, status, files = read_case(folder)
    empty_folder(page)
    page.start(program)
    typed = RowLines(lines)
    typed.do(page)
    page.wait_for_end()
    state = page.state()
    check_equal("standard error, against the case", state["stderr"], err, page)
    check_equal("exit status, against the case", state["exitStatus"], status, page)
    check_equal("the files, against the case", page.files(), files, page)
    native_out, native_err, native_status, native_files, transcript = run_native(node_program, typed.native(), {})
    check_equal("standard output", state["stdout"], native_out, page)
    check_equal("standard error", state["stderr"], native_err, page)
    check_equal("exit status", state["exitStatus"], native_status, page)
    check_equal("the files", page.files(), native_files, page)
    check_equal("the screen", seen(page.screen()), seen(screen_of(transcript)), page)
    word = page.status_line()
    # A page of one program offers that one again, and no other.
    check_equal("the page's word on the run", word, f"{program} ended with exit status {status}. Run it again.", page)
    check_equal("the programs offered", page.programs_offered(), [program], page)
    factory = page.programs_table()[program]["modules"][0]["factory"]
    check_equal("the module run", state["factory"], factory, page)
    check_equal("errors on the browser's console", page.console_errors(), [], page)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--program", required=True, help="the program's name in the page's table")
    parser.add_argument("--node-program", required=True, help="the program's script for node")
    parser.add_argument("--cases", required=True)
    parser.add_argument("--run-at-console", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("--heading", required=True)
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        parser.error(f"no page at {args.page}")
    harness.CONSOLE_RUNNER = args.run_at_console
    cases = sorted(name for name in os.listdir(args.cases) if os.path.isdir(os.path.join(args.cases, name)))
    if not cases:
        parser.error(f"no case in {args.cases}")
    with Browser() as browser:
        page = Page(browser, args.page)
        check_equal("the page's title", page.driver.title, args.title, page)
        check_equal("the page's heading", page.driver.find_element(By.TAG_NAME, "h1").text, args.heading, page)
        check_equal("the programs the page offers", page.programs_offered(), [args.program], page)
        for case in cases:
            try:
                run_case(page, args.program, os.path.join(args.cases, case), args.node_program)
            except AssertionError as failure:
                raise AssertionError(f"case {case}: {failure}") from None
            print(f"{case}: as the case")
        check_equal("what the page fetched", page.network_requests(), [], page)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
