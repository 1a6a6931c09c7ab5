#!/usr/bin/env bash
# Draws the account overlay's pictures into sample/resources/VelkoLogin/ with ImageMagick: dark panels, gold edges.
# Framed pictures stack their frames from the top (normal, lit, then disabled or opened).
set -euo pipefail
cd "$(dirname "$0")/.."
out=sample/resources/VelkoLogin
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
dark='#15110b'; panel='#0b0906'; gold='#b3924c'; light='#e6c270'; dim='#5a5040'

# frame <width> <height> <fill> <edge> <caption> <caption colour> <point size> <file>
frame() {
  local w=$1 h=$2 fill=$3 edge=$4 caption=$5 colour=$6 size=$7 file=$8
  convert -size "${w}x${h}" xc:none -fill "$fill" -stroke "$edge" -strokewidth 1 \
    -draw "roundrectangle 0.5,0.5 $((w - 1)).5,$((h - 1)).5 4,4" \
    -stroke none -fill "#ffffff14" -draw "rectangle 2,2 $((w - 3)),$((h / 2))" \
    ${caption:+-font "$font" -pointsize "$size" -fill "$colour" -gravity center -annotate +0+0 "$caption"} \
    "$file"
}

# stack <file> <frames...>: the frames one under the other, the first on top.
stack() {
  local file=$1
  shift
  convert "$@" -background none -append "PNG32:$file"
  rm -f "$@"
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for name in ok cancel menu; do
  case $name in
    ok) caption='Xác nhận' ;;
    cancel) caption='Hủy' ;;
    menu) caption='Menu' ;;
  esac
  frame 54 30 "$dark" "$gold" "$caption" "$light" 9 "$scratch/0.png"
  frame 54 30 '#2a2112' "$light" "$caption" '#fff1c8' 9 "$scratch/1.png"
  frame 54 30 '#16140f' "$dim" "$caption" "$dim" 9 "$scratch/2.png"
  stack "$out/classic-$name.png" "$scratch/0.png" "$scratch/1.png" "$scratch/2.png"
done

frame 108 26 "$dark" "$gold" '' '' 0 "$scratch/0.png"
frame 108 26 '#2a2112' "$light" '' '' 0 "$scratch/1.png"
frame 108 26 '#16140f' "$dim" '' '' 0 "$scratch/2.png"
frame 108 26 '#4a3a18' "$light" '' '' 0 "$scratch/3.png"
stack "$out/classic-groups.png" "$scratch/0.png" "$scratch/1.png" "$scratch/2.png" "$scratch/3.png"

frame 193 26 '#100d08e6' "$gold" '' '' 0 "$scratch/0.png"
frame 193 26 '#2a2112f0' "$light" '' '' 0 "$scratch/1.png"
frame 193 26 '#0e0d0bd0' "$dim" '' '' 0 "$scratch/2.png"
stack "$out/server-bars.png" "$scratch/0.png" "$scratch/1.png" "$scratch/2.png"

convert -size 156x23 xc:none -fill "$panel" -stroke "$gold" -strokewidth 1 \
  -draw 'roundrectangle 0.5,0.5 155.5,22.5 3,3' PNG32:"$out/classic-input.png"

convert -size 106x49 xc:none -font "$font" -pointsize 30 -fill "$light" -stroke '#5a431c' -strokewidth 1 \
  -gravity north -annotate +0-2 'ZU' -stroke none -pointsize 9 -fill "$gold" -gravity south -annotate +0+3 'M O B I L E' \
  -fill none -stroke "$gold" -draw 'line 8,36 30,36' -draw 'line 76,36 98,36' PNG32:"$out/classic-logo.png"

# The decoration sits at the lower left (68×95), the arrow at x 136, 66 px up from the bottom (23×29).
convert -size 160x96 xc:none \
  -fill "$dark" -stroke "$gold" -strokewidth 1 -draw 'polygon 8,1 60,1 60,82 34,94 8,82' \
  -fill none -stroke "$light" -draw 'polygon 14,7 54,7 54,78 34,88 14,78' \
  -fill "$light" -stroke none -draw 'polygon 34,26 44,44 34,62 24,44' \
  -fill "$gold" -draw 'polygon 141,3 155,15 141,27 141,21 147,15 141,9' PNG32:"$out/server-decor.png"

convert -size 354x113 xc:none -fill '#0b0906f2' -stroke "$gold" -strokewidth 2 \
  -draw 'roundrectangle 1,1 352,111 8,8' -fill none -stroke '#5a431c' -strokewidth 1 \
  -draw 'roundrectangle 6,6 347,106 5,5' PNG32:"$out/message.png"

# Drawn at twice the form's size in canvas units.
convert -size 658x490 xc:none -fill '#0b0906eb' -stroke "$gold" -strokewidth 3 \
  -draw 'roundrectangle 2,2 655,487 14,14' -fill none -stroke '#5a431c' -strokewidth 2 \
  -draw 'roundrectangle 12,12 645,477 10,10' -stroke "$gold" -strokewidth 1 -draw 'line 150,66 508,66' \
  -fill "$light" -stroke none -draw 'polygon 329,58 337,66 329,74 321,66' PNG32:"$out/frame.png"
