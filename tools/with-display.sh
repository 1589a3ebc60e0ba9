#!/usr/bin/env bash
# Runs a command with an X display: the current one when DISPLAY is set and
# answers, otherwise a private Xvfb for the length of the command.
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
