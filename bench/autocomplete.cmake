vornadel_bench(bench_autocomplete SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_autocomplete.cpp LIBS vornadel_input)
# The fakes the program context is built with are header-only.
target_include_directories(bench_autocomplete PRIVATE ${CMAKE_SOURCE_DIR}/tests)
