# Sourced by scripts/test and scripts/run: starts Xvfb on a free display when DISPLAY is unset,
# and stops it when the calling script exits.
start_xvfb_if_needed() {
  [[ -n "${DISPLAY:-}" ]] && return 0
  local n=99
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  KVL_XVFB_PID=$!
  trap 'kill "$KVL_XVFB_PID" 2>/dev/null || true' EXIT
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do
    [[ -e /tmp/.X11-unix/X$n ]] && return 0
    sleep 0.1
  done
  echo "xvfb: display :$n did not come up" >&2
  return 1
}
