#!/usr/bin/env python3
"""The page function's own words in the page as a browser reads them: a small
project of its own, configured with this machine's CMake in a scratch
folder, makes two pages with textio_add_page (cmake/web_page.cmake) from the
module the web build made of varnelo_2, one with a title, heading, about,
program row, database and old files' key full of what HTML and JSON take
as their own (<, &, >, ", \\, </script>, <!--), one with none given. Each
page, opened in headless Chromium, must start, and show each text as it
was given: its <title>, its <h1>, the sentence under it, the programs'
table and #page-settings, with no element made of them.

    page_texts_test.py --source SOURCE_DIR --web-build WEB_BUILD --work DIR
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

import harness
from harness import Browser, Page

ODD = {
    "TITLE": 'a <b>bold</b> & "quoted" title',
    "HEADING": "x</h1><i>y</i> & z",
    "ABOUT": "1 < 2 && 3 > 2 <!-- not a comment -->",
    "DATABASE": 'files "of" <this> page\\',
    "OLD_FILES_KEY": 'old\\key "1" </script>',
}
# A program row: name|what it does|the file it writes|module.
ODD_ROW = ['odd "one"', 'says \\ "hi" </script><!-- then & <b>', 'out "1" \\.dat', "varnelo_2"]

PROJECT = """cmake_minimum_required(VERSION 3.20)
project(page_texts NONE)
set(TEXTIO_PAGE_FILES ${SOURCE}/web)
set(TEXTIO_PAGE_XTERM ${WEB_BUILD}/web/npm/node_modules/@xterm/xterm)
set(TEXTIO_PAGE_DEPENDS "")
include(${SOURCE}/cmake/web_page.cmake)
# The web build's varnelo_2 and its page module, as they are.
add_executable(varnelo_2 IMPORTED)
set_target_properties(varnelo_2 PROPERTIES IMPORTED_LOCATION ${WEB_BUILD}/varnelo_2/varnelo_2.js
                      TEXTIO_WEB_NODE_SCRIPT ON)
add_executable(varnelo_2_web_module IMPORTED)
set_target_properties(varnelo_2_web_module PROPERTIES
                      IMPORTED_LOCATION ${WEB_BUILD}/varnelo_2/varnelo_2_web_module.js)
textio_add_page(odd_page ${CMAKE_BINARY_DIR}/odd.html TITLE "${TITLE}" HEADING "${HEADING}" ABOUT "${ABOUT}"
                DATABASE "${DATABASE}" OLD_FILES_KEY "${OLD_FILES_KEY}" PROGRAMS "${ROW}")
textio_add_page(plain_page ${CMAKE_BINARY_DIR}/plain.html PROGRAMS "plain|the divisors|delioci.dat|varnelo_2")
"""

READ = """
const about = document.querySelector('header p').textContent;
return {
    title: document.title,
    heading: document.querySelector('h1').textContent,
    about: about.slice(0, about.indexOf(' Nothing is sent anywhere')),
    headings: document.querySelectorAll('h1').length,
    bold: document.querySelectorAll('b, i').length,
    table: JSON.parse(document.getElementById('program-table').textContent),
    settings: JSON.parse(document.getElementById('page-settings').textContent),
};"""


def check_equal(what, got, expected):
    if got != expected:
        raise AssertionError(f"{what} differs\n  page:     {got!r}\n  expected: {expected!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--web-build", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    project = os.path.join(args.work, "project")
    build = os.path.join(args.work, "build")
    os.makedirs(project)
    with open(os.path.join(project, "CMakeLists.txt"), "w") as file:
        file.write(PROJECT)
    texts = [f"-D{name}={text}" for name, text in ODD.items()] + ["-DROW=" + "|".join(ODD_ROW)]
    for command in [["cmake", "-S", project, "-B", build, "-G", "Ninja", f"-DSOURCE={os.path.abspath(args.source)}",
                     f"-DWEB_BUILD={os.path.abspath(args.web_build)}", *texts],
                    ["cmake", "--build", build]]:
        made = subprocess.run(command, capture_output=True, text=True)
        if made.returncode != 0:
            raise AssertionError(f"{' '.join(command)}:\n{made.stdout}{made.stderr}")

    module = {"factory": "createVarnelo2", "script": "varnelo_2_web_module", "simd": False}
    expected = {
        "odd.html": {
            "title": ODD["TITLE"], "heading": ODD["HEADING"], "about": ODD["ABOUT"], "headings": 1, "bold": 0,
            "table": [{"name": ODD_ROW[0], "about": ODD_ROW[1], "writes": ODD_ROW[2], "modules": [module]}],
            "settings": {"database": ODD["DATABASE"], "oldFilesKey": ODD["OLD_FILES_KEY"]},
        },
        "plain.html": {
            "title": "plain", "heading": "plain", "about": "A console program, run here in the browser.",
            "headings": 1, "bold": 0,
            "table": [{"name": "plain", "about": "the divisors", "writes": "delioci.dat", "modules": [module]}],
            "settings": {"database": "plain", "oldFilesKey": None},
        },
    }
    with Browser() as browser:
        for name, words in expected.items():
            page = Page(browser, os.path.join(build, name))
            check_equal(f"what {name} shows of its words", page.driver.execute_script(READ), words)
            check_equal(f"errors on the browser's console at {name}", page.console_errors(), [])
            print(f"{name}: as given")
    return 0


if __name__ == "__main__":
    sys.exit(main())
