yd_benchmark(bench_script SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_update.cpp DEPS script)
