#!/usr/bin/env bash
# The Debian package works from its own files: the build is installed stripped into a staging root,
# CPack makes the .deb from it (no second build; gzip, quicker here than the package's xz), the
# .deb is unpacked into an empty root, and the unpacked game passes the first stage's replay from
# its own data, loading no library of ours and the system's named in the package's Depends.
# Usage: package_installs.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "package check: $*"; exit 1; }

DESTDIR="$dir/stage" cmake --install "$build" --prefix /usr --strip > "$dir/install.log" ||
  { cat "$dir/install.log"; fail "cmake --install failed"; }
cpack --config "$build/CPackConfig.cmake" -B "$dir/package" -D CPACK_INSTALL_CMAKE_PROJECTS= \
  -D "CPACK_INSTALLED_DIRECTORIES=$dir/stage;." -D CPACK_STRIP_FILES=OFF -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip > "$dir/cpack.log" 2>&1 ||
  { cat "$dir/cpack.log"; fail "cpack failed"; }
deb=$(ls "$dir"/package/rollwork_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libbullet libsdl2 libopenal libfreetype libharfbuzz libsndfile libegl fonts-dejavu-core; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends does not name $needed"
done

root="$dir/root"
dpkg-deb -x "$deb" "$root"
game="$root/usr/bin/rollwork"
data="$root/usr/share/rollwork/assets"
for file in "$game" "$data/Replays/1.json" "$root/usr/share/applications/rollwork.desktop" \
  "$root/usr/share/icons/hicolor/scalable/apps/rollwork.svg"; do
  [ -f "$file" ] || fail "the package has no ${file#"$root"}"
done
# Stripped, and no trace of the build tree in how the libraries are found.
if readelf -S "$game" | grep -q '\.debug_info'; then fail "rollwork is not stripped"; fi
if readelf -d "$game" $(find "$root" -name "*.so*" -type f) | grep -E 'R(UN)?PATH' | grep -q "$build"; then
  fail "an installed file still looks for libraries in the build tree"
fi
missing=$(ldd "$game" | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
if ldd "$game" | grep -q "$build"; then fail "rollwork loads a library from the build tree"; fi

# Run from an empty folder: the data must be found from the program's own place.
mkdir "$dir/elsewhere"
cd "$dir/elsewhere"
result=$("$game" --headless --stage 1 --replay "$data/Replays/1.json" --user-dir "$dir/user" 2>"$dir/run.log") ||
  { tail -n 5 "$dir/run.log"; fail "the installed game did not pass the replay (${result:-no result})"; }
echo "installed run: $result"
[[ "$result" == *'"state": "Passed"'* ]] || fail "the installed game did not pass the first stage"
grep -q "game data from $data" "$dir/run.log" || { tail -n 5 "$dir/run.log"; fail "the installed game did not read its own data"; }
# The installed checker is the game under another name: it must still check, not start the game.
"$root/usr/bin/rollwork-check" --assets "$data" > "$dir/check.log" 2>&1 ||
  { tail -n 5 "$dir/check.log"; fail "the installed rollwork-check did not pass the shipped assets"; }
grep -q "rollwork-check: no problems" "$dir/check.log" || { tail -n 5 "$dir/check.log"; fail "the installed rollwork-check did not run the checker"; }
