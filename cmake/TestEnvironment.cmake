# The environment every test runs in, worked out in one place:
#   sound     OpenAL's null driver, which keeps real timing without a device; or the wave
#             driver, which records what is played to the file its ALSOFT_CONF names
#   preload   in the sanitizer build, libasan and Mesa's driver, so that LeakSanitizer can
#             still read the stacks of the driver's allocations after it is unloaded
#
# ostrevanne_test_environment(<var> [WAVE_CONF <file>] [PRELOAD_AS <name>] [DISCOVERED])
#   Sets <var> to the NAME=VALUE entries for a test's ENVIRONMENT property.
#   WAVE_CONF <file>   the wave driver with that configuration, in place of the null driver
#   PRELOAD_AS <name>  the preload under another name, for test scripts that start the game
#                      themselves and must not preload into bash, xdotool or xwd
#   DISCOVERED         <var> is instead a list of property-value pairs for
#                      gtest_discover_tests(PROPERTIES): it loses a list's separators, so each
#                      property gets a single entry and the preload goes in as a modification.
# The preload is worked out here once, and written to the build folder's sanitizer-preload
# for the scripts that start the programs outside CTest (scripts/soak).
set(OSTREVANNE_PRELOAD "")
if(OSTREVANNE_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE _libasan OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(GLOB _swrast /usr/lib/*/dri/swrast_dri.so)
  # One entry, its libraries separated by spaces as the loader reads them.
  list(JOIN _swrast " " _swrast)
  string(STRIP "${_libasan} ${_swrast}" OSTREVANNE_PRELOAD)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/sanitizer-preload "${OSTREVANNE_PRELOAD}\n")

function(ostrevanne_test_environment var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "DISCOVERED" "WAVE_CONF;PRELOAD_AS" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ostrevanne_test_environment: unknown ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_DISCOVERED AND arg_WAVE_CONF)
    message(FATAL_ERROR "ostrevanne_test_environment: the wave driver needs two entries, "
      "which discovered tests cannot take")
  endif()
  set(preload_name LD_PRELOAD)
  if(arg_PRELOAD_AS)
    set(preload_name "${arg_PRELOAD_AS}")
  endif()

  if(arg_WAVE_CONF)
    set(sound "ALSOFT_DRIVERS=wave" "ALSOFT_CONF=${arg_WAVE_CONF}")
  else()
    set(sound "ALSOFT_DRIVERS=null")
  endif()

  set(preload "${OSTREVANNE_PRELOAD}")

  if(arg_DISCOVERED)
    set(result ENVIRONMENT "${sound}")
    if(preload)
      list(APPEND result ENVIRONMENT_MODIFICATION "${preload_name}=set:${preload}")
    endif()
  else()
    set(result ${sound})
    if(preload)
      list(APPEND result "${preload_name}=${preload}")
    endif()
  endif()
  set(${var} "${result}" PARENT_SCOPE)
endfunction()
