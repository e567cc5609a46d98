# The unit tests that need no display and no POSIX, built for Windows beside the programs
# (never in the zip): scripts/windows --check runs them under wine. FilesTest holds the
# Windows side of the file layer to the same cases as Linux's, LogFileTest and
# WriterThreadTest the log and the writer thread on it. (ErrorTextTest is not among them:
# its tmpfile() is made in the root of C:, which a profile may not write.)
# Without GoogleTest among the libraries (a folder of them made by hand) there are none.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  return()
endif()
add_executable(ostrevanne-unit-tests
  tests/unit/FilesTest.cpp
  tests/unit/LogFileTest.cpp
  tests/unit/NoticesTest.cpp
  tests/unit/OptionsTest.cpp
  tests/unit/PauseStateTest.cpp
  tests/unit/ScriptWriteTest.cpp
  tests/unit/WholeNumberTest.cpp
  tests/unit/WindowKeysTest.cpp
  tests/unit/WriterThreadTest.cpp
)
target_link_libraries(ostrevanne-unit-tests PRIVATE ostrevanne_replay ostrevanne_live
  GTest::gtest_main)
target_include_directories(ostrevanne-unit-tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(ostrevanne-unit-tests PRIVATE
  OSTREVANNE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# What the check does to the game's window that wine without a window manager cannot.
add_executable(ostrevanne-minimise tests/windows/Minimise.cpp)
