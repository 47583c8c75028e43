# Test support for shell tests, sourced: a scratch folder, processes ended at exit, a private
# Xvfb server. After `source xvfb.sh`: $work is the scratch folder, `track PID` ends PID at exit,
# `fail MESSAGE` fails the test, `await WHAT COMMAND...` waits for COMMAND to succeed,
# `start_xvfb` starts a server and exports DISPLAY.
work=$(mktemp -d)
tracked=()
track() { tracked+=("$1"); }
cleanup() {
  for pid in "${tracked[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# `await WHAT COMMAND...` runs COMMAND until it succeeds, for 30 s at most (long, for loaded
# machines), else fails saying that WHAT did not come.
await() {
  local what=$1 until=$((SECONDS + 30))
  shift
  until "$@"; do
    ((SECONDS < until)) || fail "$what did not come within 30 s"
    sleep 0.02
  done
}

start_xvfb() {
  # Xvfb writes the number of the display it took.
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
  track $!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  [[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}
