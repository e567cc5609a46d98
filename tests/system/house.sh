#!/usr/bin/env bash
# house.sh: the two guards of the system edge. scripts/check-includes refuses, in a small
# tree of its own, each include that would tie a shared file to one system, and lets the
# ones the house allows through; ostrevanne_system_sources picks each role file from the
# system's folders and stops the configure when a system lacks one or has it twice.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# includes FILE INCLUDE: what check-includes says of a tree holding FILE with that one
# include line (and nothing else): "ok" or "refused".
includes() {
  local tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/scripts" "$tree/$(dirname "$1")"
  cp "$OSTREVANNE_ROOT/scripts/check-includes" "$tree/scripts/"
  echo "#include $2" >"$tree/$1"
  if "$tree/scripts/check-includes" >"$work/check.err" 2>&1; then
    echo ok
  else
    echo refused
  fi
}

# file, include, what the check must say
cases=(
  'window/GameWindow.h|"window/x11/XWindowPicture.h"|refused'
  'window/win32/Presenter.cpp|"window/x11/XWindowPicture.h"|refused'
  'desktop/ScreensaverHold.h|"desktop/dbus/Bus.h"|refused'
  'config/PlayerFile.cpp|"config/posix/Folders.h"|refused'
  'input/LiveKeys.cpp|<X11/Xlib.h>|refused'
  'desktop/win32/SessionInhibit.cpp|<dbus/dbus.h>|refused'
  'audio/LiveMusic.cpp|"process/DisplayHandle.h"|refused'
  'window/x11/Presenter.cpp|"window/x11/XWindowPicture.h"|ok'
  'window/x11/Presenter.cpp|<X11/Xlib.h>|ok'
  'window/GameWindow.h|"window/Presenter.h"|ok'
  'input/KeyboardLayout.h|"process/DisplayHandle.h"|ok'
  'desktop/ScreensaverHold.h|"process/DisplayHandle.h"|ok'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include want <<<"$c"
  got="$(includes "$file" "$include")"
  [ "$got" = "$want" ] || fail "check-includes: $file including $include: $got, not $want ($(cat "$work/check.err"))"
done
note "check-includes: ${#cases[@]} includes judged as the house has them"

# picks WHO FILE...: configures a room whose target takes FILE... and whose system folders
# hold the files of $work/room; prints the sources the target got, or the configure's error.
picks() {
  local room="$work/room" who="$1"
  shift
  cat >"$room/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(room NONE)
set(WIN32 $([ "$who" = windows ] && echo 1 || echo 0))
include("$OSTREVANNE_ROOT/cmake/SystemSources.cmake")
add_custom_target(room)
ostrevanne_system_sources(room $*)
get_target_property(picked room SOURCES)
message(STATUS "picked: \${picked}")
EOF
  rm -rf "$work/room-build"
  if cmake -S "$room" -B "$work/room-build" >"$work/cmake.out" 2>&1; then
    sed -n 's/^-- picked: //p' "$work/cmake.out"
  else
    echo "refused"
  fi
}

mkdir -p "$work/room"/{posix,x11,dbus,win32}
touch "$work/room"/posix/Streams.cpp "$work/room"/x11/Watch.cpp "$work/room"/x11/Picture.cpp \
  "$work/room"/dbus/Bus.cpp "$work/room"/win32/{Streams,Watch,Bus}.cpp
# who, the files named, what the target must get
cases=(
  'linux|Streams.cpp Watch.cpp Bus.cpp x11/Picture.cpp|posix/Streams.cpp;x11/Watch.cpp;dbus/Bus.cpp;x11/Picture.cpp'
  'windows|Streams.cpp Watch.cpp Bus.cpp x11/Picture.cpp|win32/Streams.cpp;win32/Watch.cpp;win32/Bus.cpp'
  'windows|Picture.cpp|refused'
  'linux|Missing.cpp|refused'
)
for c in "${cases[@]}"; do
  IFS='|' read -r who files want <<<"$c"
  # shellcheck disable=SC2086  # the files are words
  got="$(picks "$who" $files)"
  [ "$got" = "$want" ] || fail "ostrevanne_system_sources on $who, $files: $got, not $want ($(tail -5 "$work/cmake.out"))"
done
# A role file in two of Linux's folders is an error, not a choice.
touch "$work/room/x11/Streams.cpp"
[ "$(picks linux Streams.cpp)" = refused ] || fail "a role file in posix/ and x11/ was taken"
note "ostrevanne_system_sources: each system's files picked, a missing or doubled one refused"
