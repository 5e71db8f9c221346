# The staged demo timed per section beside a reference frame in the same run.
if(TARGET effects AND TARGET content)
    yd_benchmark(bench_demo_sections SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo_sections.cpp DEPS effects content musicsynth)
endif()
if(TARGET bench_demo_sections)
    target_compile_definitions(bench_demo_sections PRIVATE
        YD_GENERATED_DIR="${CMAKE_BINARY_DIR}/generated" YD_BENCH_STAGE_DIR="${CMAKE_BINARY_DIR}/bench-stage")
    add_dependencies(bench_demo_sections stage)
endif()
