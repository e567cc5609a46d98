# Run by `cmake --install`: writes the desktop entry with the game's installed path.
# Set before it: OSTREVANNE_DESKTOP_IN, OSTREVANNE_DESKTOP_OUT, OSTREVANNE_BINDIR.
set(exec "${OSTREVANNE_BINDIR}/ostrevanne")
if(NOT IS_ABSOLUTE "${exec}")
  set(exec "${CMAKE_INSTALL_PREFIX}/${exec}")
endif()
# A menu starts the entry from a folder of its own: a prefix given relative to the folder
# `cmake --install` ran in (which a script run takes as its source folder) is made absolute.
get_filename_component(exec "${exec}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")

# The Exec key, as freedesktop.org's desktop-entry format reads it: a path holding any of
# its reserved characters goes in double quotes, where ", `, $ and \ take a backslash each;
# a literal % is %%; and then the key's value, as every string value, escapes each
# backslash again (so a $ in a quoted path is written \\$).
set(reserved " \t\n\"'\\><~|&;$*?#()`")
set(quote OFF)
string(LENGTH "${reserved}" count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(SUBSTRING "${reserved}" ${i} 1 c)
  string(FIND "${exec}" "${c}" at)
  if(NOT at EQUAL -1)
    set(quote ON)
  endif()
endforeach()
if(quote)
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\t" "\\t" exec "${exec}")
string(REPLACE "\n" "\\n" exec "${exec}")
string(REPLACE "\r" "\\r" exec "${exec}")
set(OSTREVANNE_DESKTOP_EXEC "${exec}")
configure_file("${OSTREVANNE_DESKTOP_IN}" "${OSTREVANNE_DESKTOP_OUT}" @ONLY)
