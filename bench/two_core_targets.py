#!/usr/bin/env python3
"""The computer player's two-core figures, for one build or two side by side.

  bench/two_core_targets.py [--cpus 0-3] [--only game,kickoff,middle] [--game-bench] \\
      [start=]/tmp/start/build/release [now=]build/release

Each BUILD_DIR is a build folder holding gridpuck-analyse (and, for --game-bench, bench_fast);
NAME= in front names it in the tables (default: the folder as given). Every search runs all
builds at the same time, each pinned with taskset to two CPUs of its own from --cpus (four
CPUs for two builds), through compare_search.py; the builds must give the same value and move
at every depth, or the exit status is 1. Three measurements, printed as Markdown tables:

  game     the computer against itself (8 columns, hockey, three attackers, --game-level,
           two threads) for --moves moves from the kick-off, played once by the first build
           that has the match command; then every position before a move is searched by
           each build on a fresh table: median and spread of the time a move (target: a
           median of at most 4 s at level 8). --game-bench adds bench_fast's BM_Game of
           every build that has it (the same kind of game, each move on a fresh table and
           on the table the game keeps, side by side); it plays a game of its own seed.
  kickoff  --kickoff-level (9) from the 8-column kick-offs on two threads (target: under
           60 s each)
  middle   two threads against one on the middle-game positions at --middle-level (7):
           the median speed-up and the positions that gain least (target: a median of at
           least 1.6)

Heavy: at the default levels a run of two builds took about 40 minutes on a shared machine
(the game 15, the kick-offs 17, the middle games 5 to 11; --game-bench 8 more), so it stays
out of CI. --level L sets all three levels for a quick try (e.g. --level 5).
"""
import argparse
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ left among the sources
sys.path.insert(0, str(Path(__file__).resolve().parent))
import compare_search  # noqa: E402  (the module beside this script)

THREADS = 2
GAME_TARGET_S = 4.0
KICKOFF_TARGET_S = 60.0
MIDDLE_TARGET = 1.6


def parse_build(text):
    """(name, folder) of NAME=DIR or DIR."""
    name, equals, folder = text.partition("=")
    return (name, folder) if equals else (text, text)


def has_command(analyse, command):
    """Whether the gridpuck-analyse binary lists the command in its help."""
    out = subprocess.run([analyse, "--help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True).stdout
    return f"gridpuck-analyse {command} " in out


def taskset(cpus):
    return ["taskset", "-c", ",".join(map(str, cpus))]


def spread(values):
    """min / lower quartile / median / upper quartile / max, in seconds."""
    ordered = sorted(values)
    quartiles = statistics.quantiles(ordered, n=4) if len(ordered) > 1 else ordered * 3
    return " / ".join(f"{v:.2f}" for v in [ordered[0], *quartiles, ordered[-1]])


def play_game(analyse, level, moves, cpus, seed, folder):
    """Plays the computer against itself and writes the position before each of its first
    moves as a saved game in the folder; the files in order of the moves."""
    record = folder / "game.rec"
    record.unlink(missing_ok=True)
    subprocess.run(taskset(cpus) + [
        analyse, "match", "--white", str(level), "--black", str(level), "--games", "1",
        "--cols", "8", "--rounds", str(math.ceil(moves / 2)), "--threads", str(len(cpus)),
        "--seed", str(seed), "--record", str(record)], stdout=subprocess.PIPE, check=True)
    positions = []
    for k in range(moves):
        replay = subprocess.run([analyse, "replay", str(record), "--move", str(k)],
                                stdout=subprocess.PIPE, text=True)
        if replay.returncode != 0:
            break  # the game ended before
        path = folder / f"move-{k + 1:02d}.tmp"
        path.write_text(replay.stdout)
        positions.append(path)
    return positions


class Report:
    """Prints the tables and keeps what the summary needs."""

    def __init__(self, builds, pool):
        self.builds = builds
        self.pool = pool
        self.differ = False
        self.summary = []  # (what, target, one cell per build)

    def case(self, path, level, threads):
        results, _, same = compare_search.time_case(
            [(name, analyse) for name, analyse, _ in self.builds], str(path), level, threads,
            self.pool)
        if not same:
            self.differ = True
            print(f"\n**{Path(path).name}, level {level}, {threads} threads: the builds give "
                  "DIFFERENT RESULTS**\n")
        return [(seconds, result["iterations"][-1]["evals"]) for seconds, result in results]

    def header(self, first, per_build, extra=()):
        cells = [first] + [f"{name} {p}" for name, _, _ in self.builds for p in per_build]
        cells += list(extra)
        print("| " + " | ".join(cells) + " |")
        print("|" + "---|" * len(cells))

    def row(self, cells):
        print("| " + " | ".join(cells) + " |", flush=True)

    def ratio_header(self):
        """The column of ratio_cells, when there is one."""
        if len(self.builds) != 2:
            return []
        return [f"{self.builds[0][0]} s / {self.builds[1][0]} s"]

    def ratio_cells(self, values):
        """The first build's figure over the second's, when there are two."""
        return [f"{values[0] / values[1]:.2f}"] if len(values) == 2 and values[1] else []

    def game(self, level, moves, seed, keep, game_bench):
        print(f"\n## Computer against computer: 8 columns, hockey, level {level}, {THREADS} "
              f"threads, {moves} moves from the kick-off\n")
        players = [b for b in self.builds if has_command(b[1], "match")]
        if not players:
            print("No build has the match command: no game to take the positions from.")
            if game_bench:
                self.game_bench(level, moves)
            return
        with tempfile.TemporaryDirectory() as scratch:
            folder = Path(keep) if keep else Path(scratch)
            folder.mkdir(parents=True, exist_ok=True)
            positions = play_game(players[0][1], level, moves, self.pool[:THREADS], seed, folder)
            print(f"The game (played by {players[0][0]}, --seed {seed}); each position searched "
                  "afresh, seconds and leaf evaluations:\n")
            self.header("move", ["s", "evals"], self.ratio_header())
            times = [[] for _ in self.builds]
            for k, path in enumerate(positions):
                cells = self.case(path, level, THREADS)
                for b, (seconds, _) in enumerate(cells):
                    times[b].append(seconds)
                self.row([str(k + 1)] + [f"{s:.2f} | {e}" for s, e in cells] +
                         self.ratio_cells([s for s, _ in cells]))
        if not positions:
            return
        print("\nTime a move, seconds (min / lower quartile / median / upper quartile / max):\n")
        self.header("", ["spread"])
        self.row(["fresh table"] + [spread(t) for t in times])
        self.summary.append((f"game, level {level}: median time a move, fresh table",
                             f"at most {GAME_TARGET_S:g} s",
                             [f"{statistics.median(t):.2f} s" for t in times]))
        if game_bench:
            self.game_bench(level, moves)

    def game_bench(self, level, moves):
        """bench_fast's BM_Game, a fresh and a kept table side by side, for each build."""
        print(f"\nbench_fast BM_Game/level:{level}/cols:8/moves:{moves} "
              f"(GRIDPUCK_THREADS={THREADS}):\n")
        print("| build | table | median s a move | moves | evals |")
        print("|---|---|---|---|---|")
        cells = []
        for name, _, folder in self.builds:
            bench = Path(folder) / "bench_fast"
            if not bench.exists():
                print(f"| {name} | no bench_fast | | | |")
                cells.append("-")
                continue
            jobs = []
            for k, table in enumerate(["cold", "warm"]):
                cpus = self.pool[k * THREADS:(k + 1) * THREADS]
                if len(cpus) < THREADS:
                    cpus = self.pool[:THREADS]
                name_filter = f"^BM_Game/level:{level}/cols:8/moves:{moves}/{table}/"
                jobs.append((bench, name_filter, cpus))
            together = len(self.pool) >= 2 * THREADS
            runs = (compare_search.run_together(jobs, runner=run_bench) if together
                    else [run_bench(*job) for job in jobs])
            for table, counters in zip(["cold", "warm"], runs):
                if counters is None:
                    print(f"| {name} | {table} | no such benchmark | | |")
                    continue
                print(f"| {name} | {table} | {counters['median_ms'] / 1000:.2f} | "
                      f"{counters['moves']:.0f} | {counters['evals']:.0f} |", flush=True)
            warm = runs[1]
            cells.append(f"{warm['median_ms'] / 1000:.2f} s" if warm else "-")
        self.summary.append((f"game, level {level}: median time a move, BM_Game, kept table",
                             f"at most {GAME_TARGET_S:g} s", cells))

    def kickoffs(self, level, files):
        print(f"\n## Level {level} from the 8-column kick-offs, {THREADS} threads\n")
        self.header("position", ["s", "evals"], self.ratio_header())
        slowest = [0.0 for _ in self.builds]
        for path in files:
            cells = self.case(path, level, THREADS)
            slowest = [max(m, s) for m, (s, _) in zip(slowest, cells)]
            self.row([path.name] + [f"{s:.2f} | {e}" for s, e in cells] +
                     self.ratio_cells([s for s, _ in cells]))
        self.summary.append((f"kick-offs, level {level}: the slowest of the three",
                             f"under {KICKOFF_TARGET_S:g} s", [f"{s:.1f} s" for s in slowest]))

    def middle(self, level, files):
        print(f"\n## Two threads against one, level {level}, middle-game positions\n")
        print("Speed-up = one thread's seconds over two threads'; evals x = two threads' leaf "
              "evaluations over one thread's.\n")
        self.header("position", ["1 thread s", "2 threads s", "speed-up", "evals x"])
        speedups = [[] for _ in self.builds]
        for path in files:
            one = self.case(path, level, 1)
            two = self.case(path, level, 2)
            cells = []
            for b, ((s1, e1), (s2, e2)) in enumerate(zip(one, two)):
                speedups[b].append((s1 / s2, e2 / e1, path.name))
                cells.append(f"{s1:.2f} | {s2:.2f} | {s1 / s2:.2f} | {e2 / e1:.2f}")
            self.row([path.name] + cells)
        print("\n| build | median speed-up | spread (min / quartiles / max) | gaining least |")
        print("|---|---|---|---|")
        for (name, _, _), runs in zip(self.builds, speedups):
            worst = sorted(runs)[:3]
            least = ", ".join(f"{p.removesuffix('.tmp')} {r:.2f} (evals x {e:.2f})"
                              for r, e, p in worst)
            ratios = [r for r, _, _ in runs]
            print(f"| {name} | {statistics.median(ratios):.2f} | {spread(ratios)} | {least} |")
        self.summary.append((f"middle games, level {level}: median speed-up of two threads",
                             f"at least {MIDDLE_TARGET:g}",
                             [f"{statistics.median([r for r, _, _ in runs]):.2f}"
                              for runs in speedups]))

    def print_summary(self):
        if not self.summary:
            return
        print("\n## Targets\n")
        print("| figure | target | " + " | ".join(name for name, _, _ in self.builds) + " |")
        print("|" + "---|" * (2 + len(self.builds)))
        for what, target, cells in self.summary:
            print(f"| {what} | {target} | " + " | ".join(cells) + " |")


def run_bench(bench, name_filter, cpus):
    """The counters of the one benchmark the filter picks, or None when there is none."""
    env = dict(os.environ, GRIDPUCK_THREADS=str(len(cpus)))
    run = subprocess.run(taskset(cpus) + [str(bench), f"--benchmark_filter={name_filter}",
                                          "--benchmark_format=json"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    if not run.stdout.strip():  # bench_fast says nothing but a complaint when none matches
        return None
    found = json.loads(run.stdout)["benchmarks"]
    return found[0] if found else None


MEASUREMENTS = ["game", "kickoff", "middle"]


def measurements(text):
    """The measurements of a comma-separated list."""
    chosen = text.split(",")
    if not set(chosen) <= set(MEASUREMENTS):
        raise argparse.ArgumentTypeError("the measurements are " + ", ".join(MEASUREMENTS))
    return chosen


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("builds", nargs="+", metavar="[NAME=]BUILD_DIR",
                        help="one or two build folders holding gridpuck-analyse")
    parser.add_argument("--cpus", default="0-3",
                        help="the CPUs to pin to, two for each build (default 0-3)")
    parser.add_argument("--only", type=measurements, default=MEASUREMENTS,
                        help="the measurements to make, comma-separated (default: "
                        + ",".join(MEASUREMENTS) + ")")
    parser.add_argument("--level", type=int, help="every level at once, for a quick try")
    parser.add_argument("--game-level", type=int, default=8)
    parser.add_argument("--kickoff-level", type=int, default=9)
    parser.add_argument("--middle-level", type=int, default=7)
    parser.add_argument("--moves", type=int, default=30, help="moves of the game (default 30)")
    parser.add_argument("--seed", type=int, default=1, help="the game's seed (default 1)")
    parser.add_argument("--keep", metavar="DIR",
                        help="keep the game's record and positions in DIR")
    parser.add_argument("--game-bench", action="store_true",
                        help="also run bench_fast's BM_Game where a build has it")
    parser.add_argument("--positions", default=str(Path(__file__).resolve().parent / "positions"),
                        help="the folder of the kick-off and middle-game positions")
    args = parser.parse_args()
    if len(args.builds) > 2:
        parser.error("one or two builds")
    if args.level:
        args.game_level = args.kickoff_level = args.middle_level = args.level

    builds = []
    for text in args.builds:
        name, folder = parse_build(text)
        analyse = Path(folder) / "gridpuck-analyse"
        if not analyse.exists():
            parser.error(f"{analyse} does not exist")
        builds.append((name, str(analyse), folder))
    pool = compare_search.cpu_pool(args.cpus)
    report = Report(builds, pool)
    positions = Path(args.positions)
    print(f"Builds: {', '.join(f'{n} = {f}' for n, _, f in builds)}; CPUs {args.cpus}.")
    if len(pool) < THREADS * len(builds):
        print(f"Fewer than {THREADS * len(builds)} CPUs: the builds' two-thread searches run one "
              "after the other.")
    if "game" in args.only:
        report.game(args.game_level, args.moves, args.seed, args.keep, args.game_bench)
    if "kickoff" in args.only:
        report.kickoffs(args.kickoff_level, sorted(positions.glob("kickoff-8-*.tmp")))
    if "middle" in args.only:
        report.middle(args.middle_level, sorted(positions.glob("middle-*.tmp")))
    report.print_summary()
    return 1 if report.differ else 0


if __name__ == "__main__":
    sys.exit(main())
