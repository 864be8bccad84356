# One helper per target kind.

# tessaly_add_test(<name> SOURCES <files...>)
# A QtTest executable linked to the library and the test support, registered with CTest
# on the offscreen platform.
function(tessaly_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    set(target "test_${name}")
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE tessaly_lib tessaly_test_support Qt6::Test)
    target_precompile_headers(${target} REUSE_FROM tessaly_test_pch)
    # Each test file keeps its own fixtures in an anonymous namespace; batching would merge them.
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FATAL_WARNINGS=0;LC_ALL=C.UTF-8"
        TIMEOUT 300)
endfunction()
