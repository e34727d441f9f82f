#!/usr/bin/env python3
"""The manual page of a Frangeur program, in French, made from what the
program prints for --aide and --version, so that the page and the help
cannot say different things.

The help is laid out as the programs write it: "Usage : " lines first, then
paragraphs, then the options, each an indented line whose description starts
at column 29 (or on the next lines when the option is longer), with headings
indented by two spaces and ending in " :", then the closing paragraphs.

Usage: aide2man.py PROGRAM NAME SUMMARY DATE SEE_ALSO OUTPUT
  PROGRAM   the program to run (its --aide and --version)
  NAME      the command's name, as the page is titled
  SUMMARY   what it does, for the NOM line
  DATE      the date of the release (YYYY-MM-DD)
  SEE_ALSO  the related pages, comma separated ("frangeur-calc(1),mpirun(1)")
  OUTPUT    the page written
"""

import re
import subprocess
import sys

DESCRIPTION_COLUMN = 29


def roff_text(text):
    """Text escaped for roff: backslashes, and dashes that start an option."""
    text = text.replace("\\", "\\e")
    return re.sub(r"(?<![\w-])(-+)(?=[\w])", lambda m: "\\-" * len(m.group(1)), text)


def roff_line(text):
    """One line of running text; a leading dot or quote would be a request."""
    text = roff_text(text)
    return "\\&" + text if text[:1] in (".", "'") else text


def option_heading(usage):
    """"-o, --sortie FICHIER" in bold names and italic values."""
    parts = []
    # Names are parted by ", -"; a value may hold commas of its own ("A,B").
    for names in re.split(r",\s+(?=-)", usage):
        words = names.split(" ", 1)
        item = "\\fB" + roff_text(words[0]) + "\\fR"
        if len(words) > 1:
            item += " \\fI" + roff_text(words[1]) + "\\fR"
        parts.append(item)
    return ", ".join(parts)


def parse(help_text):
    lines = help_text.rstrip("\n").split("\n")
    if not lines or not lines[0].startswith("Usage : "):
        sys.exit("aide2man : l'aide ne commence pas par « Usage : »")
    synopsis = [lines[0][len("Usage : "):].strip()]
    i = 1
    while i < len(lines) and lines[i].startswith(" ") and lines[i].strip():
        synopsis.append(lines[i].strip())
        i += 1

    # Blocks between blank lines, each told apart by its first line.
    blocks, block = [], []
    for line in lines[i:] + [""]:
        if line.strip():
            block.append(line)
        elif block:
            blocks.append(block)
            block = []

    def is_option(line):
        return re.match(r"^ {2,%d}-" % (DESCRIPTION_COLUMN - 2), line) is not None

    description, options, notes = [], [], []
    for block in blocks:
        if block[0].startswith(" "):
            options.append(block)
        elif options:
            notes.append(block)
        else:
            description.append(block)

    # The options: (heading or None, [(usage, description lines)]).
    groups = [(None, [])]
    for block in options:
        heading = []
        for line in block:
            if is_option(line):
                if heading:
                    groups.append((" ".join(heading).rstrip(" :"), []))
                    heading = []
                if len(line) > DESCRIPTION_COLUMN and line[DESCRIPTION_COLUMN - 1] == " ":
                    usage, text = line[:DESCRIPTION_COLUMN], line[DESCRIPTION_COLUMN:]
                else:
                    usage, text = line, ""
                groups[-1][1].append((usage.strip(), [text.strip()] if text.strip() else []))
            elif line.startswith(" " * DESCRIPTION_COLUMN) and groups[-1][1]:
                groups[-1][1][-1][1].append(line.strip())
            else:
                heading.append(line.strip())
        if heading:
            sys.exit("aide2man : titre sans options : " + " ".join(heading))
    return synopsis, description, groups, notes


def paragraphs(blocks):
    out = []
    for block in blocks:
        out.append(".PP")
        out.extend(roff_line(line.strip()) for line in block)
    return out


def manual_page(name, summary, version, date, see_also, help_text):
    synopsis, description, groups, notes = parse(help_text)
    out = [
        "'\\\" -*- coding: UTF-8 -*-",
        ".\\\" Écrite à partir de « %s --aide » : ne pas la modifier." % name,
        '.TH %s 1 "%s" "Frangeur %s" "Commandes utilisateur"' % (name.upper(), date, version),
        # groff's hyphenation patterns are English ones: no hyphenation.
        ".nh",
        ".SH NOM",
        "%s \\- %s" % (name, roff_text(summary)),
        ".SH SYNOPSIS",
    ]
    for n, line in enumerate(synopsis):
        if n:
            out.append(".br")
        out.append(roff_line(line).replace(name, "\\fB%s\\fR" % name, 1))
    out.append(".SH DESCRIPTION")
    out.extend(paragraphs(description)[1:])
    out.append(".SH OPTIONS")
    for heading, items in groups:
        if heading:
            out.append('.SS "%s"' % roff_text(heading).replace('"', '""'))
        for usage, text in items:
            out.append(".TP")
            out.append(option_heading(usage))
            out.extend(roff_line(line) for line in text)
    if notes:
        out.append(".SH NOTES")
        out.extend(paragraphs(notes)[1:])
    out.append('.SH "VOIR AUSSI"')
    pages = [p for p in see_also.split(",") if p]
    for n, page in enumerate(pages):
        title, section = re.match(r"(.+)\((\w+)\)$", page).groups()
        out.append(".BR %s (%s)%s" % (roff_text(title), section, "," if n + 1 < len(pages) else ""))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    program, name, summary, date, see_also, output = sys.argv[1:]
    run = lambda option: subprocess.run(
        [program, option], check=True, capture_output=True, text=True).stdout
    version = run("--version").split()[-1]
    page = manual_page(name, summary, version, date, see_also, run("--aide"))
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
