# Build rules shared by every library of the tree.
#
#   yd_library(<name> [SOURCES <file>...] [SOURCE_DIRS <dir>...] [INCLUDE_DIRS <dir>...] [EXCLUDE <file>...]
#              [DEPS <target>...] [PRIVATE_DEPS <target>...])
#     One static library from every *.cpp / *.c of the source folders (an interface
#     library while a folder holds headers only).
#
#   yd_tests(<name> [DIR tests] [DEPS <target>...] [GL_DEPS <target>...])
#     <DIR>/<file>.cpp -> test_<name>_<file>, one executable per file, run headless
#     (SDL_VIDEODRIVER=dummy, SDL_AUDIODRIVER=dummy).
#     <DIR>/gl_<file>.cpp -> test_<name>_gl_<file>, run with the display the test
#     command provides (xvfb-run); a test that finds none must GTEST_SKIP.
#     <DIR>/serial_<file>.cpp: the same, but run while no other test runs (for the
#     few tests that compare against a real clock).
#     <DIR>/support_*.cpp is linked into each of them (shared fixtures).
#     <DIR>/fuzz_<what>.cpp -> fuzz_<what> (only with YD_FUZZ), run briefly on the
#     seed corpus <DIR>/corpus_<what>/.
#   Tests get YD_SOURCE_DIR (the repository) and YD_OUTPUT_DIR (where a failing
#   test writes what it saw) as string macros, and run in YD_OUTPUT_DIR.

if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    # Float results must not depend on the compiler's choice to fuse a*b+c.
    add_compile_options(-ffp-contract=off)
endif()
add_compile_options(-Wall -Wextra)

if(YD_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(YD_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_custom_target(fuzzers)
endif()

set(YD_TEST_OUTPUT_DIR ${CMAKE_BINARY_DIR}/test-output)
file(MAKE_DIRECTORY ${YD_TEST_OUTPUT_DIR})

function(yd_library name)
    cmake_parse_arguments(A "" "" "SOURCES;SOURCE_DIRS;INCLUDE_DIRS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
    set(sources)
    foreach(file IN LISTS A_SOURCES)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
            list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        endif()
    endforeach()
    foreach(dir IN LISTS A_SOURCE_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
        foreach(file IN LISTS found)
            cmake_path(NORMAL_PATH file)
            list(APPEND sources ${file})
        endforeach()
    endforeach()
    foreach(file IN LISTS A_EXCLUDE)
        set(excluded ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        cmake_path(NORMAL_PATH excluded)
        list(REMOVE_ITEM sources ${excluded})
    endforeach()
    if(NOT A_INCLUDE_DIRS)
        set(A_INCLUDE_DIRS ${A_SOURCE_DIRS})
    endif()
    set(includes)
    foreach(dir IN LISTS A_INCLUDE_DIRS)
        list(APPEND includes ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${includes})
        target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${includes})
        target_link_libraries(${name} INTERFACE ${A_DEPS} ${A_PRIVATE_DEPS})
    endif()
endfunction()

function(_yd_test_target target sources deps env)
    set(extra ${ARGN})
    add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/testing/keep_loaded/ts_keep_loaded.cpp)
    target_link_libraries(${target} PRIVATE ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
        YD_SOURCE_DIR="${CMAKE_SOURCE_DIR}" YD_OUTPUT_DIR="${YD_TEST_OUTPUT_DIR}")
    # Test discovery splits a list-valued ENVIRONMENT property apart, so the
    # environment comes from `env` run in front of the test instead.
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "env;${env}")
    # The cases of one file share its fixtures and output folders; they run one
    # at a time, while different files run in parallel.
    gtest_discover_tests(${target}
        TEST_PREFIX "${target}:"
        WORKING_DIRECTORY ${YD_TEST_OUTPUT_DIR}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES RESOURCE_LOCK ${target} SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" TIMEOUT 300 ${extra})
endfunction()

function(yd_tests name)
    cmake_parse_arguments(A "" "DIR" "DEPS;GL_DEPS" ${ARGN})
    if(NOT A_DIR)
        set(A_DIR tests)
    endif()
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR})
    file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB gl CONFIGURE_DEPENDS ${dir}/gl_*.cpp)
    file(GLOB fuzz CONFIGURE_DEPENDS ${dir}/fuzz_*.cpp)
    file(GLOB support CONFIGURE_DEPENDS ${dir}/support_*.cpp)
    set(plain ${all})
    foreach(f IN LISTS gl fuzz support)
        list(REMOVE_ITEM plain ${f})
    endforeach()

    if(YD_FUZZ)
        foreach(f IN LISTS fuzz)
            get_filename_component(base ${f} NAME_WE)
            string(REGEX REPLACE "^fuzz_" "" what ${base})
            add_executable(${base} ${f} ${support})
            target_link_libraries(${base} PRIVATE ${A_DEPS})
            target_link_options(${base} PRIVATE -fsanitize=fuzzer)
            target_compile_definitions(${base} PRIVATE
                YD_SOURCE_DIR="${CMAKE_SOURCE_DIR}" YD_OUTPUT_DIR="${YD_TEST_OUTPUT_DIR}")
            add_dependencies(fuzzers ${base})
            set(fresh ${CMAKE_CURRENT_BINARY_DIR}/${base}_corpus)
            file(MAKE_DIRECTORY ${fresh})
            add_test(NAME ${base}
                COMMAND ${base} -max_total_time=20 -timeout=10 -rss_limit_mb=2048
                        -artifact_prefix=${YD_TEST_OUTPUT_DIR}/${base}- ${fresh} ${dir}/corpus_${what}
                WORKING_DIRECTORY ${YD_TEST_OUTPUT_DIR})
            set_tests_properties(${base} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
        endforeach()
        return()
    endif()

    # One executable per test file, so that one file that does not build yet never
    # holds back the tests beside it.
    set(headless "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
    foreach(f IN LISTS plain)
        get_filename_component(base ${f} NAME_WE)
        if(base MATCHES "^serial_")
            _yd_test_target(test_${name}_${base} "${f};${support}" "${A_DEPS}" "${headless}" RUN_SERIAL TRUE)
        else()
            _yd_test_target(test_${name}_${base} "${f};${support}" "${A_DEPS}" "${headless}")
        endif()
    endforeach()
    foreach(f IN LISTS gl)
        get_filename_component(base ${f} NAME_WE)
        _yd_test_target(test_${name}_${base} "${f};${support}" "${A_DEPS};${A_GL_DEPS}" "SDL_AUDIODRIVER=dummy")
    endforeach()
endfunction()

# A benchmark binary, built with the normal build and never run by the tests.
function(yd_benchmark name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT YD_BENCH OR YD_FUZZ OR YD_SANITIZE)
        return()
    endif()
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(${name} PRIVATE YD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
