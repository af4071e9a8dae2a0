#!/usr/bin/python3
"""frame_cost.py -- what plv-edit costs the terminal, action by action, against floors.

usage: frame_cost.py BINARY [-n ROUNDS] [--json FILE]

BINARY (copied into temp dirs, with a BBSFLAGS catalogue beside the copy) runs on fresh 80x25
ptys (TERM=xterm-256color, LC_ALL=C.UTF-8) under ptyrun.  One interleaved run of ROUNDS rounds
(default 25); every round starts the curses reference and the program twice each, side by side
(ABBA order), and runs the program once with a 20,000-record catalogue; three of the rounds
also play the byte session under the write(2) logger (wlog.so, or strace when that cannot see
the writes):

  start -> first full entry screen; type 'a', 'b' (overwrite mode); Down (next field);
  Esc -> flags screen (40 records, descriptions of varied length); 19 Downs in one write
  (highlight on the page's first row: one page on); Up (back a page: the highlight on its
  last row); Down (past the page); Space; Esc -> the save question; n.

Each action's bytes are fed to a terminal emulator (termcost.Screen); the screen before and
after it are priced by termcost.Floor (no REP): the least bytes that turn one into the other
on xterm-256color (same cells, colours, cursor position, visibility and shape).  Every floor is
replayed on the emulator and checked against the program's screen.

It prints one line per figure with its goal, then a table per action.  ptyrun, wlog.so and the
curses reference (curses_hello.c: setlocale, initscr, one line, refresh, endwin) are built
with gcc from the sources beside this script into a cache under /tmp.  Needs gcc and
libncurses-dev; strace only for a static binary or one that writes through stdio.
"""
import argparse, hashlib, json, os, re, shutil, statistics, struct, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import termcost as tc  # noqa: E402

ENTRY_MARK = 'Press the [ESC] key'
FLAGS_MARK = 'toggle'            # from "Press SPACE to toggle"
QUESTION_MARK = '(Y/N)'
DIRECTORY = (b'2.00\r\nBench Board\r\n555-0100\r\n33600\r\n555-0101\r\n14400\r\n\r\n\r\n\r\n\r\n'
             b'Y\r\nQMAIL\r\n1\r\n\r\nBENCH\r\n2\r\n99\r\n2 \r\n5 \r\n')
DESCRIPTIONS = [
    "Accepts QWK replies", "Ask users first", "Has a local echo of the FidoNet conferences",
    "Net mail: crash or hold by node number", "Requires a callback before mail", "RIP",
    "Uses the ANSI screens", "Door games after 10 pm only", "Sysop is a ham radio operator",
    "Files area open to new callers on their first call, with a ratio of one upload to ten",
    "BinkleyTerm mailer", "Pays for long distance", "Closed", "QWK networking for the "
    "conferences of the local user group", "Accepts new users", "Sends the mail in ZIP",
    "Takes the mail in ARJ", "Two lines in hunt group", "Lists the files by area",
    "Offline reader welcome", "CD-ROM", "Conference 1 is read only",
    "Requires a real name and a voice number checked by the sysop before access is given",
    "Echo of the Usenet newsgroups", "Nodelist segment hub for the net", "No handles",
    "24 hours", "Up at weekends", "Chess by mail", "Has a tag line", "Uploads checked for "
    "viruses", "Ask for the door list", "Yes", "Runs a local weather door updated hourly",
    "Packs replies in REP files", "Fast modem", "Netmail routed through the hub",
    "New files scan on log-on", "Lists of other boards every week", "Last flag of the list"]
TXT = ["Accepts QWK replies", "Has a local echo of the FidoNet conferences",
       "Requires a callback before mail", "Ask users first", "Net mail: crash or hold by node number"]
BIG = 20000
# the byte session: (label, ptyrun step, wait after it)
ACTIONS = [('first frame', None, None), ('type a', 'a', None), ('type b', 'b', None),
           ('Down (field)', 'Down', None), ('Esc -> flags', 'Esc', FLAGS_MARK),
           ('Down^19 (burst)', 'Down^19', None), ('Up (page back)', 'Up', None),
           ('Down past page', 'Down', None), ('Space', 'Space', None),
           ('Esc -> question', 'Esc', QUESTION_MARK)]
P5_ACTIONS = ['first frame', 'type a', 'type b', 'Down (field)', 'Esc -> flags',
              'Down past page', 'Space', 'Esc -> question']


def log(msg):
    print(msg, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- tools
def build(ref_src=None):
    """Compiles ptyrun, wlog.so and the curses reference into a cache; returns their paths."""
    ref_src = ref_src or os.path.join(HERE, 'curses_hello.c')
    jobs = [('ptyrun', os.path.join(HERE, 'ptyrun.c'), ['-O2'], ['-lutil']),
            ('wlog.so', os.path.join(HERE, 'wlog.c'), ['-O2', '-shared', '-fPIC'], ['-ldl']),
            ('ref', ref_src, ['-O2'], ['-lncursesw'])]
    h = hashlib.sha1()
    for name, src, pre, post in jobs:
        with open(src, 'rb') as f:
            h.update(name.encode() + b'\0' + f.read() + repr((pre, post)).encode())
    top = os.path.join(tempfile.gettempdir(), 'frame-cost-%d' % os.getuid())
    out = os.path.join(top, h.hexdigest()[:16])
    paths = {name: os.path.join(out, name) for name, _, _, _ in jobs}
    if all(os.access(p, os.X_OK) or p.endswith('.so') and os.path.exists(p)
           for p in paths.values()):
        return paths
    os.makedirs(top, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix='build.', dir=top)
    for name, src, pre, post in jobs:
        cmd = ['gcc'] + pre + ['-o', os.path.join(tmp, name), src] + post
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode:
            shutil.rmtree(tmp, ignore_errors=True)
            raise SystemExit('cannot build %s: %s\n%s' % (name, ' '.join(cmd), r.stderr[-600:]))
    try:
        os.rename(tmp, out)
    except OSError:                      # built meanwhile by another run
        shutil.rmtree(tmp, ignore_errors=True)
    return paths


def is_dynamic(path):
    """True when the ELF file at PATH has an interpreter (is dynamically linked)."""
    with open(path, 'rb') as f:
        head = f.read(64)
        if head[:4] != b'\x7fELF':
            return True
        wide = head[4] == 2
        end = '<' if head[5] == 1 else '>'
        if wide:
            phoff, = struct.unpack(end + 'Q', head[32:40])
            phentsize, phnum = struct.unpack(end + 'HH', head[54:58])
        else:
            phoff, = struct.unpack(end + 'I', head[28:32])
            phentsize, phnum = struct.unpack(end + 'HH', head[42:46])
        for i in range(phnum):
            f.seek(phoff + i * phentsize)
            ptype, = struct.unpack(end + 'I', f.read(4))
            if ptype == 3:               # PT_INTERP
                return True
    return False


def write_catalogue(path, records, kind='varied'):
    """A BBSFLAGS of RECORDS records.  kind 'varied': 40 records are DESCRIPTIONS (flags 1-40),
    other sizes cycle five descriptions (flag numbers 1..N); 'bench': "Flag number N of the bench
    catalogue"; 'cycled': five descriptions, flag numbers 1-40 over and over."""
    with open(path, 'w', newline='') as f:
        f.write('BBSFLAGS catalogue\r\n')
        for i in range(records):
            if kind == 'bench':
                f.write('%d,%d,0,"Flag number %d of the bench catalogue"\r\n' % (i + 1, i + 1, i + 1))
            elif kind == 'cycled':
                f.write('1,%d,0,"%s"\r\n' % (i % 40 + 1, TXT[(i * 3) % 5]))
            elif records == 40:
                f.write('1,%d,0,"%s"\r\n' % (i + 1, DESCRIPTIONS[i]))
            else:
                f.write('1,%d,0,"%s"\r\n' % (i + 1, TXT[(i * 3) % 5]))


def workdir(binary, records, top, kind='varied'):
    """A temp dir in TOP with a copy of BINARY as plv-edit, PLV.DIR and (RECORDS > 0) BBSFLAGS."""
    d = tempfile.mkdtemp(prefix='run-%d.' % records, dir=top)
    shutil.copy2(binary, os.path.join(d, 'plv-edit'))
    if records:
        write_catalogue(os.path.join(d, 'BBSFLAGS'), records, kind)
    with open(os.path.join(d, 'PLV.DIR'), 'wb') as f:
        f.write(DIRECTORY)
    return d


def ptyrun(tools, args, timeout=120):
    """Runs ptyrun ARGS; returns the parsed events."""
    try:
        p = subprocess.run([tools['ptyrun']] + args, capture_output=True, text=True,
                           timeout=timeout)
        text = p.stdout
    except subprocess.TimeoutExpired as e:
        text = (e.stdout or b'').decode() if isinstance(e.stdout, bytes) else (e.stdout or '')
        text += '\nerror timeout\n'
    res = {'keys': [], 'waits': [], 'errors': []}
    for line in text.splitlines():
        f = line.split()
        if not f:
            continue
        if f[0] == 'clock':
            res['mono0'], res['real0'] = int(f[1]), int(f[2])
        elif f[0] == 'frame':
            res['frame'] = dict(marker=float(f[1]), last=float(f[2]), bytes=int(f[3]))
        elif f[0] == 'key':
            res['keys'].append(dict(label=f[1], last=float(f[4]), bytes=int(f[5]),
                                    offset=int(f[7]), sent_ns=int(f[8])))
        elif f[0] == 'wait':
            res['waits'].append(dict(text=f[1], last=float(f[2]), bytes=int(f[3])))
        elif f[0] == 'hwm':
            res['hwm'] = int(f[1])
        elif f[0] == 'error':
            res['errors'].append(' '.join(f[1:]))
    return res


def session_steps(actions):
    steps = []
    for label, key, wait in actions[1:]:
        steps.append(key)
        if wait:
            steps.append('@' + wait)
    return ' '.join(steps + ['!300', 'n'])


# ---------------------------------------------------------------- write(2) counts
def writes_from_wlog(path):
    times = []
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                p = line.split()
                if len(p) == 3 and int(p[2]) >= 0:
                    times.append(int(p[0]))
    return times


STRACE_RE = re.compile(r'^(?:\d+ +)?(\d+)\.(\d+) +(?:write|writev|pwrite64|pwritev2?)\(\d+<([^>]*)>')


def writes_from_strace(path, mono0, real0):
    times = []
    with open(path) as f:
        for line in f:
            m = STRACE_RE.match(line)
            if m and ('/dev/pts/' in m.group(3) or '/dev/tty' in m.group(3)):
                real = int(m.group(1)) * 10 ** 9 + int(m.group(2).ljust(9, '0')[:9])
                times.append(real - real0 + mono0)
    return times


def traced(tools, cmd, tracer, wlog, env=()):
    """CMD (the program and its arguments) and ptyrun's -e options for it, with ENV (K=V) and
    the write(2) logging of TRACER ('wlog', 'strace' or None) into WLOG."""
    opts = []
    for kv in env:
        opts += ['-e', kv]
    if tracer == 'wlog':
        opts += ['-e', 'LD_PRELOAD=' + tools['wlog.so'], '-e', 'WLOG=' + wlog]
    elif tracer == 'strace':
        cmd = ['strace', '-f', '-qq', '-y', '-ttt', '-e', 'signal=none', '-e',
               'trace=write,writev,pwrite64,pwritev,pwritev2', '-o', wlog] + cmd
    return cmd, opts


def traced_writes(tracer, wlog, res):
    """The times of the write(2) calls TRACER logged into WLOG during the ptyrun RES, or None."""
    if tracer == 'wlog':
        return writes_from_wlog(wlog)
    if tracer == 'strace':
        return writes_from_strace(wlog, res['mono0'], res['real0'])
    return None


# ---------------------------------------------------------------- the byte session
def play(tools, binary, top, actions=ACTIONS, records=40, kind='varied', tracer='wlog', env=()):
    """One play of ACTIONS ([(label, ptyrun step, text to wait for)], the first being the
    start); returns ([{label, data, writes, ms}], error).  TRACER: 'wlog', 'strace' or None
    (writes not counted).  ENV: extra K=V for the program."""
    d = workdir(binary, records, top, kind)
    out = os.path.join(d, 'out.bin')
    wlog = os.path.join(d, 'wlog.txt')
    cmd, opts = traced(tools, ['./plv-edit', 'PLV.DIR'], tracer, wlog, env)
    res = ptyrun(tools, ['-q', '60', '-d', d, '-o', out] + opts +
                 ['-m', ENTRY_MARK, '-s', session_steps(actions), '--'] + cmd)
    if res['errors'] or 'frame' not in res or len(res['keys']) < len(actions):
        shutil.rmtree(d, ignore_errors=True)
        return None, 'session failed: %s' % (', '.join(res['errors']) or 'incomplete')
    with open(out, 'rb') as f:
        data = f.read()
    times = traced_writes(tracer, wlog, res)
    shutil.rmtree(d, ignore_errors=True)
    keys = res['keys']
    bounds = [0] + [k['offset'] for k in keys]
    sends = [float('-inf')] + [k['sent_ns'] for k in keys]
    acts = []
    for i, (label, key, wait) in enumerate(actions):
        acts.append(dict(label=label, data=data[bounds[i]:bounds[i + 1]],
                         writes=None if times is None else
                         sum(1 for t in times if sends[i] <= t < sends[i + 1]),
                         ms=res['frame']['last'] if i == 0 else keys[i - 1]['last']))
    return acts, None


_FLOORS = {}


def price(acts):
    """Adds to each action of a play its floors (no REP, REP), bytes and bytes by kind."""
    stream = b'\0'.join(a['data'] for a in acts)
    key = hashlib.sha1(stream).hexdigest()
    if key not in _FLOORS:
        scr, prev = tc.Screen(), tc.blank_snapshot()
        plain, rep = tc.Floor(check=True), tc.Floor(rep=True, check=True)
        floors = []
        for i, a in enumerate(acts):
            scr.feed(a['data'])
            snap = scr.snapshot()
            floors.append((plain.frame(prev, snap, first=i == 0),
                           rep.frame(prev, snap, first=i == 0)))
            prev = snap
        _FLOORS[key] = floors
    for a, (f, fr) in zip(acts, _FLOORS[key]):
        a['floor'], a['floor_rep'] = f, fr
        a['bytes'] = len(a['data'])
        a['kinds'] = tc.breakdown(tc.tokenize(a['data']))
    return acts


# ---------------------------------------------------------------- one interleaved run
def measure(binary, rounds=25, ref=None):
    """All figures for BINARY.  REF: (C source, argv tail, marker) of the start-up reference."""
    ref = ref or (os.path.join(HERE, 'curses_hello.c'), [], 'CURSES-HELLO')
    tools = build(ref[0])
    top = tempfile.mkdtemp(prefix='frame-cost.')
    tracer = 'wlog' if is_dynamic(binary) else 'strace'
    notes = []
    if tracer == 'strace':
        if shutil.which('strace'):
            notes.append('static binary: write(2) calls counted with strace')
        else:
            tracer = None
            notes.append('static binary and no strace: write(2) calls not counted')
    fig = dict(ref_ms=[], start_ms=[], esc_big_ms=[], hwm_kb=[], sessions=[], errors=[],
               notes=notes, rounds=rounds)
    try:
        start_dir = workdir(binary, 40, top)
        big_dir = workdir(binary, BIG, top)
        sessions = {0, rounds // 2, rounds - 1}
        for i in range(rounds):
            def run_ref():
                r = ptyrun(tools, ['-q', '25', '-m', ref[2], '--', tools['ref']] + ref[1])
                if 'frame' in r:
                    fig['ref_ms'].append(r['frame']['last'])
                else:
                    fig['errors'].append('reference: %s' % r['errors'])

            def run_start():
                with open(os.path.join(start_dir, 'PLV.DIR'), 'wb') as f:
                    f.write(DIRECTORY)
                r = ptyrun(tools, ['-q', '25', '-d', start_dir, '-m', ENTRY_MARK, '-s',
                                   'Esc @%s Esc @%s !250 n' % (FLAGS_MARK, QUESTION_MARK),
                                   '--', './plv-edit', 'PLV.DIR'])
                if 'frame' in r:
                    fig['start_ms'].append(r['frame']['last'])
                else:
                    fig['errors'].append('start-up: %s' % r['errors'])

            # two start-up pairs a round, in ABBA order: drifts hit both programs alike
            for job in ((run_ref, run_start, run_start, run_ref) if i % 2 == 0 else
                        (run_start, run_ref, run_ref, run_start)):
                job()
            with open(os.path.join(big_dir, 'PLV.DIR'), 'wb') as f:
                f.write(DIRECTORY)
            r = ptyrun(tools, ['-q', '40', '-d', big_dir, '-m', ENTRY_MARK, '-s',
                               'Esc @%s Down*19 Space Esc @%s !250 n' % (FLAGS_MARK, QUESTION_MARK),
                               '--', './plv-edit', 'PLV.DIR'])
            if r['waits'] and not r['errors']:
                fig['esc_big_ms'].append(r['waits'][0]['last'])
                fig['hwm_kb'].append(r.get('hwm'))
            else:
                fig['errors'].append('%d records: %s' % (BIG, r['errors'] or 'flags not seen'))
            if i in sessions:
                acts, err = play(tools, binary, top, tracer=tracer)
                if acts and tracer == 'wlog' and any(
                        a['writes'] == 0 and a['data'] for a in acts):
                    if shutil.which('strace'):
                        tracer = 'strace'
                        notes.append('wlog.so saw no write(2) for some output (stdio or raw '
                                     'syscalls): counted with strace')
                        acts, err = play(tools, binary, top, tracer=tracer)
                    else:
                        notes.append('wlog.so saw no write(2) for some output and strace is '
                                     'missing: write counts are too low')
                if acts:
                    fig['sessions'].append({a['label']: a for a in price(acts)})
                else:
                    fig['errors'].append(err)
            log('round %d/%d' % (i + 1, rounds))
    finally:
        shutil.rmtree(top, ignore_errors=True)
    return fig


# ---------------------------------------------------------------- figures and goals
def med(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def action_figure(fig, label, key):
    return med([s[label][key] for s in fig['sessions'] if label in s])


def spread(fig, label, key):
    xs = [s[label][key] for s in fig['sessions'] if label in s]
    return '' if not xs or min(xs) == max(xs) else ' [%s-%s]' % (min(xs), max(xs))


def goals(fig):
    """[(id, name, value text, goal text, ok or None when not measured)]."""
    out = []

    def ratio(label, limit):
        b, f = action_figure(fig, label, 'bytes'), action_figure(fig, label, 'floor')
        if b is None or not f:
            return 'n/a', None, None
        r = b / f
        return '%d B / %d = %.2fx%s' % (b, f, r, spread(fig, label, 'bytes')), r <= limit + 1e-9, r

    v, ok, _ = ratio('first frame', 1.05)
    out.append(('P1', 'first entry screen: bytes / floor', v, '<= 1.05x', ok))
    v, ok, _ = ratio('Esc -> flags', 1.05)
    out.append(('P2', 'Esc -> flags screen: bytes / floor', v, '<= 1.05x', ok))
    parts, oks = [], []
    for label in ('Down (field)', 'Down past page'):
        b, f = action_figure(fig, label, 'bytes'), action_figure(fig, label, 'floor')
        if b is None or not f:
            parts.append('n/a')
            oks.append(None)
        else:
            parts.append('%d/%d = %.2fx' % (b, f, b / f))
            oks.append(b / f <= 1.05 + 1e-9)
    out.append(('P3', 'Down: next field; past the flags page', '; '.join(parts),
                '<= 1.05x; <= 1.05x', None if None in oks else all(oks)))
    a, b = action_figure(fig, 'type a', 'bytes'), action_figure(fig, 'type b', 'bytes')
    out.append(('P4', 'typed characters: first; second',
                'n/a' if a is None else '%d B; %d B' % (a, b), '<= 12 B; <= 2 B',
                None if a is None else a <= 12 and b <= 2))
    counts = [(action_figure(fig, label, 'writes'), label) for label in P5_ACTIONS
              if action_figure(fig, label, 'bytes')]
    if not counts or any(c[0] is None for c in counts):
        out.append(('P5', 'write(2) calls per frame, most', 'n/a', '== 1', None))
    else:
        worst = max(counts, key=lambda c: c[0])
        out.append(('P5', 'write(2) calls per frame, most', '%d (%s)' % worst, '== 1',
                    all(c[0] == 1 for c in counts)))
    v, ok, _ = ratio('Down^19 (burst)', 1.1)
    out.append(('P6', '19 Downs in one write: bytes / floor', v, '<= 1.1x', ok))
    s, r = med(fig['start_ms']), med(fig['ref_ms'])
    n = min(len(fig['start_ms']), len(fig['ref_ms']))
    out.append(('P7', 'start-up / curses reference (%d pairs)' % n,
                'n/a' if not s or not r else '%.2f / %.2f ms = %.2fx' % (s, r, s / r),
                '<= 1.0x', None if not s or not r or n < 21 else s / r <= 1.0))
    e, h = med(fig['esc_big_ms']), med(fig['hwm_kb'])
    out.append(('P8', 'Esc -> flags, %s records; VmHWM' % format(BIG, ','),
                'n/a' if e is None or h is None else '%.1f ms; %d kB' % (e, h),
                '<= 25 ms; <= 5632 kB', None if e is None or h is None else e <= 25 and h <= 5632))
    return out


def goal_line(g, verdict=True):
    """One goal's line: id, name, value, goal, and ok/MISS when VERDICT."""
    gid, name, value, goal, ok = g
    line = '%-3s %-38s %-32s goal %-20s' % (gid, name, value, goal)
    if verdict:
        line += ' ' + ('ok' if ok else 'MISS')
    return line.rstrip()


def details(fig):
    lines = ['%-16s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %7s' % (
        'action', 'bytes', 'writes', 'floor', 'ratio', '+REP', 'text', 'utf8+', 'SGR', 'move',
        'erase', 'ms')]
    for label, _, _ in ACTIONS:
        b = action_figure(fig, label, 'bytes')
        if b is None:
            continue
        f = action_figure(fig, label, 'floor')
        kinds = fig['sessions'][0][label]['kinds']
        w = action_figure(fig, label, 'writes')
        lines.append('%-16s %6d %6s %6d %6s %6d %6d %6d %6d %6d %6d %7.2f' % (
            label, b, '-' if w is None else '%d' % w, f,
            '%.2f' % (b / f) if f else '-', action_figure(fig, label, 'floor_rep'),
            kinds.get('text', 0), kinds.get('text: UTF-8 extra bytes', 0), kinds.get('sgr', 0),
            kinds.get('move', 0), kinds.get('erase', 0), action_figure(fig, label, 'ms')))
    lines.append('(%d byte sessions; %d start-up pairs; ms: key -> last byte, under the logger)'
                 % (len(fig['sessions']), min(len(fig['start_ms']), len(fig['ref_ms']))))
    return lines


def save_json(fig, path):
    """The raw figures (without the captured bytes) as JSON."""
    dump = dict(fig)
    dump['sessions'] = [{k: {kk: vv for kk, vv in v.items() if kk != 'data'}
                         for k, v in s.items()} for s in fig['sessions']]
    dump['goals'] = goals(fig)
    with open(path, 'w') as f:
        json.dump(dump, f, indent=1)


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('binary')
    ap.add_argument('-n', '--rounds', type=int, default=25, help='rounds (>= 21 for start-up)')
    ap.add_argument('--json', help='write the raw figures here')
    a = ap.parse_args()
    binary = os.path.abspath(a.binary)
    if not os.access(binary, os.X_OK):
        print('frame_cost.py: no executable %s' % a.binary)
        return 1
    fig = measure(binary, a.rounds)
    for g in goals(fig):
        print(goal_line(g))
    print()
    for line in details(fig):
        print(line)
    for n in fig['notes']:
        print('note: ' + n)
    for e in fig['errors']:
        print('error: ' + e)
    if a.json:
        save_json(fig, a.json)
    return 0


if __name__ == '__main__':
    sys.exit(main())
