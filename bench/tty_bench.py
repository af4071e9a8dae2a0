#!/usr/bin/python3
"""Whole-program measurements of plv-edit in an 80x25 pty, each printed beside its goal.

usage: tty_bench.py BUILD_DIR [-n RUNS]

BUILD_DIR holds plv-edit, minimal_curses (the start-up reference) and reader_throughput.
Scenarios are interleaved run by run so that machine noise hits all of them alike; every
figure is the median over the runs.
"""
import argparse, fcntl, os, pty, select, shutil, signal, statistics, struct, subprocess
import sys, tempfile, termios, time

ESC, CSI, SS3 = '\x1b', '\x1b[', '\x1bO'
KEYS = {'Down': 'B', 'Up': 'A'}


def now():
    return time.perf_counter()


class Pty:
    """One program on a fresh 80x25 pty, with everything it wrote kept."""

    def __init__(self, argv, cwd, env):
        self.t0 = now()
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 0, 0))
            os.chdir(cwd)
            os.execve(argv[0], argv, env)
        self.pid, self.fd, self.out, self.hwm_kb = pid, fd, bytearray(), 0

    def read(self, timeout):
        r, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not r:
            return None
        try:
            data = os.read(self.fd, 1 << 16)
        except OSError:
            data = b''
        self.out += data
        return data

    def settle(self, quiet, first_wait=2.0):
        """Reads until the program is quiet; returns (bytes, time of the last byte)."""
        n, last, start = 0, None, now()
        while True:
            limit = (start + first_wait) if last is None else (last + quiet)
            data = self.read(limit - now())
            if not data:
                return n, last
            last = now()
            n += len(data)

    def wait_for(self, text, since=0, timeout=15.0):
        needle, deadline = text.encode(), now() + timeout
        while needle not in self.out[since:]:
            if self.read(min(0.05, deadline - now())) == b'' or now() > deadline:
                return None
        return now()

    def key(self, name):
        app_cursor = self.out.rfind(b'\x1b[?1h') > self.out.rfind(b'\x1b[?1l')
        seq = ((SS3 if app_cursor else CSI) + KEYS[name]) if name in KEYS else name
        self.t_send = now()
        os.write(self.fd, seq.encode('latin-1'))

    def poll_rss(self):
        try:
            with open('/proc/%d/status' % self.pid) as f:
                for line in f:
                    if line.startswith('VmHWM:'):
                        self.hwm_kb = max(self.hwm_kb, int(line.split()[1]))
        except OSError:
            pass

    def close(self):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                if os.waitpid(self.pid, os.WNOHANG)[0]:
                    break
                os.kill(self.pid, sig)
                time.sleep(0.2)
            except ChildProcessError:
                break
        try:
            os.waitpid(self.pid, os.WNOHANG)
        except ChildProcessError:
            pass
        os.close(self.fd)


def child_env():
    env = {k: v for k, v in os.environ.items() if k not in ('LINES', 'COLUMNS', 'NO_COLOR')}
    env.update(TERM='xterm-256color', LC_ALL='C.UTF-8')
    return env


def directory_file():
    fields = ['Bench Board', '555-0100', '33600', '555-0101', '14400', '', '', '', '',
              'Y', 'QMAIL', '1', '', 'BENCH', '2', '99']
    return ('2.00\r\n' + ''.join(f + '\r\n' for f in fields) + '2 \r\n5 \r\n').encode()


def catalogue(records):
    lines = ['Flag catalogue\r\n']
    lines += ['%d,%d,0,"Flag number %d of the bench catalogue"\r\n' % (i, i, i)
              for i in range(1, records + 1)]
    return ''.join(lines).encode()


QUIET = 0.08


def run_minimal(build):
    p = Pty([os.path.join(build, 'minimal_curses')], build, child_env())
    t = p.wait_for('minimal curses ready')
    _, last = p.settle(QUIET)
    p.key('q')
    p.close()
    return {'first_frame_ms': ((last or t) - p.t0) * 1000 if t else None}


def run_entry(build, work):
    p = Pty([os.path.join(build, 'plv-edit'), 'PLV.DIR'], work, child_env())
    res = {}
    t = p.wait_for('Press the [ESC] key to continue...')
    _, last = p.settle(QUIET)
    if t is None:
        p.close()
        return {'error': 'entry screen not seen'}
    res['first_frame_ms'] = ((last or t) - p.t0) * 1000
    p.key('a')
    res['char_bytes'], _ = p.settle(QUIET)
    p.key('Down')
    res['down_bytes'], _ = p.settle(QUIET)
    p.close()
    return res


def run_flags(build, work):
    p = Pty([os.path.join(work, 'plv-edit'), 'PLV.DIR'], work, child_env())
    res = {}
    if p.wait_for('Press the [ESC] key to continue...') is None:
        p.close()
        return {'error': 'entry screen not seen'}
    p.settle(QUIET)
    mark = len(p.out)
    p.key(ESC)
    t = p.wait_for('Press SPACE to toggle', since=mark)
    _, last = p.settle(QUIET)
    if t is None:
        p.close()
        return {'error': 'flags screen not seen'}
    res['esc_ms'] = ((last or t) - p.t_send) * 1000
    for _ in range(18):
        p.key('Down')
        p.settle(QUIET)
    p.key('Down')
    res['page_bytes'], _ = p.settle(QUIET)
    p.poll_rss()
    res['rss_kb'] = p.hwm_kb
    p.close()
    return res


def reader_figures(build, work):
    """The reader and `wc -l` on the same 50 MB of flag lines (numbers 1-40, as a directory
    file holds them), both timed from outside as whole processes, interleaved, best of 5."""
    path = os.path.join(work, 'flags50.txt')
    lines = b''.join(b'%d \r\n' % (n % 40 + 1) for n in range(40))
    with open(path, 'wb') as f:
        f.write(lines * (50 * 1000 * 1000 // len(lines)))
    size = os.path.getsize(path)
    best_reader = best_wc = None
    for _ in range(5):
        t = now()
        subprocess.run([os.path.join(build, 'reader_throughput'), path], capture_output=True,
                       check=True)
        reader = now() - t
        t = now()
        subprocess.run(['wc', '-l', path], capture_output=True, check=True)
        wc = now() - t
        best_reader = reader if best_reader is None else min(best_reader, reader)
        best_wc = wc if best_wc is None else min(best_wc, wc)
    os.unlink(path)
    return size / best_reader / 1e6, best_reader / best_wc, best_wc * 1000


def median(runs, key):
    xs = [r[key] for r in runs if r.get(key) is not None]
    return statistics.median(xs) if xs else None


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('build')
    ap.add_argument('-n', '--runs', type=int, default=7)
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    entry_dir = tempfile.mkdtemp(prefix='plv-bench-entry.')
    flags_dir = tempfile.mkdtemp(prefix='plv-bench-flags.')
    try:
        for d in (entry_dir, flags_dir):
            with open(os.path.join(d, 'PLV.DIR'), 'wb') as f:
                f.write(directory_file())
        # The catalogue is looked for beside the program, so the flags run uses a copy.
        shutil.copy2(os.path.join(build, 'plv-edit'), flags_dir)
        with open(os.path.join(flags_dir, 'BBSFLAGS'), 'wb') as f:
            f.write(catalogue(20000))
        minimal, entry, flags = [], [], []
        for i in range(a.runs):
            minimal.append(run_minimal(build))
            for d in (entry_dir,):
                with open(os.path.join(d, 'PLV.DIR'), 'wb') as f:
                    f.write(directory_file())
            entry.append(run_entry(build, entry_dir))
            flags.append(run_flags(build, flags_dir))
            print('run %d/%d done' % (i + 1, a.runs), file=sys.stderr)
        mb_s, wc_ratio, wc_ms = reader_figures(build, flags_dir)
    finally:
        shutil.rmtree(entry_dir, ignore_errors=True)
        shutil.rmtree(flags_dir, ignore_errors=True)

    for name, runs in (('entry', entry), ('flags', flags)):
        errors = sorted({r['error'] for r in runs if 'error' in r})
        for e in errors:
            print('ERROR (%s): %s' % (name, e))
    ref_ms, ff_ms = median(minimal, 'first_frame_ms'), median(entry, 'first_frame_ms')
    rows = [
        ('start to first full entry screen', '%.1f ms (%.2fx reference)' % (ff_ms, ff_ms / ref_ms)
         if ff_ms and ref_ms else '-', '<= 1.2x minimal curses',
         'minimal curses %.1f ms here' % ref_ms if ref_ms else '-'),
        ('bytes for one typed character', '%s' % median(entry, 'char_bytes'), '<= 25',
         'ncurses default colours reset: 35'),
        ('bytes for Down to the next field', '%s' % median(entry, 'down_bytes'), '<= 285', '~272'),
        ('bytes for Down past the flags page', '%s' % median(flags, 'page_bytes'), '<= 740', '~739'),
        ('Esc to flags screen, 20,000 records', '%.1f ms' % median(flags, 'esc_ms')
         if median(flags, 'esc_ms') else '-', '<= 25 ms', 'dialog: 217 ms to start'),
        ('peak RSS, 20,000 records', '%.2f MB' % (median(flags, 'rss_kb') / 1024)
         if median(flags, 'rss_kb') else '-', '<= 5.5 MB', 'dialog 32.7 MB, whiptail 13.2 MB'),
        ('reader throughput, 50 MB', '%.0f MB/s, %.2fx wc -l' % (mb_s, wc_ratio),
         '>= 200 MB/s, <= 3x wc -l', 'wc -l %.1f ms' % wc_ms),
    ]
    print('\n%-38s %-30s %-26s %s' % ('measure', 'figure (median of %d)' % a.runs, 'goal', 'reference'))
    for r in rows:
        print('%-38s %-30s %-26s %s' % r)


if __name__ == '__main__':
    main()
