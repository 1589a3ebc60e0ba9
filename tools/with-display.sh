#!/usr/bin/env bash
# Runs a command with an X display: the current one when DISPLAY is set and
# answers, otherwise a private Xvfb for the length of the command.
#
# The private server is started here rather than through xvfb-run:
# - -noreset: Xvfb otherwise resets whenever its last client disconnects
#   (between two tests, or after the probe below), and a client connecting
#   during the reset is refused;
# - -displayfd: the server takes a free display number itself and reports it
#   once it accepts connections; picking a number first (xvfb-run -a) races
#   with servers that other test runs start at the same moment.
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi

ready=$(mktemp "${TMPDIR:-/tmp}/fur-xvfb-XXXXXX")
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$ready" 2>"$ready.log" &
server=$!
stop_server() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$ready" "$ready.log"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

number=
for _ in $(seq 600); do
  if read -r number <"$ready" && [ -n "$number" ]; then break; fi
  number=
  if ! kill -0 "$server" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "with-display: Xvfb did not start:" >&2
  cat "$ready.log" >&2
  exit 1
fi

export DISPLAY=":$number"
unset XAUTHORITY
"$@"
