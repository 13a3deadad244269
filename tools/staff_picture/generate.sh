#!/bin/sh
# Redraws resources/pictures/*.png: the staff picture, the two note-head glyphs and the icon;
# and the icon at every installed size under resources/icons/hicolor.
# The pictures are committed, so only run this after changing the generator, then commit them.
# BUILD_DIR chooses where the generator is built (default: build/pictures/tool).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build/pictures/tool}
fonts=/usr/share/fonts/truetype/freefont

"$root/scripts/install-deps.sh" build run

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j1
QT_QPA_PLATFORM=offscreen "$build/staff_picture" "$root/resources/pictures" "$fonts"
QT_QPA_PLATFORM=offscreen "$build/staff_picture" --icon-theme "$root/resources/icons/hicolor"
