#!/usr/bin/env bash
# Draws the program's icon: a corner of a Go board with a black and a white
# stone on it. The drawing is laid out on a grid of 48 x 48 pixels and drawn
# at each size with its coordinates and stroke widths scaled by SIZE / 48, so
# every size shows the same picture. It writes
#   MAINICON.png                        48 x 48, at most 256 colours (PNG8):
#                                       the window's icon, and the source of
#                                       ../win32/MAINICON.ico
#   hicolor/SIZE/vantrel2sgf.png        the icon theme's sizes for the desktop
#                                       entry: 48x48 (the same PNG8 picture),
#                                       64x64, 128x128 and 256x256 (full colour
#                                       with alpha, smoother edges than 256
#                                       colours allow)
# Needs ImageMagick. Run it again after changing the drawing; the PNGs are kept
# in the repository. They hold no time stamps, so a run on an unchanged drawing
# writes the same files.
set -euo pipefail
cd "$(dirname "$0")"

board='#dcb35c'
edge='#8a6a30'
line='#5a4020'

# draw SIZE OUTPUT: the picture at SIZE x SIZE pixels, written to OUTPUT
# (with its ImageMagick format prefix, such as PNG8:).
draw() {
  local size=$1 output=$2
  # ImageMagick puts pixel centres on whole coordinates, so the 48-pixel
  # picture spans -0.5 .. 47.5; a point is scaled about that edge, not about
  # the first pixel's centre. A length (a radius, a stroke width) is scaled
  # as it is. At size 48 both come out as written.
  p() { awk -v s="$size" -v x="$1" -v y="$2" \
          'BEGIN { printf "%.4g,%.4g", (x + 0.5) * s / 48 - 0.5, (y + 0.5) * s / 48 - 0.5 }'; }
  l() { awk -v s="$size" -v v="$1" 'BEGIN { printf "%.4g", v * s / 48 }'; }
  convert -size "${size}x${size}" xc:none \
    -fill "$board" -stroke "$edge" -strokewidth "$(l 1)" \
    -draw "roundrectangle $(p 1 1) $(p 46 46) $(l 5),$(l 5)" \
    -stroke "$line" -strokewidth "$(l 1)" \
    -draw "line $(p 3 17) $(p 44 17)" -draw "line $(p 3 31) $(p 44 31)" \
    -draw "line $(p 17 3) $(p 17 44)" -draw "line $(p 31 3) $(p 31 44)" \
    -stroke none -fill '#00000050' \
    -draw "circle $(p 18 33) $(p 18 42)" -draw "circle $(p 32 19) $(p 32 28)" \
    -fill '#111111' -draw "circle $(p 17 31) $(p 17 40)" \
    -fill '#606060' -draw "circle $(p 14 28) $(p 14 30)" \
    -fill '#f4f4f0' -stroke '#8a8a8a' -strokewidth "$(l 1)" -draw "circle $(p 31 17) $(p 31 26)" \
    -stroke none -fill '#ffffff' -draw "circle $(p 28 14) $(p 28 16)" \
    "${@:3}" -define png:exclude-chunks=date,time "$output"
}

draw 48 PNG8:MAINICON.png -colors 256
mkdir -p hicolor/48x48
cp MAINICON.png hicolor/48x48/vantrel2sgf.png
for size in 64 128 256; do
  mkdir -p "hicolor/${size}x${size}"
  draw "$size" "PNG32:hicolor/${size}x${size}/vantrel2sgf.png"
done
