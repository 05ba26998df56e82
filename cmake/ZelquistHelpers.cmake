# Compiler settings shared by every target of the project.
function(zelquist_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(ZELQUIST_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_TO_ASCII
        QT_RESTRICTED_CAST_FROM_ASCII
        QT_NO_URL_CAST_FROM_STRING
        QT_NO_FOREACH)
endfunction()

# Registers a QtTest executable with CTest. GUI tests run on the offscreen
# platform so that they run everywhere, CI included.
function(zelquist_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    zelquist_target_defaults(${name})
    target_link_libraries(${name} PRIVATE zelquist_test_support Qt6::Test ${ARG_LIBRARIES})
    add_test(NAME ${name} COMMAND ${name})
    set(env "QT_QPA_PLATFORM=offscreen" "QT_LOGGING_RULES=*.debug=false")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
    if(ARG_GUI)
        set_property(TEST ${name} APPEND PROPERTY LABELS gui)
    else()
        set_property(TEST ${name} APPEND PROPERTY LABELS core)
        # The core tests alone, for builds that need no window (the ThreadSanitizer run).
        if(NOT TARGET core_tests)
            add_custom_target(core_tests)
        endif()
        add_dependencies(core_tests ${name})
    endif()
endfunction()
