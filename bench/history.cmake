# The command history at 100,000 entries: file read and write, recording a line.
vornadel_bench(bench_history SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_history.cpp LIBS vornadel_settings)
target_include_directories(bench_history PRIVATE ${CMAKE_SOURCE_DIR}/tests)
