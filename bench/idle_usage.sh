#!/usr/bin/env bash
# Idle CPU and resident memory of the real desktop program with the default
# display, over a minute (budgets: under 0.1 % of one core, under 60 MB).
# Needs a display: scripts/desktop-session.sh bench/idle_usage.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
program="$build/src/app/vornadel"
[[ -x "$program" ]] || { echo "no $program" >&2; exit 1; }

sandbox=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_RUNTIME_DIR="$sandbox/runtime" \
  QT_LOGGING_RULES="vornadel.debug=false" "$program" >/dev/null 2>&1 &
pid=$!
sleep 5

# Nanoseconds on the CPU, all threads (the clock-tick counts of
# /proc/PID/stat are too coarse for a budget of 60 ms a minute).
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{sum += $1} END {printf "%d", sum}'; }
start=$(cpu_ns)
sleep "$seconds"
end=$(cpu_ns)
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
awk -v ns=$((end - start)) -v s="$seconds" -v rss="$rss" -v peak="$peak" 'BEGIN {
  printf "idle CPU: %.3f %% of one core over %d s (%.1f ms)\n", 100 * ns / 1e9 / s, s, ns / 1e6
  printf "resident memory: %.1f MB (peak %.1f MB)\n", rss / 1024, peak / 1024
}'
