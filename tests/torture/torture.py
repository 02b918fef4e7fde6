#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Torture run: damaged copies of the example project through the command-line tool.

Makes N damaged copies of a project (bit flips, truncations, inserted and deleted
bytes, huge counts, absurd floats) and runs `dump`, `convert`, `plot` and `render`
on each with a time limit. Reports crashes (signals, sanitizer reports, exit
statuses other than 0 and 1), runs over the limit, and whether every failed
`convert` or `plot` left the old output whole and no stray files behind.

Not part of the test suite (it takes minutes); run it by hand:
    tests/torture/torture.py --cli build/tafelschmiede-cli --project build/examples/Beispiel.fpl
Exit status: 0 no fault found, 1 faults found, 2 wrong arguments.
"""
import argparse
import math
import concurrent.futures
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SANITIZER_EXIT = 86  # what a sanitizer build reports with (set through *SAN_OPTIONS)

# Value tags of the stream: 2 int8, 3 int16, 4 int32, 5 extended.
TAG_INT8, TAG_INT16, TAG_INT32, TAG_EXT = 2, 3, 4, 5
HUGE_COUNTS = [0x7FFFFFFF, 0x40000000, 0x01000000, 1_000_000, 65536, -1, -0x80000000]


def extended(sign, exponent, mantissa):
    return struct.pack("<QH", mantissa, (sign << 15) | exponent)


def extended_of(v):
    m, e = math.frexp(abs(v))  # v = m * 2^e, 0.5 <= m < 1
    return extended(1 if v < 0 else 0, e - 1 + 16383, int(m * 2**64))


ABSURD_FLOATS = [
    extended_of(2e9),  # far outside the panel, but finite and plausible as a size or pen width
    extended_of(-1e6),
    extended_of(30001),
    extended(0, 0x7FFF, 0xC000000000000000),  # NaN
    extended(0, 0x7FFF, 0x8000000000000000),  # +inf
    extended(1, 0x7FFF, 0x8000000000000000),  # -inf
    extended(0, 0x7FFE, 0xFFFFFFFFFFFFFFFF),  # largest finite
    extended(1, 0x403C, 0x8000000000000000),  # -2^61
    extended(0, 0x0000, 0x0000000000000001),  # smallest denormal
    extended(0, 0x1234, 0x0000000000000000),  # unnormal (no integer bit)
]


def damage(data, kind, rng):
    b = bytearray(data)
    if kind == "bitflip":
        for _ in range(rng.randint(1, 4)):
            i = rng.randrange(len(b))
            b[i] ^= 1 << rng.randrange(8)
    elif kind == "truncate":
        del b[rng.randrange(len(b)):]
    elif kind == "insert":
        i = rng.randrange(len(b) + 1)
        b[i:i] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 16)))
    elif kind == "delete":
        i = rng.randrange(len(b))
        del b[i:i + rng.randint(1, 16)]
    elif kind == "hugecount":
        # An integer value turned into a huge one (counts, lengths, sizes, indices).
        spots = [i for i in range(len(b) - 1) if b[i] in (TAG_INT8, TAG_INT16)]
        if spots:
            i = rng.choice(spots)
            width = 2 if b[i] == TAG_INT8 else 3
            b[i:i + width] = bytes([TAG_INT32]) + struct.pack("<i", rng.choice(HUGE_COUNTS))
    elif kind == "hugefloat":
        spots = [i for i in range(len(b) - 10) if b[i] == TAG_EXT]
        if spots:
            i = rng.choice(spots)
            b[i + 1:i + 11] = rng.choice(ABSURD_FLOATS)
    return bytes(b)


KINDS = ["bitflip", "truncate", "insert", "delete", "hugecount", "hugefloat"]


def files_of(folder):
    out = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            out[name] = f.read()
    return out


class Runner:
    def __init__(self, cli, limit):
        self.cli = cli
        self.limit = limit
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="C",
                        ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + f":exitcode={SANITIZER_EXIT}",
                        UBSAN_OPTIONS=os.environ.get("UBSAN_OPTIONS", "") +
                        f":halt_on_error=1:exitcode={SANITIZER_EXIT}")

    def run(self, args, limit=None):
        """(status, seconds, stderr tail); status None when the time ran out."""
        t0 = time.monotonic()
        try:
            p = subprocess.run([self.cli] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=self.env, timeout=limit or self.limit)
            return p.returncode, time.monotonic() - t0, p.stderr[-2000:].decode(errors="replace")
        except subprocess.TimeoutExpired:
            return None, time.monotonic() - t0, ""


def torture_one(runner, case, old_project, old_plot):
    """Runs the four commands on one damaged copy; returns a list of findings."""
    index, kind, path = case
    found = []
    statuses = {}
    work = tempfile.mkdtemp(prefix=f"case{index}-", dir=os.path.dirname(path))
    try:
        def check(cmd, status, secs, err):
            statuses[cmd] = status
            if status is None:
                found.append((cmd, "hang", f"over {runner.limit:g} s"))
            elif status < 0:
                found.append((cmd, "crash", f"signal {-status}: {err.strip()[-300:]}"))
            elif status == SANITIZER_EXIT:
                found.append((cmd, "sanitizer", err.strip()[-600:]))
            elif status not in (0, 1):
                found.append((cmd, "status", f"exit {status}: {err.strip()[-300:]}"))
            return status

        check("dump", *runner.run(["dump", path]))

        # convert over an existing file: a failure must leave it as it was.
        conv_dir = os.path.join(work, "conv")
        os.mkdir(conv_dir)
        out = os.path.join(conv_dir, "out.fpl")
        with open(out, "wb") as f:
            f.write(old_project)
        st = check("convert", *runner.run(["convert", path, out]))
        after = files_of(conv_dir)
        if st is not None and st != 0:
            if after.get("out.fpl") != old_project:
                found.append(("convert", "old file damaged", f"{len(after.get('out.fpl', b''))} bytes"))
            if set(after) != {"out.fpl"}:
                found.append(("convert", "stray files", ", ".join(sorted(set(after) - {"out.fpl"}))))
        elif st == 0:
            if set(after) != {"out.fpl"}:
                found.append(("convert", "stray files", ", ".join(sorted(set(after) - {"out.fpl"}))))
            re = runner.run(["dump", out])
            if re[0] != 0:
                found.append(("convert", "output unreadable", f"dump exit {re[0]}"))

        # plot into a folder holding the old machine files.
        plot_dir = os.path.join(work, "plot")
        os.mkdir(plot_dir)
        for name, data in old_plot.items():
            with open(os.path.join(plot_dir, name), "wb") as f:
                f.write(data)
        st = check("plot", *runner.run(["plot", path, "-o", plot_dir]))
        after = files_of(plot_dir)
        if st is not None and st != 0 and after != old_plot:
            changed = sorted(n for n in set(after) | set(old_plot) if after.get(n) != old_plot.get(n))
            found.append(("plot", "old files changed", ", ".join(changed)))
        if st == 0:
            empty = sorted(n for n, d in after.items() if not d)
            if empty:
                found.append(("plot", "empty files", ", ".join(empty)))

        check("render", *runner.run(["render", path, "-o", os.path.join(work, "r.png"), "--dpi", "50"]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return index, kind, found, statuses


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--cli", default="build/tafelschmiede-cli")
    ap.add_argument("--project", default="build/examples/Beispiel.fpl")
    ap.add_argument("-n", type=int, default=1200, help="damaged copies (default 1200)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--limit", type=float, default=1.0, help="seconds per command (default 1)")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--keep", help="folder to copy the inputs of every finding into")
    a = ap.parse_args()
    if not os.access(a.cli, os.X_OK) or not os.path.isfile(a.project):
        print(f"need an executable --cli and a --project file", file=sys.stderr)
        return 2

    with open(a.project, "rb") as f:
        original = f.read()
    runner = Runner(os.path.abspath(a.cli), a.limit)
    root = tempfile.mkdtemp(prefix="torture-")
    try:
        ref = os.path.join(root, "ref")
        os.mkdir(ref)
        status = runner.run(["plot", a.project, "-o", ref], 30)[0]
        if status != 0:
            print("the undamaged project does not plot", file=sys.stderr)
            return 2
        old_plot = files_of(ref)

        rng = random.Random(a.seed)
        cases = []
        for i in range(a.n):
            kind = KINDS[i % len(KINDS)]
            path = os.path.join(root, f"{i:05d}-{kind}.fpl")
            with open(path, "wb") as f:
                f.write(damage(original, kind, rng))
            cases.append((i, kind, path))

        t0 = time.monotonic()
        results = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            for r in pool.map(lambda c: torture_one(runner, c, original, old_plot), cases):
                results.append(r)
        wall = time.monotonic() - t0

        # A run over the limit under load is tried again alone, with more time, to measure it.
        confirmed = []
        for index, kind, found, _ in results:
            for cmd, what, detail in found:
                if what == "hang":
                    path = cases[index][2]
                    args = {"dump": ["dump", path], "render": ["render", path, "-o", os.path.join(root, "x.png"),
                                                              "--dpi", "50"]}.get(cmd)
                    if args:
                        st, secs, _ = runner.run(args, 20)
                        if st is not None and secs <= a.limit:
                            continue  # only slow because of the load
                        detail = f"{secs:.1f} s alone" + ("" if st is not None else " (stopped)")
                confirmed.append((index, kind, cmd, what, detail))

        by_kind = {k: 0 for k in KINDS}
        for _, kind, _, _ in results:
            by_kind[kind] += 1
        print(f"{len(cases)} damaged copies of {a.project} ({', '.join(f'{v} {k}' for k, v in by_kind.items())}),"
              f" seed {a.seed}, {len(cases) * 4} commands in {wall:.0f} s with {a.jobs} jobs, limit {a.limit:g} s")
        for cmd in ("dump", "convert", "plot", "render"):
            ok = sum(1 for r in results if r[3].get(cmd) == 0)
            refused = sum(1 for r in results if r[3].get(cmd) == 1)
            print(f"  {cmd:8s} {ok} read and done, {refused} refused with a message")
        kinds = ["crash", "sanitizer", "status", "hang", "old file damaged", "old files changed", "stray files",
                 "empty files", "output unreadable"]
        for what in kinds:
            n = sum(1 for f in confirmed if f[3] == what)
            print(f"  {what:18s} {n}")
        for index, kind, cmd, what, detail in confirmed:
            print(f"  #{index} {kind} {cmd}: {what}: {detail}")
            if a.keep:
                os.makedirs(a.keep, exist_ok=True)
                shutil.copy(cases[index][2], a.keep)
        return 1 if confirmed else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
