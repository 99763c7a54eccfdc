#!/usr/bin/env python3
"""Times the game's search on saved positions, for one or more builds side by side.

Each case (position file, level, thread count) runs every build at the same time, each pinned
with taskset to CPUs of its own, so that the builds see the same load on a shared machine;
compare the builds by the ratio in one row, not by single timings. Every build must give the
same value and move at every depth (the search is exact); a difference is reported and makes
the exit status 1.

  bench/compare_search.py --build old=/tmp/old/gridpuck-analyse \\
      --build new=build/release/gridpuck-analyse --levels 6 7 --threads 1 2 \\
      bench/positions/kickoff-8-*.tmp

Prints a Markdown table: seconds (whole search, all iterations) and leaf evaluations.
"""
import argparse
import json
import os
import subprocess
import sys
import threading
import time


def run_one(binary, path, level, threads, cpus):
    """(seconds, the tool's JSON) of one search."""
    command = ["taskset", "-c", ",".join(map(str, cpus)), binary, "search", path, str(level),
               "--threads", str(threads)]
    start = time.monotonic()
    out = subprocess.run(command, stdout=subprocess.PIPE, text=True, check=True).stdout
    return time.monotonic() - start, json.loads(out)


def run_together(jobs, runner=run_one):
    """Runs the jobs (argument tuples of the runner) at the same time; their results in the
    same order."""
    results = [None] * len(jobs)

    def run(k):
        results[k] = runner(*jobs[k])

    workers = [threading.Thread(target=run, args=(k,)) for k in range(len(jobs))]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    return results


def cpu_pool(text):
    """The CPUs of a taskset-style list: 0-3, 9,10,11,12 or 0-1,4-5."""
    pool = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        pool += range(int(first), int(last or first) + 1)
    return pool


def iterations_of(result):
    """(depth, value, move) of every iteration of one search: what the builds must agree on."""
    return [(i["depth"], i["value"], i["move"]) for i in result["iterations"]]


def time_case(builds, path, level, threads, pool, repeat=1):
    """Times one case on every build (NAME, BINARY): (the fastest (seconds, JSON) of each
    build, whether they ran side by side, whether they gave the same results)."""
    side_by_side = threads * len(builds) <= len(pool)
    results = None
    for turn in range(repeat):
        if side_by_side:  # each repeat moves every build on to the next CPUs
            blocks = [(k + turn) % len(builds) for k in range(len(builds))]
            run = run_together([
                (binary, path, level, threads,
                 pool[blocks[k] * threads:(blocks[k] + 1) * threads])
                for k, (_, binary) in enumerate(builds)])
        else:  # one after the other, each on the first CPUs of the pool
            run = [run_one(binary, path, level, threads, pool[:threads]) for _, binary in builds]
        results = run if results is None else [min(a, b, key=lambda r: r[0])
                                               for a, b in zip(results, run)]
    shown = [iterations_of(r) for _, r in results]
    return results, side_by_side, all(s == shown[0] for s in shown)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", action="append", required=True, metavar="NAME=PATH",
                        help="a gridpuck-analyse binary, named for the table")
    parser.add_argument("--levels", type=int, nargs="+", default=[7])
    parser.add_argument("--threads", type=int, nargs="+", default=[1, 2])
    parser.add_argument("--cpus", default="0-%d" % (os.cpu_count() - 1),
                        help="the CPUs to pin to, e.g. 0-14 or 9,10,11,12 (default: all)")
    parser.add_argument("--repeat", type=int, default=1,
                        help="runs of each case; the table shows the fastest of each build")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    builds = [b.split("=", 1) for b in args.build]
    pool = cpu_pool(args.cpus)
    names = " | ".join(f"{name} s | {name} evals" for name, _ in builds)
    ratio = " | ratio" if len(builds) == 2 else ""
    print(f"| position | level | threads | {names}{ratio} |")
    print("|" + "---|" * (3 + 2 * len(builds) + (1 if ratio else 0)))
    differ = False
    for path in args.files:
        for level in args.levels:
            for threads in args.threads:
                results, side_by_side, same = time_case(builds, path, level, threads, pool,
                                                        args.repeat)
                differ |= not same
                cells = " | ".join(f"{t:.2f} | {r['iterations'][-1]['evals']}"
                                   for t, r in results)
                extra = f" | {results[0][0] / results[1][0]:.2f}" if ratio else ""
                mark = "" if same else " DIFFERENT RESULTS"
                name = os.path.basename(path)
                print(f"| {name} | {level} | {threads}{'' if side_by_side else '*'} | "
                      f"{cells}{extra} |{mark}", flush=True)
    if any(threads * len(builds) > len(pool) for threads in args.threads):
        print("\n* too many threads to run the builds side by side: run one after the other")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
