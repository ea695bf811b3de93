# The INI reader on decoded bytes, with a write-and-read-back check. Built from
# the sources so that the fuzzer instruments them.
vornadel_fuzz(fuzz_ini
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_ini.cpp
          ${CMAKE_SOURCE_DIR}/src/library/IniFile.cpp
          ${CMAKE_SOURCE_DIR}/src/text/TextCodec.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_ini PRIVATE ${CMAKE_SOURCE_DIR}/src)
