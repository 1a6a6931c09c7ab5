#!/usr/bin/env bash
# Draws the generated button pictures into sample/resources/GeneratedUIButtons/ with ImageMagick, in the style of the
# account overlay's (scripts/make_login_pictures.sh): dark panels, gold edges, captions in the picture.
# Each is drawn at twice the size at which it is shown, so that it stays sharp on a phone's screen.
set -euo pipefail
cd "$(dirname "$0")/.."
out=sample/resources/GeneratedUIButtons
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
dark='#15110b'; gold='#b3924c'; light='#e6c270'; brown='#5a431c'

# tab <fill> <edge> <inner edge> <caption colour> <file>: a tab of 148×46, with the caption "Nuôi dưỡng".
tab() {
  local fill=$1 edge=$2 inner=$3 colour=$4 file=$5
  convert -size 296x92 xc:none -fill "$fill" -stroke "$edge" -strokewidth 2 \
    -draw 'roundrectangle 1,1 294,90 10,10' -fill none -stroke "$inner" -strokewidth 1 \
    -draw 'roundrectangle 7,7 288,84 6,6' -stroke none -fill '#ffffff10' -draw 'rectangle 9,9 286,44' \
    -fill "$edge" -draw 'polygon 22,46 30,38 38,46 30,54' -draw 'polygon 258,46 266,38 274,46 266,54' \
    -font "$font" -pointsize 30 -fill "$colour" -gravity center -annotate +0+0 'Nuôi dưỡng' PNG32:"$file"
}

tab "$dark" "$gold" "$brown" "$light" "$out/NurturingNormal.png"
tab '#4a3a18' "$light" "$gold" '#fff1c8' "$out/NurturingSelected.png"

# The support button, 100×100: a round badge with a speech bubble over the caption "Hỗ trợ".
convert -size 200x200 xc:none -fill "$dark" -stroke "$gold" -strokewidth 3 -draw 'circle 100,100 100,3' \
  -fill none -stroke "$brown" -strokewidth 2 -draw 'circle 100,100 100,13' \
  -fill "$light" -stroke none -draw 'roundrectangle 60,40 140,96 14,14' -draw 'polygon 78,94 96,94 74,114' \
  -fill "$dark" -draw 'circle 80,68 80,61' -draw 'circle 100,68 100,61' -draw 'circle 120,68 120,61' \
  -font "$font" -pointsize 34 -fill "$light" -stroke "$brown" -strokewidth 1 -gravity center -annotate +0+42 'Hỗ trợ' \
  PNG32:"$out/Support.png"
