#!/usr/bin/env bash
# Builds Vornadel and starts it. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [[ -x build/src/app/vornadel ]]; then
  exec build/src/app/vornadel "$@"
fi
exec build/src/cli/vornadel-cli "${@:---help}"
