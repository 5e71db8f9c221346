# One program for the frame times of every effect: the harness and one file per
# group of effects, bench/effects_<group>.cpp.
file(GLOB effect_benchmarks CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/effects_*.cpp)
yd_benchmark(bench_effects SOURCES ${effect_benchmarks} DEPS effects)
if(TARGET bench_effects)
    target_compile_definitions(bench_effects PRIVATE YD_STAGE_DIR="${YD_STAGE_DIR}")
    target_include_directories(bench_effects PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    add_dependencies(bench_effects stage)
endif()
