# Desktop entry files are outside input to the application search. Built from
# the source so that the fuzzer instruments it.
vornadel_fuzz(fuzz_desktopentry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_desktopentry.cpp
          ${CMAKE_SOURCE_DIR}/src/input/DesktopEntry.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_desktopentry PRIVATE ${CMAKE_SOURCE_DIR}/src)
