#!/usr/bin/python3
"""grid_check.py GRID CELLS CURSOR -- compares what the terminal shows with the grid.

GRID is the JSON grid_recorder wrote (code points and PC attributes of the 25x80 cells, the
cursor), CELLS what cells.py made of the terminal's screen, CURSOR tmux's "x,y,flag".
The colours are those of a 16-colour terminal.  tmux leaves out the erased cells at the end
of a line, so those must simply be blank in the grid.  Prints every difference; status 1 if
there is one."""
import json
import re
import sys

ANSI = [0, 4, 2, 6, 1, 5, 3, 7]  # PC colour (blue-green-red) -> terminal colour (red-green-blue)
CELL = re.compile(r'(.)([^ /]*)/([^ ]*)(?: |$)')


def expected(code_point, attr):
    glyph = chr(code_point)
    fg, bg = attr & 15, (attr >> 4) & 7
    fg_code = (90 if fg & 8 else 30) + ANSI[fg & 7]
    return '%s%s/%d' % (glyph, '' if glyph == ' ' else fg_code, 40 + ANSI[bg])


def main():
    grid = json.load(open(sys.argv[1]))
    rows = open(sys.argv[2], encoding='utf-8').read().split('\n')
    problems = []
    for r in range(25):
        shown = ['%s%s/%s' % m for m in CELL.findall(rows[r] if r < len(rows) else '')]
        for c in range(80):
            cp, attr = grid['cells'][r * 80 + c]
            want = expected(cp, attr)
            if c < len(shown):
                if shown[c] != want:
                    problems.append('row %d col %d shows %r, the grid has %r' % (r + 1, c + 1, shown[c], want))
            elif chr(cp) != ' ':
                problems.append('row %d col %d shows nothing, the grid has %r' % (r + 1, c + 1, want))
    row, col, hidden = grid['cursor']
    flag, x, y = sys.argv[3].split()
    if hidden:
        if flag != '0':
            problems.append('the cursor shows at %s,%s; the grid hides it' % (int(y) + 1, int(x) + 1))
    elif (flag, int(y) + 1, int(x) + 1) != ('1', row, col):
        problems.append('cursor %s at %d,%d; the grid has it at %d,%d' % (
            'shown' if flag == '1' else 'hidden', int(y) + 1, int(x) + 1, row, col))
    for p in problems[:20]:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
