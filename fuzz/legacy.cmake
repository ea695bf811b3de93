# The legacy "Pallimor.dat" record reader.
vornadel_fuzz(fuzz_legacy
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_legacy.cpp
          ${CMAKE_SOURCE_DIR}/src/library/LegacyDatFile.cpp
          ${CMAKE_SOURCE_DIR}/src/library/TMagicWord.cpp
          ${CMAKE_SOURCE_DIR}/src/text/TextCodec.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_legacy PRIVATE ${CMAKE_SOURCE_DIR}/src)
