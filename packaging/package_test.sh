#!/usr/bin/env bash
# Builds the .deb, unpacks it into a fresh root and checks what a user gets from it: the
# files, the declared dependencies, a valid menu entry and metainfo, a window that starts
# from the menu entry's Exec line and stays up, or says in one line that there is no
# display, and a converter that converts.
# Usage: package_test.sh CPackConfig.cmake APP_ID [PAGE]; with PAGE built, the package
# must hold it as /usr/share/mirelune/mirelune.html, byte for byte.
set -euo pipefail
config=$1
app_id=$2
page=${3:-}

work=$(mktemp -d)
window_pid=
cleanup() {
  if [[ -n $window_pid ]]; then kill "$window_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! cpack --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack could not build the package"
fi
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

root=$work/root
dpkg -x "$deb" "$root"

desktop_entry=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
for program in mirelune mirelune-convert; do
  [[ -x $root/usr/bin/$program ]] || fail "/usr/bin/$program is missing or not executable"
done
for file in "$desktop_entry" "$metainfo" "$root"/usr/share/man/man1/mirelune{,-convert}.1 \
  "$root/usr/share/bash-completion/completions/mirelune-convert"; do
  [[ -s $file ]] || fail "${file#"$root"} is missing"
done
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [[ -f $icon ]] || fail "the ${size} px icon is missing"
  file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "${icon#"$root"} is not a $size x $size PNG"
done

if [[ -n $page && -f $page ]]; then
  cmp -s "$page" "$root/usr/share/mirelune/mirelune.html" || fail "/usr/share/mirelune/mirelune.html is not the built page"
  echo "page: /usr/share/mirelune/mirelune.html"
fi

# Shared libraries come from dpkg-shlibdeps; the platform plugin and the font are named.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_names=$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
for package in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins fonts-vlgothic; do
  grep -Fxq "$package" <<<"$depends_names" || fail "Depends does not name $package"
done

desktop-file-validate "$desktop_entry" || fail "desktop-file-validate refused the menu entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metainfo"

# The menu entry's Exec line as a launcher runs it, with the unpacked bin/ as the only
# place to find programs and field codes such as %f left out.
exec_line=$(sed -n 's/^Exec=//p' "$desktop_entry" | head -n 1)
read -r -a launch <<<"$exec_line"
command=()
for word in "${launch[@]}"; do [[ $word == %? ]] || command+=("$word"); done
[[ $(PATH=$root/usr/bin command -v "${command[0]}") == "$root/usr/bin/mirelune" ]] ||
  fail "Exec=$exec_line does not start the unpacked mirelune"
PATH=$root/usr/bin QT_QPA_PLATFORM=offscreen "${command[@]}" >"$work/window.log" 2>&1 &
window_pid=$!
sleep 1
if ! kill -0 "$window_pid" 2>/dev/null; then
  cat "$work/window.log" >&2
  fail "the window started by Exec=$exec_line did not stay up"
fi
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
window_pid=
echo "window: started from Exec=$exec_line and stayed up"

# Where there is no display, the installed window says so in one line instead of aborting.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/mirelune" >/dev/null 2>"$work/no-display.log" || status=$?
[[ $status -eq 1 && $(wc -l <"$work/no-display.log") -eq 1 ]] ||
  fail "without a display mirelune exited with $status and said: $(cat "$work/no-display.log")"
echo "window without a display: $(cat "$work/no-display.log")"

converter=$root/usr/bin/mirelune-convert
got=$(printf '[00:01:00]abc\n[00:02:00]de\n[00:02:50]f\n' | "$converter")
[[ $got == '[00:01:00]abc\_w[850]de\_w[400]f' ]] || fail "mirelune-convert gave: $got"
# あ and い in Shift_JIS, whose byte 5C must come back as the backslash of the wait tag.
got=$(printf '[00:01:00]\x82\xa0\n[00:02:00]\x82\xa2\n' | "$converter" --encoding Shift_JIS | od -An -tx1 | tr -d ' \n')
[[ $got == "$(printf '[00:01:00]\x82\xa0\\_w[950]\x82\xa2\n' | od -An -tx1 | tr -d ' \n')" ]] ||
  fail "mirelune-convert --encoding Shift_JIS gave bytes $got"
echo "mirelune-convert: converted UTF-8 and Shift_JIS samples"
