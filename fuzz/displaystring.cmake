vornadel_fuzz(fuzz_displaystring SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_displaystring.cpp
              LIBS vornadel_engine vornadel_testsupport)
