#!/usr/bin/env bash
# Paints the gallery of classic surfaces with vantora-render: one PNG per
# surface in this folder, each made by the command printed before it, and a
# second one, NAME-lit.png, coloured by its height (its z formula as the
# colour formula) and shaded by the light. At the end it prints the two
# grids of thumbnails with their commands for the README.
#
#   docs/gallery/make-gallery.sh [path/to/vantora-render]
#
# The renderer defaults to the release build, build/release/tools/vantora-render;
# build it first (cmake --preset release && cmake --build --preset release).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
render=${1:-$here/../../build/release/tools/vantora-render}
if [[ ! -x $render ]]; then
  echo "make-gallery.sh: no vantora-render at $render; build it, or give its path" >&2
  exit 1
fi
render=$(cd "$(dirname "$render")" && pwd)/$(basename "$render")

# Each surface: its file name, its caption, then the options of its picture.
# The formulas are written in the program's formula language: no blanks, a
# sign only at the start or after "(", "^" grouping from the left.
surfaces=(
  "torus|Torus|--rx (4+2*cos(s))*sin(r) --ry (4+2*cos(s))*cos(r) --rz 2*sin(s) --r1 0 --r2 6.2832 --s1 0 --s2 6.2832 --segm-r 48 --segm-s 24 --alfa 30 --beta 40 --dist 30 --x1 -7.5 --x2 7.5 --y1 -7.5 --y2 7.5"
  "sphere|Sphere|--rx 5*sin(r)*cos(s) --ry 5*cos(r)*cos(s) --rz 5*sin(s) --r1 0 --r2 6.2832 --s1 -1.5708 --s2 1.5708 --segm-r 36 --segm-s 18 --alfa 30 --beta 25 --dist 25 --x1 -7 --x2 7 --y1 -7 --y2 7"
  "moebius|Möbius strip|--rx (4+s*cos(r/2))*cos(r) --ry (4+s*cos(r/2))*sin(r) --rz s*sin(r/2) --r1 0 --r2 6.2832 --s1 -1.5 --s2 1.5 --segm-r 60 --segm-s 8 --alfa 30 --beta 35 --dist 30 --x1 -6.5 --x2 6.5 --y1 -6.5 --y2 6.5"
  "klein|Klein bottle (figure 8)|--rx (3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*cos(r) --ry (3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*sin(r) --rz sin(r/2)*sin(s)+cos(r/2)*sin(2*s) --r1 0 --r2 6.2832 --s1 0 --s2 6.2832 --segm-r 60 --segm-s 24 --alfa 30 --beta 35 --dist 30 --x1 -5.5 --x2 5.5 --y1 -5.5 --y2 5.5"
  "helicoid|Helicoid|--rx r*cos(s) --ry r*sin(s) --rz s/2-3 --r1 -4 --r2 4 --s1 0 --s2 12.566 --segm-r 10 --segm-s 72 --alfa 30 --beta 30 --dist 30 --x1 -6.5 --x2 6.5 --y1 -6.5 --y2 6.5"
  "catenoid|Catenoid|--rx (exp(s/2)+exp(-s/2))*sin(r) --ry (exp(s/2)+exp(-s/2))*cos(r) --rz 1.5*s --r1 0 --r2 6.2832 --s1 -2.4 --s2 2.4 --segm-r 40 --segm-s 16 --alfa 30 --beta 25 --dist 30 --x1 -6 --x2 6 --y1 -5.6 --y2 6.4"
  "seashell|Seashell|--rx 2*(1-exp(s/(6*pi)))*cos(s)*cos(r/2)^2 --ry 2*(-1+exp(s/(6*pi)))*sin(s)*cos(r/2)^2 --rz 1-exp(s/(3*pi))-sin(r)+exp(s/(6*pi))*sin(r) --r1 0 --r2 6.2832 --s1 0 --s2 18.85 --segm-r 24 --segm-s 120 --alfa 60 --beta 20 --dist 30 --x1 -4 --x2 4.5 --y1 -7.2 --y2 1.3"
  "saddle|Saddle|--rx r --ry s --rz (r*r-s*s)/4 --r1 -4 --r2 4 --s1 -4 --s2 4 --segm-r 20 --segm-s 20 --alfa 30 --beta 30 --dist 30 --x1 -7.5 --x2 7.5 --y1 -7.5 --y2 7.5"
)

# A word as the shell takes it back: quoted when it holds anything but
# letters, digits and . _ / = -.
quoted() {
  if [[ $1 =~ ^[A-Za-z0-9._/=-]+$ ]]; then printf '%s' "$1"; else printf "'%s'" "$1"; fi
}

# Paints one picture with the given options and prints its command; its
# row for the grid goes to `commands`.
paint() {
  local name=$1 caption=$2
  shift 2
  local command="vantora-render"
  for word in "$@"; do command+=" $(quoted "$word")"; done
  echo "$command"
  (cd "$here" && "$render" "$@")
  commands+=("$name|$caption|$command")
}

# The README's grid: four thumbnails a row, each with its command under it.
grid() {
  echo
  echo '<table>'
  for ((i = 0; i < ${#commands[@]}; i += 4)); do
    echo '<tr>'
    for ((j = i; j < i + 4 && j < ${#commands[@]}; ++j)); do
      IFS='|' read -r name caption command <<<"${commands[j]}"
      echo "<td valign=\"top\"><img src=\"docs/gallery/$name.png\" width=\"160\" alt=\"$caption\"><br><b>$caption</b><br><code>$command</code></td>"
    done
    echo '</tr>'
  done
  echo '</table>'
}

flat=()
lit=()
for surface in "${surfaces[@]}"; do
  IFS='|' read -r name caption options <<<"$surface"
  read -r -a arguments <<<"$options"
  # The height is the z formula, the value after --rz.
  height=""
  for ((k = 0; k + 1 < ${#arguments[@]}; ++k)); do
    [[ ${arguments[k]} == --rz ]] && height=${arguments[k + 1]}
  done
  commands=()
  paint "$name" "$caption" "${arguments[@]}" --out "$name.png"
  flat+=("${commands[@]}")
  commands=()
  paint "$name-lit" "$caption" "${arguments[@]}" --colour "$height" --light --out "$name-lit.png"
  lit+=("${commands[@]}")
done

commands=("${flat[@]}")
grid
commands=("${lit[@]}")
grid
