#!/usr/bin/env bash
# Paints the gallery of classic surfaces with vantora-render: one PNG per
# surface in this folder, each made by the command printed before it. At the
# end it prints the grid of thumbnails with their commands for the README.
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

commands=()
for surface in "${surfaces[@]}"; do
  IFS='|' read -r name caption options <<<"$surface"
  read -r -a arguments <<<"$options"
  arguments+=(--out "$name.png")
  command="vantora-render"
  for word in "${arguments[@]}"; do command+=" $(quoted "$word")"; done
  echo "$command"
  (cd "$here" && "$render" "${arguments[@]}")
  commands+=("$name|$caption|$command")
done

# The README's grid: four thumbnails a row, each with its command under it.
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
