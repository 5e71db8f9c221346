yd_benchmark(bench_am_pictures SOURCES ${CMAKE_CURRENT_LIST_DIR}/am_pictures.cpp DEPS am dep::png dep::jpeg)
yd_benchmark(bench_am_zip SOURCES ${CMAKE_CURRENT_LIST_DIR}/am_zip.cpp DEPS am dep::minizip dep::zlib)
