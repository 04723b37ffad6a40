#!/usr/bin/env bash
# Makes MAINICON.ico, the Windows program's icon resource, from the drawing in
# ../icon/MAINICON.png: one picture of 48 x 48 pixels in 256 colours. Needs
# ImageMagick. Run it again after the drawing changes; the .ico is kept in the
# repository so that the build needs no ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
convert ../icon/MAINICON.png -colors 256 -type Palette MAINICON.ico
