#!/usr/bin/env bash
# Draws MAINICON.png, the program's 48 x 48 icon: a corner of a Go board with
# a black and a white stone on it, in at most 256 colours. Needs ImageMagick.
# Run it again after changing the drawing; the PNG is kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"

board='#dcb35c'
line='#5a4020'
convert -size 48x48 xc:none \
  -fill "$board" -stroke '#8a6a30' -strokewidth 1 -draw 'roundrectangle 1,1 46,46 5,5' \
  -stroke "$line" -strokewidth 1 \
  -draw 'line 3,17 44,17' -draw 'line 3,31 44,31' -draw 'line 17,3 17,44' -draw 'line 31,3 31,44' \
  -stroke none -fill '#00000050' -draw 'circle 18,33 18,42' -draw 'circle 32,19 32,28' \
  -fill '#111111' -draw 'circle 17,31 17,40' \
  -fill '#606060' -draw 'circle 14,28 14,30' \
  -fill '#f4f4f0' -stroke '#8a8a8a' -strokewidth 1 -draw 'circle 31,17 31,26' \
  -stroke none -fill '#ffffff' -draw 'circle 28,14 28,16' \
  -colors 256 PNG8:MAINICON.png
