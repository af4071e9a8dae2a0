#!/usr/bin/python3
"""board_list_cost.py -- what the board list costs: its first frame against cat, its memory, and
what moving its bar costs the terminal.

usage: board_list_cost.py BINARY [-n ROUNDS]

BINARY is copied into a temp dir beside folders of 1,000 and 10,000 boards (every field set,
names and numbers varied, a few flags each) and a single PLV.DIR; no flag catalogue is found.
One interleaved run of ROUNDS rounds (default 15; the 10,000 folder every third round) times,
each from C:

  cat       `cat` of every board of the folder, stdout on /dev/null (spawn_time.c: posix_spawn
            to the end of waitpid);
  start-up  `plv-edit PLV.DIR` on an 80x25 pty to the last byte of its first screen (ptyrun.c);
  list      `plv-edit FOLDER` on a pty to the last byte of the list's first frame.

Goals (medians): the list's first frame within 1.5x cat + start-up for 1,000 boards, 2x for
10,000; the memory the list holds for what it shows and searches under 300 B a board, taken as
the growth of peak RSS (VmHWM, read by ptyrun after the first frame) from 1,000 to 10,000
boards divided by the 9,000 boards between; and each move of the bar (Down, Up, PgDn past the
page, End, Home) within 1.05x the fewest bytes that make the same change of screen
(termcost.Floor, as frame_cost.py prices the flags screen) with one write(2) per frame.
Needs gcc and libncurses-dev (for frame_cost.py's tools); strace for a static binary.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_cost as fc  # noqa: E402

LIST_MARK = 'Esc leave'
ENTRY_MARK = fc.ENTRY_MARK
SMALL, LARGE = 1000, 10000
MOVES = [('Down', 'Down'), ('Down', 'Down'), ('Up', 'Up'), ('PgDn (page on)', 'PgDn'),
         ('PgUp (page back)', 'PgUp'), ('End', 'End'), ('Home', 'Home')]


def board_bytes(n):
    """A full board: every field set, lengths and digits varied by n, and some flags."""
    name = ('The %s Board of Example Town number %d' % (
        ['Night Owl', 'Early Bird', 'Midnight', 'Lighthouse', 'Harbour'][n % 5], n))[:40]
    fields = [name, '1-555-%04d' % (n % 10000), ['2400', '9600', '14400', '28800', '33600'][n % 5],
              '1-555-%04d' % ((n * 7) % 10000), '9600', '1-555-%04d' % ((n * 13) % 10000),
              '2400', '', '', 'YNRV'[n % 4], 'QWK OPEN BOARD%d' % n, str(n % 10), str(n % 3),
              'SCRIPT%d' % (n % 100), str(n % 1000), str(50 + n % 50)]
    flags = ''.join('%d \r\n' % f for f in sorted({1 + n % 40, 1 + (n * 3) % 40, 7}))
    return ('2.00\r\n' + ''.join(f + '\r\n' for f in fields) + flags).encode()


def make_folder(top, count):
    d = os.path.join(top, 'b%d' % count)
    os.mkdir(d)
    names = []
    for n in range(1, count + 1):
        names.append('B%05d.DIR' % n)
        with open(os.path.join(d, names[-1]), 'wb') as f:
            f.write(board_bytes(n))
    return d, names


def spawn_time(tool, directory, argv):
    r = subprocess.run([tool, '-d', directory, '--'] + argv, capture_output=True, text=True)
    if r.returncode != 0 or not r.stdout.startswith('ms '):
        return None
    return float(r.stdout.split()[1])


def build_spawn_time(top):
    out = os.path.join(top, 'spawn_time')
    r = subprocess.run(['gcc', '-O2', '-o', out, os.path.join(HERE, 'spawn_time.c')],
                       capture_output=True, text=True)
    if r.returncode:
        raise SystemExit('cannot build spawn_time: %s' % r.stderr[-600:])
    return out


ENV = []  # set in main: no catalogue from the user's or the system's settings


def list_frame(tools, top, folder):
    """ms to the last byte of the list's first frame, and VmHWM in kB."""
    args = ['-q', '25', '-d', top]
    for kv in ENV:
        args += ['-e', kv]
    r = fc.ptyrun(tools, args + ['-m', LIST_MARK, '-s', 'Esc', '--', './plv-edit', folder])
    if 'frame' not in r or r['errors']:
        return None, None
    return r['frame']['last'], r.get('hwm')


def start_frame(tools, top):
    args = ['-q', '25', '-d', os.path.join(top, 'one')]
    for kv in ENV:
        args += ['-e', kv]
    r = fc.ptyrun(tools, args + ['-m', ENTRY_MARK, '-s', 'Esc !250 n', '--', '../plv-edit',
                                 'PLV.DIR'])
    return r['frame']['last'] if 'frame' in r and not r['errors'] else None


def play_moves(tools, top, folder, tracer):
    """The bar's moves on the list of FOLDER: [{label, data, writes}] priced, or None."""
    out = os.path.join(top, 'moves.bin')
    wlog = os.path.join(top, 'moves.log')
    cmd, opts = fc.traced(tools, ['./plv-edit', folder], tracer, wlog, ENV)
    steps = ' '.join(key for _, key in MOVES) + ' !300 Esc'
    r = fc.ptyrun(tools, ['-q', '60', '-d', top, '-o', out] + opts +
                  ['-m', LIST_MARK, '-s', steps, '--'] + cmd)
    if r['errors'] or 'frame' not in r or len(r['keys']) < len(MOVES):
        return None
    with open(out, 'rb') as f:
        data = f.read()
    times = fc.traced_writes(tracer, wlog, r)
    keys = r['keys']
    bounds = [0] + [k['offset'] for k in keys]
    sends = [float('-inf')] + [k['sent_ns'] for k in keys]
    labels = ['first frame'] + [label for label, _ in MOVES]
    acts = []
    for i, label in enumerate(labels):
        acts.append(dict(label=label, data=data[bounds[i]:bounds[i + 1]],
                         writes=None if times is None else
                         sum(1 for t in times if sends[i] <= t < sends[i + 1]), ms=0))
    return fc.price(acts)


def med(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('binary')
    ap.add_argument('-n', '--rounds', type=int, default=15)
    a = ap.parse_args()
    tools = fc.build()
    top = tempfile.mkdtemp(prefix='board-list-cost.')
    try:
        ENV.extend(['XDG_CONFIG_HOME=' + os.path.join(top, 'none'),
                    'XDG_CONFIG_DIRS=' + os.path.join(top, 'none')])
        spawn = build_spawn_time(top)
        shutil.copy2(a.binary, os.path.join(top, 'plv-edit'))
        os.mkdir(os.path.join(top, 'one'))
        with open(os.path.join(top, 'one', 'PLV.DIR'), 'wb') as f:
            f.write(board_bytes(1))
        folders = {SMALL: make_folder(top, SMALL), LARGE: make_folder(top, LARGE)}
        fig = {n: dict(cat=[], lst=[], hwm=[]) for n in folders}
        start = []
        for i in range(a.rounds):
            for n, (folder, names) in folders.items():
                if n == LARGE and i % 3:
                    continue
                # the order alternates, so drifts of a busy machine hit all three alike
                jobs = [lambda: fig[n]['cat'].append(spawn_time(spawn, folder, ['cat'] + names)),
                        lambda: start.append(start_frame(tools, top)),
                        lambda: [fig[n][k].append(v) for k, v in
                                 zip(('lst', 'hwm'), list_frame(tools, top, os.path.basename(folder)))]]
                for job in (jobs if i % 2 == 0 else jobs[::-1]):
                    job()
            fc.log('round %d/%d' % (i + 1, a.rounds))
        tracer = 'wlog' if fc.is_dynamic(a.binary) else ('strace' if shutil.which('strace') else None)
        acts = play_moves(tools, top, 'b%d' % SMALL, tracer)
    finally:
        shutil.rmtree(top, ignore_errors=True)

    s = med(start)
    for gid, n, limit in (('L1', SMALL, 1.5), ('L2', LARGE, 2.0)):
        c, l = med(fig[n]['cat']), med(fig[n]['lst'])
        if None in (c, l, s):
            print('%-3s %-38s %-32s goal <= %.1fx MISS' % (gid, 'list of %s: first frame' % format(n, ','),
                                                           'n/a', limit))
            continue
        r = l / (c + s)
        print('%-3s %-38s %-32s goal <= %.1fx %s' % (
            gid, 'list of %s: frame / (cat + start-up)' % format(n, ','),
            '%.1f / (%.1f + %.1f) ms = %.2fx' % (l, c, s, r), limit, 'ok' if r <= limit else 'MISS'))
    h1, h2 = med(fig[SMALL]['hwm']), med(fig[LARGE]['hwm'])
    if h1 and h2:
        per = (h2 - h1) * 1024.0 / (LARGE - SMALL)
        print('%-3s %-38s %-32s goal < 300 B %s' % (
            'L3', 'memory a board (VmHWM %s -> %s)' % (format(SMALL, ','), format(LARGE, ',')),
            '(%d - %d) kB / %d = %.0f B' % (h2, h1, LARGE - SMALL, per), 'ok' if per < 300 else 'MISS'))
    else:
        print('L3  memory a board                       n/a  MISS')
    if acts:
        moves = acts[1:]
        worst = max(moves, key=lambda m: m['bytes'] / m['floor'] if m['floor'] else 0)
        ratio = worst['bytes'] / worst['floor'] if worst['floor'] else float('inf')
        print('%-3s %-38s %-32s goal <= 1.05x %s' % (
            'L4', 'bar moves: bytes / floor, worst', '%d B / %d = %.2fx (%s)' % (
                worst['bytes'], worst['floor'], ratio, worst['label']),
            'ok' if ratio <= 1.05 + 1e-9 else 'MISS'))
        counts = [m['writes'] for m in moves]
        if None in counts:
            print('L5  write(2) calls per bar move, most     n/a (no tracer)')
        else:
            print('%-3s %-38s %-32s goal == 1 %s' % ('L5', 'write(2) calls per bar move, most',
                                                      str(max(counts)),
                                                      'ok' if max(counts) == 1 else 'MISS'))
        print()
        print('%-18s %6s %6s %6s %6s' % ('action', 'bytes', 'writes', 'floor', 'ratio'))
        for m in acts:
            print('%-18s %6d %6s %6d %6s' % (m['label'], m['bytes'], m['writes'], m['floor'],
                                             '%.2f' % (m['bytes'] / m['floor']) if m['floor'] else '-'))
    else:
        print('L4  bar moves                            n/a (the session failed)  MISS')


if __name__ == '__main__':
    main()
