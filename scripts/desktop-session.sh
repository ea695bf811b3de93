#!/usr/bin/env bash
# Runs a command inside a throw-away X desktop: Xvfb, openbox and a D-Bus
# session. Used for the end-to-end tests; does nothing extra when a display is
# already there.
set -euo pipefail

if [[ -n "${DISPLAY:-}" && -z "${VORNADEL_FORCE_XVFB:-}" ]]; then
  exec "$@"
fi

display_number=$((90 + RANDOM % 100))
while [[ -e /tmp/.X11-unix/X$display_number ]]; do display_number=$((display_number + 1)); done
export DISPLAY=":$display_number"

Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $openbox_pid $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X$display_number ]] && break
  sleep 0.1
done
openbox >/dev/null 2>&1 &
openbox_pid=$!
sleep 0.5
dbus-run-session -- "$@"
