#!/usr/bin/env bash
# run-fuzzer.sh FUZZER SEED_DIR RUNS: runs a libFuzzer binary for a fixed
# number of iterations on a scratch copy of the seed corpus.
set -euo pipefail
fuzzer=$1 seeds=$2 runs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$seeds"/. "$work"/
"$fuzzer" -runs="$runs" -seed=1 -max_len=4096 "$work"
