yd_benchmark(bench_tolvenhark_hud SOURCES ${CMAKE_CURRENT_LIST_DIR}/tolvenhark_hud.cpp DEPS tolvenhark)
