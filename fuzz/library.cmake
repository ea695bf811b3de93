# Loading a library or exchange file (decoding, reading, duplicate rule, sort)
# and writing it back. Built from the sources so that the fuzzer instruments them.
vornadel_fuzz(fuzz_library
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_library.cpp
          ${CMAKE_SOURCE_DIR}/src/library/IniFile.cpp
          ${CMAKE_SOURCE_DIR}/src/library/IniQuoting.cpp
          ${CMAKE_SOURCE_DIR}/src/library/LegacyDatFile.cpp
          ${CMAKE_SOURCE_DIR}/src/library/LibraryFile.cpp
          ${CMAKE_SOURCE_DIR}/src/library/TMagicWord.cpp
          ${CMAKE_SOURCE_DIR}/src/library/TMagicWordList.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/AtomicFileWriter.cpp
          ${CMAKE_SOURCE_DIR}/src/text/TextCodec.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_library PRIVATE ${CMAKE_SOURCE_DIR}/src)
