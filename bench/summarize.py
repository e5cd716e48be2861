#!/usr/bin/env python3
"""Turns conversion_bench's JSON output into the table of bench/README.md.

Usage: conversion_bench --benchmark_format=json --benchmark_repetitions=3 \
           --benchmark_report_aggregates_only=true > out.json
       python3 bench/summarize.py out.json
"""
import json
import sys


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    # Median of the repetitions, or the single run.
    times = {}
    for run in runs:
        if run.get("aggregate_name", "median") != "median":
            continue
        name = run.get("run_name", run["name"]).removesuffix("_median")
        times[name] = run["real_time"] if run["time_unit"] == "us" else run["real_time"] / 1000

    print("| text | mode | size | conversion | copy baseline | ratio | time for 8x input |")
    print("|---|---|---|---:|---:|---:|---:|")
    for name, convert in times.items():
        if not name.startswith("convert/"):
            continue
        _, text, mode, size = name.split("/")
        copy = times.get(name.replace("convert/", "copy/", 1))
        scaling = ""
        if size == "32Ki":
            larger = times.get(f"convert/{text}/{mode}/256Ki")
            if larger:
                scaling = f"{larger / convert:.1f}x"
        ratio = f"{convert / copy:.0f}x" if copy else ""
        print(f"| {text} | {mode} | {size} | {convert:,.0f} µs | {copy:,.1f} µs | {ratio} | {scaling} |")


if __name__ == "__main__":
    main(sys.argv[1])
