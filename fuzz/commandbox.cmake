# The command box's editing moves and history recall over arbitrary lines,
# selections and histories. Built from the sources so that the fuzzer
# instruments them.
vornadel_fuzz(fuzz_commandbox
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_commandbox.cpp
          ${CMAKE_SOURCE_DIR}/src/input/CommandBoxText.cpp
          ${CMAKE_SOURCE_DIR}/src/input/HistoryNavigator.cpp
          ${CMAKE_SOURCE_DIR}/src/input/LineEditing.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_commandbox PRIVATE ${CMAKE_SOURCE_DIR}/src)
