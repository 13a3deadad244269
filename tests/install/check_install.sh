#!/usr/bin/env bash
# Checks what `cmake --install` puts in place and the Debian package built from it, with
# the tools a distribution checks them with. Run after the build folder is built:
#   tests/install/check_install.sh BUILD_DIR
# Builds the package once, in BUILD_DIR/package; the install tree goes to a scratch folder.
set -uo pipefail
build=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

version=$("$build/sonvirel" --version | sed -n 's/^sonvirel //p')
app_id=$(sed -n 's/^SONVIREL_APP_ID:STRING=//p' "$build/CMakeCache.txt")
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
[ -n "$version" ] && [ -n "$app_id" ] || { echo "FAIL: no version or app id from $build"; exit 1; }

# -- the install tree: exactly these files, nothing lost and nothing stray
tree=$work/tree
DESTDIR=$tree cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "install: $(cat "$work/install.log")"
expected=(
  usr/bin/sonvirel
  "usr/$libdir/sonvirel/modules/sonvirel-sound.so"
  usr/share/applications/sonvirel.desktop
  usr/share/doc/sonvirel/changelog.gz
  usr/share/doc/sonvirel/copyright
  usr/share/icons/hicolor/scalable/apps/sonvirel.svg
  "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/man/man1/sonvirel.1.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/sonvirel.png")
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
(cd "$tree" && find . -type f -printf '%P\n' | sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" >"$work/diff" || fail "installed files differ: $(cat "$work/diff")"

"$tree/usr/bin/sonvirel" --version >"$work/out" 2>&1 && [ "$(cat "$work/out")" = "sonvirel $version" ] ||
  fail "the installed program's --version: $(cat "$work/out")"
# It finds its sound module where it is installed.
"$tree/usr/bin/sonvirel" --list-devices >"$work/out" 2>"$work/err" &&
  [ "$(head -n1 "$work/out")" = "0: Sonvirel GM Synthesizer" ] ||
  fail "the installed program's --list-devices: $(cat "$work/out" "$work/err")"

# -- the menu entry: valid, in both languages, starting the installed program with its icon
desktop=$tree/usr/share/applications/sonvirel.desktop
desktop-file-validate "$desktop" >"$work/out" 2>&1 && [ ! -s "$work/out" ] ||
  fail "desktop-file-validate: $(cat "$work/out")"
entry() { sed -n "s/^$1=//p" "$desktop"; }
# A file manager hands a MIDI file to it ("Open with Sonvirel").
[ "$(entry Exec)" = "sonvirel %f" ] || fail "the menu entry starts '$(entry Exec)', not sonvirel %f"
[[ ";$(entry MimeType)" == *";audio/midi;"* && ";$(entry MimeType)" == *";audio/x-midi;"* ]] ||
  fail "the menu entry's types are '$(entry MimeType)', not audio/midi and audio/x-midi"
[ "$(entry Icon)" = sonvirel ] || fail "the menu entry's icon is '$(entry Icon)', not sonvirel"
[[ ";$(entry Categories)" == *";Education;"* && ";$(entry Categories)" == *";Music;"* ]] ||
  fail "the menu entry's categories are '$(entry Categories)'"
for key in Name 'Name\[de\]' Comment 'Comment\[de\]' GenericName 'GenericName\[de\]'; do
  [ -n "$(entry "$key")" ] || fail "the menu entry has no $key"
done

# -- the AppStream metadata: valid offline, for this release, pointing at the menu entry
metainfo=$tree/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/out" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/out")"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
  fail "the metadata has no release entry for $version"
grep -q '<launchable type="desktop-id">sonvirel.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch sonvirel.desktop"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metadata has no screenshot"

# -- the manual page: renders without a single warning, and tells every option
man_page=$tree/usr/share/man/man1/sonvirel.1.gz
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$man_page" \
  >"$work/man.txt" 2>"$work/man.err"
[ $? -eq 0 ] && [ ! -s "$work/man.err" ] || fail "the manual page: $(cat "$work/man.err")"
col -b <"$work/man.txt" >"$work/man.plain" # without the overstrikes of bold type
"$build/sonvirel" --help | grep -o -- '--[a-z-]*' | sort -u >"$work/options"
while read -r option; do
  grep -q -- "$option" "$work/man.plain" || fail "the manual page does not tell $option"
done <"$work/options"
grep -q "SONVIREL_SOUNDFONT" "$work/man.plain" || fail "the manual page does not tell SONVIREL_SOUNDFONT"
grep -q "Sonvirel $version" "$work/man.plain" || fail "the manual page is not of version $version"

# -- the Debian package
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(find "$build/package" -maxdepth 1 -name "sonvirel_${version}_*.deb")
if [ ! -f "$deb" ]; then
  fail "no sonvirel_${version}_*.deb in $build/package"
else
  echo "package: $deb ($(du -k "$deb" | cut -f1) kB)"
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = sonvirel ] || fail "Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
  [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
  depends=$(field Depends)
  echo "Depends: $depends"
  for library in libfluidsynth3 librtmidi6 libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    [[ "$depends" == *"$library "* || "$depends" == *"$library," || "$depends" == *"$library" ]] ||
      fail "Depends lacks $library (from the shared libraries)"
  done
  [[ "$depends" == *"timgm6mb-soundfont | fluid-soundfont-gm | musescore-general-soundfont | sf3-soundfont-gm"* ]] ||
    fail "Depends lacks a General MIDI soundfont"
  # The same files as the install tree, owned by root, the program stripped.
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub("^\\./", "", $6); print $6 }' | sort >"$work/packaged"
  diff -u "$work/expected" "$work/packaged" >"$work/diff" || fail "packaged files differ: $(cat "$work/diff")"
  dpkg-deb -c "$deb" | awk '$2 != "root/root" { print }' >"$work/owners"
  [ ! -s "$work/owners" ] || fail "files not owned by root: $(cat "$work/owners")"
  dpkg-deb -x "$deb" "$work/unpacked"
  for binary in usr/bin/sonvirel "usr/$libdir/sonvirel/modules/sonvirel-sound.so"; do
    file "$work/unpacked/$binary" | grep -q ', stripped' || fail "the packaged $binary is not stripped"
  done
  "$work/unpacked/usr/bin/sonvirel" --list-devices >"$work/out" 2>"$work/err" &&
    [ "$(head -n1 "$work/out")" = "0: Sonvirel GM Synthesizer" ] ||
    fail "the packaged program's --list-devices: $(cat "$work/out" "$work/err")"
  # Root runs the test command in CI; lintian only remarks on it.
  lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 |
    grep -v '^running with root privileges is not recommended!$' >"$work/lintian"
  [ "${PIPESTATUS[0]}" -eq 0 ] ||
    fail "lintian found errors: $(cat "$work/lintian")"
  if [ -s "$work/lintian" ]; then
    echo "lintian says (no errors):"
    sed 's/^/  /' "$work/lintian"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "install and package: $failures failures"
  exit 1
fi
echo "install and package: all checks passed"
