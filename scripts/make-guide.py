#!/usr/bin/env python3
"""Writes the player's guide for one system from doc/guide.txt.

    make-guide.py windows|linux VERSION SOURCE OUTPUT

The source is plain text in blocks: a line "[windows]" or "[linux]" begins
text for that system alone, "[both]" text for both. @VERSION@ becomes the
release's version. The Windows guide gets Windows's line ends, for Notepad.
"""
import sys

MARKERS = {"[windows]": {"windows"}, "[linux]": {"linux"}, "[both]": {"windows", "linux"}}


def guide(system, version, text):
    shown, lines = MARKERS["[both]"], []
    for line in text.splitlines():
        if line.strip() in MARKERS:
            shown = MARKERS[line.strip()]
        elif system in shown:
            lines.append(line.replace("@VERSION@", version))
    return "\n".join(lines) + "\n"


def main():
    system, version, source, output = sys.argv[1:5]
    if system not in ("windows", "linux"):
        sys.exit("make-guide.py: the system is windows or linux, not " + system)
    with open(source, encoding="utf-8") as f:
        text = guide(system, version, f.read())
    with open(output, "w", encoding="utf-8", newline="\r\n" if system == "windows" else "\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
