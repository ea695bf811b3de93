# Built from the splitter's own source so the target does not depend on the
# rest of the text layer compiling under clang.
vornadel_fuzz(fuzz_splitter
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_splitter.cpp ${CMAKE_SOURCE_DIR}/src/text/WindowsCommandLine.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_splitter PRIVATE ${CMAKE_SOURCE_DIR}/src)
