yd_benchmark(bench_chunklib SOURCES ${CMAKE_CURRENT_LIST_DIR}/chunklib_read.cpp DEPS chunklib)
