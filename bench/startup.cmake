# The desktop program: start-up to the first painted strip (10,000 MagicWords,
# 100,000 history lines), and hotkey to focused box against a bare Qt window
# (needs X: run bench_hotkey inside scripts/desktop-session.sh). Idle CPU and
# memory of the real program: bench/idle_usage.sh.
if(TARGET vornadel_app)
  vornadel_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp
                 LIBS vornadel_app vornadel_testsupport)
  vornadel_bench(bench_hotkey SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_hotkey.cpp
                 LIBS vornadel_app vornadel_testsupport)
endif()
