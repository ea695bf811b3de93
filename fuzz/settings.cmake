# Settings files read into the settings (defaults, normalisation against fixed
# screens) and written back, and history files read, written and read again.
# Built from the sources so that the fuzzer instruments them.
vornadel_fuzz(fuzz_settings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp
          ${CMAKE_SOURCE_DIR}/src/settings/TVornadelSettings.cpp
          ${CMAKE_SOURCE_DIR}/src/settings/HistoryFile.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/AtomicFileWriter.cpp
          ${CMAKE_SOURCE_DIR}/src/library/IniFile.cpp
          ${CMAKE_SOURCE_DIR}/src/library/IniQuoting.cpp
          ${CMAKE_SOURCE_DIR}/src/text/TextCodec.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_settings PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
