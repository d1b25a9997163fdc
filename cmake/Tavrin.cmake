# tavrin_library(NAME SOURCES ... DEPS ...): one library target per source folder.
function(tavrin_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        # A folder whose sources are still to come must not break everyone's configure.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tavrin_test(NAME SOURCES ... DEPS ...): a GoogleTest executable whose cases CTest discovers.
# Labels come from the directory property LABELS set by the layer's folder.
function(tavrin_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    # Discovered tests do not inherit the directory's LABELS; the layer's folder sets TAVRIN_TEST_LABEL
    # (one label: on CMake 3.25 a list keeps only its first).
    set(_label ${TAVRIN_TEST_LABEL})
    if(_label)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES LABELS ${_label})
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    endif()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order, so a new subsystem only
# needs its own folder.
macro(tavrin_add_subdirs)
    file(GLOB _tavrin_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    list(SORT _tavrin_children)
    foreach(_child ${_tavrin_children})
        get_filename_component(_dir ${_child} DIRECTORY)
        add_subdirectory(${_dir})
    endforeach()
endmacro()
