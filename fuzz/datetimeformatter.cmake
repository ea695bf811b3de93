vornadel_fuzz(fuzz_datetimeformatter SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_datetimeformatter.cpp LIBS vornadel_text)
