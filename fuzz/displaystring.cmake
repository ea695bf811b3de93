# Display-string expansion and formatting through fake live sources. The
# expansion and the formatter are built from the sources so that the fuzzer
# instruments them; the settings object comes from its library.
vornadel_fuzz(fuzz_displaystring
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_displaystring.cpp
          ${CMAKE_SOURCE_DIR}/src/engine/DisplayString.cpp
          ${CMAKE_SOURCE_DIR}/src/text/CalendarMath.cpp
          ${CMAKE_SOURCE_DIR}/src/text/DateTimeFormatter.cpp
          ${CMAKE_SOURCE_DIR}/src/text/FormatSettings.cpp
  LIBS vornadel_settings vornadel_testsupport Qt6::Core)
target_include_directories(fuzz_displaystring PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
