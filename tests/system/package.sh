#!/usr/bin/env bash
# package.sh: the Debian package as a packager and a player meet it. Builds it with
# scripts/package (dpkg-buildpackage comes with build-essential, which scripts/setup
# installs: without it the test fails, as the set-up is broken), puts it through
# lintian, appstreamcli, desktop-file-validate and man, unpacks it into a temporary root,
# checks every file of the layout, and runs the unpacked game and replay tool from /, where
# they find their data through the installed path alone.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${REPLAY:?}" "${SHOT_CHECK:?}"
src="$OSTREVANNE_ROOT"

command -v dpkg-buildpackage >/dev/null ||
  fail "dpkg-buildpackage is missing (scripts/setup test installs it)"

note "one version everywhere: project(), the changelog, the metainfo and the manual pages"
version="$(sed -n 's/^project(Ostrevanne VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")"
[ -n "$version" ] || fail "no version in project()"
changelog_version="$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)"
[ "${changelog_version%-*}" = "$version" ] ||
  fail "debian/changelog is at $changelog_version, project() at $version"
changelog_date="$(date -u -d "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Date)" +%F)"

note "build"
touch "$work/start"
DEB_BUILD_OPTIONS="parallel=4" "$src/scripts/package" "$work/dist" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log" >&2; fail "scripts/package failed"; }
deb="$work/dist/ostrevanne_${changelog_version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); scripts/package said: $(cat "$work/package.log")"

note "the tree is left as it was"
# (Outside a git checkout there is no status to read, only the build folders to look for.)
left="$(cd "$src" && { git status --porcelain --ignored -- debian 2>/dev/null || true
  ls -d obj-* 2>/dev/null || true; })"
[ -z "$left" ] || fail "the build left in the tree: $left"
left="$(find "$(dirname "$src")" -maxdepth 1 -newer "$work/start" -name 'ostrevanne_*')"
[ -z "$left" ] || fail "the build left beside the tree: $left"

note "lintian"
# Run as root it says so on stderr; that line is not a finding.
lintian --fail-on error,warning "$deb" >"$work/lintian.out" 2>"$work/lintian.err" ||
  { cat "$work/lintian.out" "$work/lintian.err" >&2; fail "lintian found errors or warnings"; }
if grep -E '^[EW]: ' "$work/lintian.out" >&2; then
  fail "lintian found errors or warnings"
fi

note "unpacked: every file of the layout, and nothing else"
root="$work/root"
dpkg -x "$deb" "$root"
share="usr/share/games/ostrevanne"
{
  printf '%s\n' usr/games/ostrevanne usr/games/ostrevanne-replay \
    usr/share/applications/ostrevanne.desktop \
    usr/share/metainfo/org.ostrevanne.ostrevanne.metainfo.xml \
    usr/share/man/man6/ostrevanne.6.gz usr/share/man/man6/ostrevanne-replay.6.gz \
    usr/share/icons/hicolor/64x64/apps/ostrevanne.png \
    usr/share/icons/hicolor/256x256/apps/ostrevanne.png \
    usr/share/doc/ostrevanne/copyright usr/share/doc/ostrevanne/changelog.Debian.gz \
    usr/share/lintian/overrides/ostrevanne
  (cd "$src" && ls img/*.png music/*.ogg) | sed "s|^|$share/|"
} | sort >"$work/expected"
(cd "$root" && find . -not -type d | sed 's|^\./||' | sort) >"$work/unpacked"
diff -u "$work/expected" "$work/unpacked" >&2 || fail "the package's files differ from the layout"
for f in usr/games/ostrevanne usr/games/ostrevanne-replay; do
  [ -x "$root/$f" ] || fail "$f is not executable"
done
for f in "$src"/img/*.png "$src"/music/*.ogg; do
  cmp -s "$f" "$root/$share/${f#"$src"/}" || fail "${f#"$src"/} not packaged as it is"
done
for size in 64 256; do
  cmp -s "$src/icons/ostrevanne-$size.png" "$root/usr/share/icons/hicolor/${size}x$size/apps/ostrevanne.png" ||
    fail "the $size px icon is not packaged as it is"
done

note "the desktop entry, the metainfo and the manual pages"
desktop="$root/usr/share/applications/ostrevanne.desktop"
metainfo="$root/usr/share/metainfo/org.ostrevanne.ostrevanne.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate failed"
grep -qx 'Exec=/usr/games/ostrevanne' "$desktop" || fail "Exec is $(grep '^Exec=' "$desktop")"
appstreamcli validate --no-net "$metainfo" >"$work/validate.out" ||
  { cat "$work/validate.out" >&2; fail "appstreamcli validate failed"; }
grep -q "<release version=\"$version\" date=\"$changelog_date\">" "$metainfo" ||
  fail "the metainfo's release is not $version of $changelog_date: $(grep '<release ' "$metainfo")"
grep -q '<launchable type="desktop-id">ostrevanne.desktop</launchable>' "$metainfo" ||
  fail "the metainfo launches no ostrevanne.desktop"
for page in ostrevanne ostrevanne-replay; do
  MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/$page.6.gz" >"$work/$page.txt" \
    2>"$work/man.err" || fail "man cannot render $page.6"
  [ ! -s "$work/man.err" ] || fail "man warns on $page.6: $(cat "$work/man.err")"
  grep -q "Ostrevanne $version" "$work/$page.txt" || fail "$page.6 is not of version $version"
done

note "the unpacked game from /: its pictures found, its class the entry's, quit with Escape"
start_game / "$root/usr/games/ostrevanne"
wait_window 60
poll_for 10 "$root/$share/img" logo
class="$(xprop -id "$win" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')"
grep -qxF "StartupWMClass=$class" "$desktop" ||
  fail "the window's class is '$class', the desktop entry's $(grep StartupWMClass "$desktop")"
quit_with_escape "the game"

note "the unpacked replay tool from /: the build's trace and frame"
script="$work/walk.txt"
printf '1 Return\n40 Right\n1 A\n20\n' >"$script"
(cd "$src" && "$REPLAY" --shot "62=$work/build.png" "$script") >"$work/build.trace" ||
  fail "the build's replay tool failed"
(cd / && "$root/usr/games/ostrevanne-replay" --shot "62=$work/packaged.png" "$script") \
  >"$work/packaged.trace" 2>"$work/replay.err" ||
  fail "the packaged replay tool failed: $(cat "$work/replay.err")"
[ -s "$work/build.trace" ] || fail "the build's replay tool printed no trace"
cmp -s "$work/build.trace" "$work/packaged.trace" ||
  fail "the packaged replay tool's trace differs from the build's"
cmp -s "$work/build.png" "$work/packaged.png" ||
  fail "the packaged replay tool's frame differs from the build's"
[ "$("$root/usr/games/ostrevanne-replay" --version)" = "ostrevanne-replay $version" ] ||
  fail "the packaged replay tool is not of version $version"
note ok
