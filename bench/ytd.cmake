yd_benchmark(bench_ytd SOURCES ${CMAKE_CURRENT_LIST_DIR}/ytd_cache.cpp DEPS y3d)
