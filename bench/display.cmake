vornadel_bench(bench_display SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_display.cpp
               LIBS vornadel_engine vornadel_platform_linux)
