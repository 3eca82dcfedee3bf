#!/usr/bin/env bash
# Paints the gallery of classic surfaces with vantora-render: one PNG per
# surface in this folder, each made by the command printed before it, and a
# second one, NAME-lit.png, coloured by its height (its z formula as the
# colour formula) and shaded by the light. At the end it prints the two
# grids of thumbnails with their commands for docs/gallery.md.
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

# Each surface, one a line of surfaces.txt: its file name, its caption, then
# the options of its picture. The formulas are written in the program's
# formula language: no blanks, a sign only at the start or after "(", "^"
# grouping from the left.
mapfile -t surfaces <"$here/surfaces.txt"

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

# The grid of docs/gallery.md: four thumbnails a row, each with its command under it.
grid() {
  echo
  echo '<table>'
  for ((i = 0; i < ${#commands[@]}; i += 4)); do
    echo '<tr>'
    for ((j = i; j < i + 4 && j < ${#commands[@]}; ++j)); do
      IFS='|' read -r name caption command <<<"${commands[j]}"
      echo "<td valign=\"top\"><img src=\"gallery/$name.png\" width=\"160\" alt=\"$caption\"><br><b>$caption</b><br><code>$command</code></td>"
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
