#!/usr/bin/env bash
# Renders the PNG application icons from the scalable one. Run it after changing the SVG and
# commit the PNGs with it; the build only copies them. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
icon=io.github.kivo.colour_chooser
svg="$here/icons/hicolor/scalable/apps/$icon.svg"

for size in 16 24 32 48 64 128 256; do
    dir="$here/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$size" --height "$size" --output "$dir/$icon.png" "$svg"
    echo "$dir/$icon.png"
done
