#!/usr/bin/env bash
# Builds the reader and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh >/dev/null
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "olvenitique: no display here; run it under a virtual X server: xvfb-run -s '-screen 0 1280x1024x24 -dpi 96' ./run.sh" >&2
    exit 1
fi
exec build/shell/olvenitique
