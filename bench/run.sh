#!/usr/bin/env bash
# Prints the benchmark table: every figure against its floor measured in the same run, offscreen and
# under a virtual X server of its own (Xvfb at 96 dpi with openbox).
#
#   bench/run.sh [BUILD_DIR]          (default: build-bench beside the sources, configured if missing)
#   ROUNDS=N       rounds of each in-process figure (default 15)
#   PROCESSES=N    runs of each whole-process figure (default 15; memory: a third of it, at least 3)
#   PLATFORMS="offscreen x11"         the platforms to run, in order
#
# Needs Xvfb, openbox, xdpyinfo and xprop (x11-utils) to run, and libxdamage-dev to build.
set -euo pipefail

src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build-bench}"
rounds="${ROUNDS:-15}"
processes="${PROCESSES:-15}"
memory_runs=$(( processes / 3 > 3 ? processes / 3 : 3 ))
platforms="${PLATFORMS:-offscreen x11}"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench >/dev/null

program="$build/shell/olvenitique"
floor="$build/bench/floor_window"
probe="$build/bench/plugins"
launch="$build/bench/bench_launch"
screens="$build/bench/screens_bench"

# The raw rows of the last run stay here.
out="$build/bench/last-run"
rm -rf "$out"
mkdir -p "$out/runtime"
chmod 700 "$out/runtime"
export XDG_RUNTIME_DIR="$out/runtime"
xpids=()

measure() { # platform, file
    local platform="$1" file="$2"
    "$launch" startup "$platform" "$processes" "$program" "$floor" "$probe" >>"$file"
    "$screens" --rounds "$rounds" >>"$file"
    "$launch" memory "$memory_runs" "$program" "$floor" "$probe" >>"$file"
}

cleanup_x() { for pid in "${xpids[@]}"; do kill "$pid" 2>/dev/null || true; done; }

start_x() {
    local n=57
    while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
    xpids+=($!)
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    openbox >/dev/null 2>&1 &
    xpids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    sleep 0.3
}

for platform in $platforms; do
    file="$out/$platform.tsv"
    : >"$file"
    if [[ $platform == offscreen ]]; then
        (export QT_QPA_PLATFORM=offscreen; unset DISPLAY; measure offscreen "$file")
    else
        (trap cleanup_x EXIT; start_x; export QT_QPA_PLATFORM=xcb; measure x11 "$file")
    fi
done
"$launch" size "$program" "$build/assets/pictures" >"$out/size.tsv"

table() { # title, file
    echo
    echo "## $1"
    echo
    printf '| %s | %s | %s | %s | %s | %s |\n' "figure" "median [q1-q3] (n)" "floor" "floor median [q1-q3]" "ratio" "target"
    printf '|---|---|---|---|---|---|\n'
    awk -F'\t' '
        $1 == "INFO" { info[++ni] = $2; next }
        $1 != "ROW" { next }
        {
            figure = $2; unit = $3; med = $4; q1 = $5; q3 = $6; n = $7
            fl = $8; fmed = $9; fq1 = $10; fq3 = $11; ratio = $12; target = $13
            met = ""
            numeric = ratio ~ /^[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?$/
            # Judged on the unrounded ratio, shown to three decimals near the targets.
            if (target ~ /^<= /) { limit = substr(target, 4) + 0; met = !numeric ? " (no floor)" : (ratio + 0 <= limit) ? " met" : " **NOT met**" }
            if (unit == "count") { target = "= 0"; met = (med + 0 == 0) ? " met" : " **NOT met**" }
            shown = !numeric ? "-" : (ratio + 0 >= 100) ? sprintf("%.0f", ratio) : (ratio + 0 >= 10) ? sprintf("%.1f", ratio) : sprintf("%.3f", ratio)
            printf "| %s | %s %s [%s-%s] (%s) | %s | %s [%s-%s] | %s | %s%s |\n", figure, med, unit, q1, q3, n, fl, fmed, fq1, fq3, shown, target, met
        }
        END { for (i = 1; i <= ni; i++) printf "\n%s", info[i]; if (ni) printf "\n" }
    ' "$2"
}

echo "# olvenitique benchmarks: $(nproc) cores, $(date -u +%Y-%m-%dT%H:%MZ), ${rounds} rounds, ${processes} process runs"
for platform in $platforms; do
    table "$platform" "$out/$platform.tsv"
done
table "files" "$out/size.tsv"
