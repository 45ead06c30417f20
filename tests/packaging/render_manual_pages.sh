#!/bin/sh
# Renders each manual page the way lintian does (man with its warnings on,
# for a terminal 80 columns wide) and with every groff warning enabled;
# any message at all is a failure.
#   render_manual_pages.sh PAGE...
set -eu
status=0
for page; do
    messages=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null)
    messages=$messages$(groff -man -ww -b -z "$page" 2>&1)
    if [ -n "$messages" ]; then
        echo "$page does not render cleanly:" >&2
        echo "$messages" >&2
        status=1
    fi
    # The page has the sections a reader looks for.
    text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" DIAGNOSTICS FILES EXAMPLES; do
        printf '%s\n' "$text" | grep -qx "$section" || { echo "$page has no section $section" >&2; status=1; }
    done
done
exit $status
