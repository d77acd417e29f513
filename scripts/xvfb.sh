# Sourced by scripts/test and scripts/run: starts Xvfb when DISPLAY is unset and stops it when the
# calling script exits. Xvfb picks a free display itself, so runs side by side never share one.
# -noreset: by default Xvfb resets whenever its last client leaves, and a test that connects at that
# moment finds no display; one process per test makes that moment frequent.
start_xvfb_if_needed() {
  [[ -n "${DISPLAY:-}" ]] && return 0
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
  KVL_XVFB_PID=$!
  trap "kill $KVL_XVFB_PID 2>/dev/null || true; rm -f '$number_file'" EXIT
  for _ in $(seq 1 100); do
    if [[ -s "$number_file" ]]; then
      export DISPLAY=":$(head -n 1 "$number_file" | tr -d '[:space:]')"
      return 0
    fi
    sleep 0.1
  done
  echo "xvfb: no display came up" >&2
  return 1
}
