# Loading and saving a library of 100,000 MagicWords.
vornadel_bench(bench_library SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_library.cpp LIBS vornadel_library)
