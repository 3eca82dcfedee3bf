#!/usr/bin/env bash
# Checks that the threads a run uses change no byte of a picture: every
# gallery surface painted on two threads is byte for byte its picture on one
# thread, as the gallery paints it, on a 446 x 446 grid by Sort, and by
# Layers on a 100 x 100 grid (a 446 x 446 sweep takes minutes under the
# sanitizers). Exits 1 on the first difference.
#
#   docs/gallery/check-threads.sh [path/to/vantora-render]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
render=${1:-$here/../../build/release/tools/vantora-render}
if [[ ! -x $render ]]; then
  echo "check-threads.sh: no vantora-render at $render; build it, or give its path" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

same() {
  if ! cmp -s "$1" "$2"; then
    echo "check-threads.sh: $3: the pictures differ" >&2
    exit 1
  fi
}

mapfile -t surfaces <"$here/surfaces.txt"
for surface in "${surfaces[@]}"; do
  IFS='|' read -r name _ options <<<"$surface"
  read -r -a arguments <<<"$options"
  for threads in 1 2; do
    "$render" "${arguments[@]}" --quiet --threads $threads --out "$work/$name-$threads.png"
    "$render" "${arguments[@]}" --quiet --threads $threads --segm-r 446 --segm-s 446 --out "$work/$name-sort-$threads.png"
    "$render" "${arguments[@]}" --quiet --threads $threads --method layers --segm-r 100 --segm-s 100 \
      --out "$work/$name-layers-$threads.png"
  done
  same "$work/$name-1.png" "$work/$name-2.png" "$name, as in the gallery, one thread against two"
  same "$work/$name-sort-1.png" "$work/$name-sort-2.png" "$name, Sort on 446 x 446, one thread against two"
  same "$work/$name-layers-1.png" "$work/$name-layers-2.png" "$name, Layers on 100 x 100, one thread against two"
  echo "$name: the same on one thread and on two"
done
