#!/usr/bin/env bash
# Builds Orbelune and starts it (with a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "./${BUILD_DIR:-build}/orbelune" "$@"
fi
exec "./${BUILD_DIR:-build}/orbelune" "$@"
