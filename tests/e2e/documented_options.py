#!/usr/bin/env python3
"""Every option a program lists in its --aide is in its manual page and in
its bash completion, and neither offers one that --aide does not list.

Usage: documented_options.py MAN_DIR COMPLETION PROGRAM [PROGRAM...]
  MAN_DIR     the folder of the built manual pages (PROGRAM.1)
  COMPLETION  the completion script of frangeur-calc and frangeur-calc-mpi
  PROGRAM     a built program; those whose name holds "calc" are completed
"""

import os
import re
import subprocess
import sys

DESCRIPTION_COLUMN = 29
OPTION = re.compile(r"(?<![\w-])(--?[a-z][\w-]*)")


def help_options(program):
    text = subprocess.run([program, "--aide"], check=True, capture_output=True,
                          text=True).stdout
    options = set()
    for line in text.splitlines():
        if re.match(r"^ {2,%d}-" % (DESCRIPTION_COLUMN - 2), line):
            usage = line
            if len(line) > DESCRIPTION_COLUMN and line[DESCRIPTION_COLUMN - 1] == " ":
                usage = line[:DESCRIPTION_COLUMN]
            options.update(OPTION.findall(usage))
    return options


def manual_options(page):
    lines = open(page, encoding="utf-8").read().split("\n")
    options = set()
    for previous, line in zip(lines, lines[1:]):
        if previous == ".TP":
            for bold in re.findall(r"\\fB(.*?)\\fR", line):
                options.update(OPTION.findall(bold.replace("\\-", "-")))
    return options


def completed_options(script, command):
    shell = r'''
        source /usr/share/bash-completion/bash_completion
        source "$1"
        COMP_WORDS=("$2" -)
        COMP_CWORD=1
        COMP_LINE="$2 -"
        COMP_POINT=${#COMP_LINE}
        _frangeur_calc "$2" - "$2"
        printf '%s\n' "${COMPREPLY[@]}"
    '''
    out = subprocess.run(["bash", "-c", shell, "_", script, command], check=True,
                         capture_output=True, text=True).stdout
    return set(out.split())


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    man_dir, completion, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = []

    def compare(what, listed, found):
        for option in sorted(listed - found):
            failures.append("%s lacks %s, which --aide lists" % (what, option))
        for option in sorted(found - listed):
            failures.append("%s has %s, which --aide does not list" % (what, option))

    for program in programs:
        name = os.path.basename(program)
        listed = help_options(program)
        if len(listed) < 2:
            failures.append("%s --aide lists no options" % name)
        compare("%s(1)" % name, listed, manual_options(os.path.join(man_dir, name + ".1")))
        if "calc" in name:
            compare("the completion of " + name, listed, completed_options(completion, name))
    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("PASS: %d programs, their manual pages and completion agree" % len(programs))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
