vornadel_fuzz(fuzz_calc SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_calc.cpp LIBS vornadel_engine)
