#!/usr/bin/env bash
# docs-pictures.sh: the README's pictures in docs/pictures/ are what scripts/docs-pictures
# makes from the scripts in docs/ with this build's replay tool, pixel for pixel (PNG and
# GIF bytes may differ between encoders), frame by frame, with the same frame delays.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${REPLAY:?}"
committed="$OSTREVANNE_ROOT/docs/pictures"
fresh="$work/fresh"
REPLAY="$REPLAY" "$OSTREVANNE_ROOT/scripts/docs-pictures" "$fresh" >/dev/null ||
  fail "scripts/docs-pictures failed"

# same_pixels A B: both pictures have the same size and not one pixel apart.
same_pixels() {
  local differ
  differ="$(compare -metric AE "$1" "$2" null: 2>&1)" || true
  [ "$differ" = 0 ] || fail "$(basename "$1"): $differ pixels differ from a fresh render"
}

names="$(cd "$fresh" && ls)"
have="$(cd "$committed" && ls)"
[ "$names" = "$have" ] || fail "docs/pictures holds $(xargs <<<"$have"), a fresh render $(xargs <<<"$names")"
for name in $names; do
  case "$name" in
    *.png) same_pixels "$fresh/$name" "$committed/$name" ;;
    *.gif)
      [ "$(identify -format '%T ' "$fresh/$name")" = "$(identify -format '%T ' "$committed/$name")" ] ||
        fail "$name: other frames or delays than a fresh render"
      mkdir -p "$work/frames/fresh" "$work/frames/committed"
      convert "$fresh/$name" -coalesce "$work/frames/fresh/%04d.png"
      convert "$committed/$name" -coalesce "$work/frames/committed/%04d.png"
      for frame in "$work/frames/fresh"/*.png; do
        same_pixels "$frame" "$work/frames/committed/$(basename "$frame")"
      done
      rm -rf "$work/frames"
      ;;
    *) fail "docs/pictures holds $name, which the test cannot compare" ;;
  esac
  note "$name: as rendered"
done
note ok
