yd_benchmark(bench_y3d SOURCES ${CMAKE_CURRENT_LIST_DIR}/y3d_tracks.cpp DEPS y3d)
