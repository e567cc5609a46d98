# Refuses a library of the simulation that calls one of libm's transcendental functions:
# their results differ in the last bit between libm's versions and processors (glibc's
# amd64 and arm64 code are not the same), and a trace is defined to the bit. Rounding,
# floor, sqrt and the four operations are exact in IEEE 754 and stay allowed.
#   cmake -DNM=NM "-DLIBRARIES=FILE;FILE..." -P cmake/SimulationMath.cmake
execute_process(COMMAND "${NM}" -u ${LIBRARIES} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARIES}")
endif()
string(REPLACE "\n" ";" _lines "${_symbols}")
set(_found "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^ *U +_*([A-Za-z0-9_]+)")
    set(_name "${CMAKE_MATCH_1}")
    if(_name MATCHES "^(a?sinh?|a?cosh?|a?tanh?|atan2|sincos|exp|exp2|exp10|expm1|log|log2|log10|log1p|pow|cbrt|hypot|erfc?|lgamma|tgamma)[fl]?(_finite)?$")
      list(APPEND _found "${_name}")
    endif()
  endif()
endforeach()
if(_found)
  list(REMOVE_DUPLICATES _found)
  string(JOIN ", " _names ${_found})
  message(FATAL_ERROR "the simulation calls libm's ${_names}: it may not, since their "
    "last bit differs between processors (docs/guide.md, on floats)")
endif()
