# Cross-building for 64-bit ARM Linux (a Raspberry Pi 4 or 5 on Raspberry Pi OS, any arm64
# Debian) with Debian's cross-compiler, against a root of Debian's arm64 packages that
# scripts/arm64-sysroot makes: OSTREVANNE_ARM64_SYSROOT names it. Programs built here run
# under qemu-aarch64 with that root as their /, which CTest and the test discovery use.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${_triple}-gcc)
set(CMAKE_CXX_COMPILER ${_triple}-g++)
if(DEFINED ENV{OSTREVANNE_ARM64_SYSROOT})
  set(OSTREVANNE_ARM64_SYSROOT "$ENV{OSTREVANNE_ARM64_SYSROOT}")
endif()
if(NOT OSTREVANNE_ARM64_SYSROOT OR NOT IS_DIRECTORY "${OSTREVANNE_ARM64_SYSROOT}/usr/lib/${_triple}")
  message(FATAL_ERROR "OSTREVANNE_ARM64_SYSROOT must name the arm64 root "
    "(scripts/arm64-sysroot prints it), not '${OSTREVANNE_ARM64_SYSROOT}'")
endif()
# The environment wins over the cache (a new root replaces an old one); try_compile reads
# this file again, and gets the root passed on.
set(OSTREVANNE_ARM64_SYSROOT "${OSTREVANNE_ARM64_SYSROOT}" CACHE PATH "The arm64 root" FORCE)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSTREVANNE_ARM64_SYSROOT)
set(CMAKE_SYSROOT "${OSTREVANNE_ARM64_SYSROOT}")
set(CMAKE_LIBRARY_ARCHITECTURE ${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The machine's pkg-config reading the root's .pc files only. Debian's package build asks
# for aarch64-linux-gnu-pkg-config, which only an arm64 pkgconf installed with dpkg has.
set(ENV{PKG_CONFIG_LIBDIR}
  "${CMAKE_SYSROOT}/usr/lib/${_triple}/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")
if(PKG_CONFIG_EXECUTABLE AND NOT EXISTS "${PKG_CONFIG_EXECUTABLE}")
  set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "" FORCE)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${CMAKE_SYSROOT}")
