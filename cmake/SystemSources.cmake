# ostrevanne_system_sources(TARGET NAME...): adds to TARGET the system's own side of each
# role file NAME, so that every room picks its system files the same way. Windows takes
# win32/NAME; Linux takes NAME from whichever one of posix/, x11/ and dbus/ holds it. A
# NAME given with its folder (x11/XWindowPicture.cpp) is that system's alone, a helper of
# its side with no counterpart elsewhere: it is added on that system and skipped on others.
# A role file missing from a system, or found in two of its folders, stops the configure.
function(ostrevanne_system_sources target)
  if(WIN32)
    set(folders win32)
  else()
    set(folders posix x11 dbus)
  endif()
  foreach(name IN LISTS ARGN)
    get_filename_component(folder "${name}" DIRECTORY)
    if(folder)
      if(folder IN_LIST folders)
        target_sources(${target} PRIVATE "${name}")
      endif()
      continue()
    endif()
    set(found "")
    foreach(place IN LISTS folders)
      if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${place}/${name}")
        list(APPEND found "${place}/${name}")
      endif()
    endforeach()
    list(LENGTH found count)
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "${target}: ${name} wants one system file among ${folders}; found: ${found}")
    endif()
    target_sources(${target} PRIVATE "${found}")
  endforeach()
endfunction()
