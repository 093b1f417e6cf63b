#!/usr/bin/env bash
# Renders the icon's PNG sizes for the hicolor theme with ImageMagick (its
# Debian build reads no SVG, so the drawing of qirel.svg is given here once
# more, at four times its size). The PNGs are kept in the source: the build
# does not need ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
big="$(mktemp --suffix=.png)"
trap 'rm -f "$big"' EXIT
convert -size 256x256 xc:none \
  -fill '#1f4e79' -draw "roundrectangle 8,8 247,247 40,40" \
  -fill none -stroke '#ffffff' -strokewidth 14 -draw "stroke-linecap round stroke-linejoin round path 'M52 48 V204 H216'" \
  -stroke '#f5a623' -strokewidth 18 \
  -draw "stroke-linecap round stroke-linejoin round path 'M60 196 L116 88 C128 68 144 64 164 64 C180 64 188 68 192 76 L200 152'" \
  -stroke none -fill '#f5a623' -draw "circle 200,160 200,172" \
  "PNG32:$big"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}"
  convert "$big" -filter Lanczos -resize "${size}x${size}" -strip "PNG32:hicolor/${size}x${size}/qirel.png"
done
