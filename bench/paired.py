#!/usr/bin/env python3
"""Paired runs of a job against its limit, for bench/run_bench.sh.

    paired.py RUNS PREPARE LIMIT JOB JSON

Runs PREPARE, then LIMIT, then PREPARE, then JOB (each a bash command line),
RUNS times after one warm-up pair, swapping which of the two goes first on
every other pair so that a machine growing busier or quieter weighs on both
alike. Writes the medians of LIMIT and JOB and the median of the ratios
JOB / LIMIT of the pairs, in milliseconds, to JSON.
"""
import json
import statistics
import subprocess
import sys
import time


def timed(command):
    start = time.perf_counter()
    subprocess.run(["bash", "-c", command], check=True)
    return (time.perf_counter() - start) * 1000


def main():
    runs, prepare, limit, job, out = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
    limits, jobs, ratios = [], [], []
    for i in range(runs + 1):
        pair = {}
        for name, command in ((("limit", limit), ("job", job)) if i % 2 == 0 else
                              (("job", job), ("limit", limit))):
            subprocess.run(["bash", "-c", prepare], check=True)
            pair[name] = timed(command)
        if i == 0:
            continue  # the warm-up pair
        limits.append(pair["limit"])
        jobs.append(pair["job"])
        ratios.append(pair["job"] / pair["limit"])
        print("  pair %d: job %.1f ms, limit %.1f ms, ratio %.3f" %
              (i, pair["job"], pair["limit"], ratios[-1]), flush=True)
    with open(out, "w") as f:
        json.dump({"limit": statistics.median(limits), "job": statistics.median(jobs),
                   "ratio": statistics.median(ratios), "ratios": ratios}, f)


if __name__ == "__main__":
    main()
