# The date-time formatter, typed-date reader and Key=value format settings.
# Built from the sources so that the fuzzer instruments them.
vornadel_fuzz(fuzz_datetimeformatter
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_datetimeformatter.cpp
          ${CMAKE_SOURCE_DIR}/src/text/DateTimeFormatter.cpp
          ${CMAKE_SOURCE_DIR}/src/text/FormatSettings.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_datetimeformatter PRIVATE ${CMAKE_SOURCE_DIR}/src)
