# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that drive the desktop program as a user would:
# starts it on a display of its own (Xvfb) and gives the clicks and typing
# into the panel (xdotool). Sets $app to the program's process and $panel
# to the panel's window; both end with the script.
#
#   startProgram path/to/vantora
#   readOut X Y   (the read-out at that place of the panel)

startProgram() {
  local display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  trap endSession EXIT
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

  "$1" >/dev/null 2>&1 &
  app=$!
  panel=
  for _ in $(seq 100); do
    panel=$(xdotool search --name '^Vantora - Control Panel$' 2>/dev/null | head -1) && [[ -n $panel ]] && break
    sleep 0.1
  done
  [[ -n $panel ]] || { echo "the control panel never showed" >&2; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$panel"
}

endSession() {
  [[ -n ${app:-} ]] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}

# Places in the panel's client area, as the panel lays them out.
click() { xdotool mousemove --window "$panel" "$1" "$2" click 1; }
typeInto() {
  click "$1" "$2"
  xdotool key --window "$panel" ctrl+a
  xdotool type --window "$panel" "$3"
}

# Copies the read-out at a place of the panel to the clipboard and prints
# it once it is there: the clicks and keys wait for the run in progress.
readOut() {
  printf '' | xclip -selection clipboard
  click "$1" "$2"
  xdotool key --window "$panel" ctrl+a ctrl+c
  local text=
  for _ in $(seq 1200); do
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ -n $text ]] && break
    sleep 0.1
  done
  echo "$text"
}
