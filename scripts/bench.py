#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmarks built in build/bench and prints one table: each figure, its target, and
whether it holds. Ratios compare figures taken in the same run, interleaved, so that a busy machine
slows both sides alike; absolute times are context.

Usage: scripts/bench.py [build dir]   (default build/bench; the table also goes to <dir>/bench.md)
"""

import json
import os
import platform
import re
import statistics
import subprocess
import sys
import tempfile

# Each start-up probe runs ROUNDS x RUNS times under hyperfine, in short rounds whose order turns
# round each time, so that a slow spell of the machine falls on both; peak memory is read
# MEMORY_RUNS times from /usr/bin/time -v, alternating.
ROUNDS = 20
RUNS = 3
MEMORY_RUNS = 10


def log(text):
    print(text, file=sys.stderr, flush=True)


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        sys.exit(f"{command[0]} failed with exit code {result.returncode}")
    return result


def machine():
    cpu = platform.processor() or "unknown CPU"
    with open("/proc/cpuinfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    system = platform.system()
    try:
        with open("/etc/os-release", encoding="utf-8") as release:
            fields = dict(line.rstrip("\n").split("=", 1) for line in release if "=" in line)
            system = fields.get("PRETTY_NAME", system).strip('"')
    except OSError:
        pass
    load = os.getloadavg()[0]
    return f"{cpu}, {os.cpu_count()} cores, {system}; load average {load:.1f} at the start"


def logic_rows(bench_dir, out_dir):
    log("logic: Google Benchmark, 9 repetitions interleaved...")
    out = os.path.join(out_dir, "logic.json")
    run([os.path.join(bench_dir, "brusvol_logic_bench"),
         "--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
         "--benchmark_min_time=0.1", "--benchmark_report_aggregates_only=true",
         f"--benchmark_out={out}", "--benchmark_out_format=json"])
    with open(out, encoding="utf-8") as f:
        results = json.load(f)["benchmarks"]
    names = {
        "LogCalculate/Iso": "`Calculate`, log tally, ISO 4480-83",
        "LogCalculate/Gost": "`Calculate`, log tally, GOST 2708-75",
        "BoardCalculate": "`Calculate`, board tally",
        "BoardsPerCubicMetre": "`BoardsPerCubicMetre`",
        "FormatFixedAllPatterns": "`FormatFixed`, the four patterns in turn",
    }
    medians = {r["run_name"]: r["items_per_second"] for r in results
               if r.get("aggregate_name") == "median"}
    rows = [(f"{name}, one core", f"{medians[run] / 1e6:.2f} million/s", "≥ 1 million/s",
             medians[run] >= 1e6) for run, name in names.items()]
    # Whole lists: the time of one, against what a user waits for.
    lists = {
        "TallySheet1000/Logs": ("the tally sheet of 1,000 lines of logs, its three texts", 50),
        "TallySheet1000/Boards": ("the tally sheet of 1,000 lines of boards, its three texts", 50),
        "DiameterCounts1000": ("a tap's counts: one length by diameter and the pieces, 1,000 "
                               "lines", 1),
    }
    for key, (name, limit_ms) in lists.items():
        ms = 1000 / medians[key]
        rows.append((name, f"{ms:.3f} ms", f"< {limit_ms} ms", ms < limit_ms))
    return rows


def window_rows(bench_dir, env):
    log("log window: filling 100,000 lines through the button, then pressing, undoing and "
        "reopening (a few minutes)...")
    result = run([os.path.join(bench_dir, "brusvol_log_window_bench")], env=env)
    r = json.loads(result.stdout)
    large, small = r["large_lines"], r["small_lines"]

    def us(name, clock):
        return r[name][clock]

    press_large, press_small = us("press_large", "cpu_us"), us("press_small", "cpu_us")
    ratio = press_large / press_small
    wall_ratio = us("press_large", "wall_us") / us("press_small", "wall_us")
    undo = us("undo_large", "cpu_us") / 1000
    reopen = us("reopen_large", "cpu_us") / 1000
    return [
        (f"\"Рассчитать\" with {large:,} lines / with {small:,} lines",
         f"{ratio:.3f}× ({press_large:.0f} µs / {press_small:.0f} µs);"
         f" wall clock {wall_ratio:.3f}×", "≤ 1.5×", ratio <= 1.5),
        (f"one undo with {large:,} lines",
         f"{undo:.2f} ms; wall clock {us('undo_large', 'wall_us') / 1000:.2f} ms", "< 1 ms",
         undo < 1),
        (f"reopening the window with {large:,} lines",
         f"{reopen:.1f} ms; wall clock {us('reopen_large', 'wall_us') / 1000:.1f} ms", "< 50 ms",
         reopen < 50),
    ], (f"The log window's figures are medians of the process's CPU time, which leaves out what "
        f"other processes took, over {r['rounds']} presses and undos of each list, taken in turn, "
        f"and {r['reopenings']} reopenings; each includes the repaint. Filling the list took "
        f"{r['fill_press_us']:.0f} µs a press. Start-up is whole processes "
        f"by the wall clock and in instructions, peak memory the maximum resident set.")


class XServer:
    """A private Xvfb for the start-up probes: it picks a free display itself (-displayfd), so
    that other X servers on the machine are left alone."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            self.process.kill()
            sys.exit("Xvfb did not start")
        self.display = f":{number}"
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


def wall_ratio(probe, bare, env, out_dir, tag):
    """Medians of whole runs in ROUNDS short hyperfine rounds whose order alternates."""
    times = {probe: [], bare: []}
    for round_ in range(ROUNDS):
        order = [probe, bare] if round_ % 2 == 0 else [bare, probe]
        out = os.path.join(out_dir, f"startup-{tag}-{round_}.json")
        run(["hyperfine", "--shell=none", "--warmup", "1", "--runs", str(RUNS), "--style", "none",
             "--export-json", out, *order], env=env)
        with open(out, encoding="utf-8") as f:
            for result in json.load(f)["results"]:
                times[result["command"]] += result["times"]
    program = statistics.median(times[probe]) * 1000
    yardstick = statistics.median(times[bare]) * 1000
    return program / yardstick, program, yardstick, len(times[probe])


def instructions(command, env, out_dir):
    """The instructions a whole run executes, counted by callgrind: the same from run to run,
    however busy the machine."""
    out = os.path.join(out_dir, "callgrind.out")
    run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", command], env=env)
    with open(out, encoding="utf-8") as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    sys.exit(f"no instruction count from callgrind for {command}")


def startup_rows(bench_dir, env, out_dir):
    probe = os.path.join(bench_dir, "brusvol_startup_probe")
    bare = os.path.join(bench_dir, "brusvol_bare_probe")
    with XServer() as server:
        xcb = dict(env, QT_QPA_PLATFORM="xcb", DISPLAY=server.display)
        log(f"start-up on Xvfb ({server.display}, xcb): hyperfine, {ROUNDS} rounds of {RUNS} "
            "runs of each probe, alternating...")
        ratio, program, yardstick, runs = wall_ratio(probe, bare, xcb, out_dir, "xcb")

        log("start-up on Xvfb: instructions, callgrind...")
        program_ir = instructions(probe, xcb, out_dir)
        bare_ir = instructions(bare, xcb, out_dir)

        log(f"peak memory on Xvfb: /usr/bin/time -v, {MEMORY_RUNS} runs of each probe, "
            "alternating...")
        peaks = {probe: [], bare: []}
        for i in range(MEMORY_RUNS):
            for command in ([probe, bare] if i % 2 == 0 else [bare, probe]):
                result = run(["/usr/bin/time", "-v", command], env=xcb)
                peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
                peaks[command].append(int(peak.group(1)))

    log(f"start-up offscreen: hyperfine, {ROUNDS} rounds of {RUNS} runs of each probe...")
    off_ratio, off_program, off_yardstick, off_runs = wall_ratio(probe, bare, env, out_dir,
                                                                 "offscreen")
    program_peak = statistics.median(peaks[probe]) / 1024
    bare_peak = statistics.median(peaks[bare]) / 1024
    ir_ratio = program_ir / bare_ir
    return [
        ("start-up to the main window's first paint / bare window's, Xvfb (xcb)",
         f"{ratio:.3f}× ({program:.1f} ms / {yardstick:.1f} ms, medians of {runs})",
         "≤ 1.2×", ratio <= 1.2),
        ("the same in instructions (callgrind), Xvfb (xcb)",
         f"{ir_ratio:.3f}× ({program_ir / 1e6:.1f} M / {bare_ir / 1e6:.1f} M)",
         "≤ 1.2×", ir_ratio <= 1.2),
        ("peak memory / bare window's, Xvfb (xcb)",
         f"{program_peak:.1f} MB / {bare_peak:.1f} MB (+{program_peak - bare_peak:.1f} MB)",
         "≤ bare + 10 MB", program_peak <= bare_peak + 10),
        ("start-up / bare window's, offscreen",
         f"{off_ratio:.3f}× ({off_program:.1f} ms / {off_yardstick:.1f} ms, medians of "
         f"{off_runs})", "context", None),
    ]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/bench"
    # One core for everything, the probes and hyperfine included: the cores of a virtual machine
    # can run at different speeds, and a ratio of runs that landed on different cores is noise.
    core = max(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {core})
    bench_dir = os.path.join(build, "bench")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    where = machine() + f"; all runs on core {core}"
    with tempfile.TemporaryDirectory() as out_dir:
        rows = logic_rows(bench_dir, out_dir)
        window, note = window_rows(bench_dir, env)
        rows += window
        rows += startup_rows(bench_dir, env, out_dir)

    table = [f"Machine: {where}.", "",
             "| figure | measured | target | holds |", "|---|---|---|---|"]
    marks = {True: "✓", False: "✗", None: "–"}
    table += [f"| {figure} | {measured} | {target} | {marks[holds]} |"
              for figure, measured, target, holds in rows]
    table += ["", note]
    text = "\n".join(table) + "\n"
    print(text, end="")
    with open(os.path.join(build, "bench.md"), "w", encoding="utf-8") as f:
        f.write(text)
    missed = sum(1 for row in rows if row[3] is False)
    if missed:
        sys.exit(f"{missed} target(s) missed")


if __name__ == "__main__":
    main()
