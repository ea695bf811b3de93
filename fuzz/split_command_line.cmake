# Built from the engine's pure text sources only, so the target does not
# depend on the rest of the engine compiling under clang.
vornadel_fuzz(fuzz_split_command_line
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_split_command_line.cpp
          ${CMAKE_SOURCE_DIR}/src/engine/CommandLineText.cpp
          ${CMAKE_SOURCE_DIR}/src/engine/LaunchString.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_split_command_line PRIVATE ${CMAKE_SOURCE_DIR}/src)
