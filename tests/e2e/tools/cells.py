#!/usr/bin/python3
"""Turns `tmux capture-pane -p -e` output on stdin into one line per row of cells, each cell
written as its glyph and its colours, with the foreground of blank cells left out (it cannot be
seen, and terminals may paint blanks by erasing with either colour)."""
import re
import sys

SGR = re.compile(r'\x1b\[([0-9;]*)m')


def main():
    # tmux writes each attribute change once, so a line goes on in the colours the line
    # before it ended with.
    fg = bg = 'd'
    bold = rev = False
    for line in sys.stdin.read().split('\n'):
        cells, pos = [], 0
        for m in list(SGR.finditer(line)) + [None]:
            end = m.start() if m else len(line)
            for ch in line[pos:end]:
                shown_fg = '' if ch == ' ' and not rev else fg
                cells.append('%s%s/%s%s%s' % (ch, shown_fg, bg, 'b' if bold else '', 'r' if rev else ''))
            if m is None:
                break
            pos = m.end()
            codes = [int(c) if c else 0 for c in m.group(1).split(';')]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0:
                    fg = bg = 'd'
                    bold = rev = False
                elif c == 1:
                    bold = True
                elif c == 22:
                    bold = False
                elif c == 7:
                    rev = True
                elif c == 27:
                    rev = False
                elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                    if c == 38:
                        fg = str(codes[i + 2])
                    else:
                        bg = str(codes[i + 2])
                    i += 2
                elif 30 <= c <= 37 or 90 <= c <= 97:
                    fg = str(c)
                elif c == 39:
                    fg = 'd'
                elif 40 <= c <= 47 or 100 <= c <= 107:
                    bg = str(c)
                elif c == 49:
                    bg = 'd'
                i += 1
        print(' '.join(cells))


main()
