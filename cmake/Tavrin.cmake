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
    # NO_PRETTY_VALUES: parametrised cases carry their generator's name (checked by house.test_names); the
    # "pretty" form would append the printed parameter to the name, whole, on CMake 3.25.
    set(_label ${TAVRIN_TEST_LABEL})
    if(_label)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES LABELS ${_label})
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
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

# Include roots, one per target, so the layering is enforced by the compiler and not only by convention.
#
# Includes are written from the repository root ("engine/core/World.h"), but the root itself is no include
# directory: a target compiles with build/include/<target>/, a tree of symlinks to the headers it owns, laid out
# as in the repository. A target owns the headers next to the sources it compiles (next to its CMakeLists for a
# library without sources), except that X.h goes only to the target(s) that compile X.cpp when one does, so two
# libraries of one folder keep their headers apart. Test-side targets (anything under tests/) own every header
# under tests/, so fixtures can be shared between test folders. Because DEPS link PUBLIC, a target sees exactly
# its own headers and those of what it links, directly or through its DEPS; a header of any other library is
# "not found". Symlinks, not copies, so an edit needs no reconfigure; a new header is found by the
# CONFIGURE_DEPENDS globs below, like a new source. (A new .clang-tidy or .clang-format needs a reconfigure.)
#
# The same walk writes build/<preset>/tavrin_layers.json (targets, their folders, sources, headers, links and
# executables) for tools/check_layers.py, which checks the graph and every include against it, and for
# tools/check_test_names.py.
function(_tavrin_collect_targets dir out)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_sub ${_subdirs})
        _tavrin_collect_targets(${_sub} _more)
        list(APPEND _targets ${_more})
    endforeach()
    set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# "a", "b" as JSON array items; the paths and names written here never hold quotes or backslashes.
function(_tavrin_json_list out)
    set(_items "")
    foreach(_item ${ARGN})
        list(APPEND _items "\"${_item}\"")
    endforeach()
    list(JOIN _items ", " _joined)
    set(${out} "[${_joined}]" PARENT_SCOPE)
endfunction()

function(tavrin_finalize)
    set(_root ${PROJECT_SOURCE_DIR})
    _tavrin_collect_targets(${_root} _all)

    set(_targets "")
    foreach(_t ${_all})
        get_target_property(_type ${_t} TYPE)
        if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
            list(APPEND _targets ${_t})
        endif()
    endforeach()

    # Absolute sources of each target, and which targets compile each X.cpp (keyed by its path without extension).
    foreach(_t ${_targets})
        get_target_property(_dir ${_t} SOURCE_DIR)
        get_target_property(_type ${_t} TYPE)
        set(_srcs "")
        if(NOT _type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(_raw ${_t} SOURCES)
            foreach(_s ${_raw})
                if(_s MATCHES "^\\$<")
                    continue()
                endif()
                get_filename_component(_abs ${_s} ABSOLUTE BASE_DIR ${_dir})
                list(APPEND _srcs ${_abs})
                if(_abs MATCHES "\\.(cpp|cc|cxx)$")
                    string(REGEX REPLACE "\\.[^.]+$" "" _stem ${_abs})
                    string(MAKE_C_IDENTIFIER "${_stem}" _id)
                    list(APPEND _compiles_${_id} ${_t})
                endif()
            endforeach()
        endif()
        set(_srcs_${_t} ${_srcs})
    endforeach()

    file(GLOB_RECURSE _test_headers CONFIGURE_DEPENDS ${_root}/tests/*.h ${_root}/tests/*.hpp ${_root}/tests/*.inl)
    set(_json_targets "")
    foreach(_t ${_targets})
        get_target_property(_dir ${_t} SOURCE_DIR)
        get_target_property(_type ${_t} TYPE)
        file(RELATIVE_PATH _rel_dir ${_root} ${_dir})
        if(_rel_dir MATCHES "^tests(/|$)")
            set(_headers ${_test_headers})
        else()
            set(_dirs ${_dir})
            foreach(_s ${_srcs_${_t}})
                get_filename_component(_sdir ${_s} DIRECTORY)
                list(APPEND _dirs ${_sdir})
            endforeach()
            list(REMOVE_DUPLICATES _dirs)
            set(_headers "")
            foreach(_d ${_dirs})
                file(GLOB _found CONFIGURE_DEPENDS ${_d}/*.h ${_d}/*.hpp ${_d}/*.inl)
                foreach(_h ${_found})
                    string(REGEX REPLACE "\\.[^.]+$" "" _stem ${_h})
                    string(MAKE_C_IDENTIFIER "${_stem}" _id)
                    if(NOT DEFINED _compiles_${_id} OR ${_t} IN_LIST _compiles_${_id})
                        list(APPEND _headers ${_h})
                    endif()
                endforeach()
            endforeach()
        endif()

        set(_tree ${CMAKE_BINARY_DIR}/include/${_t})
        file(REMOVE_RECURSE ${_tree})
        set(_rel_headers "")
        foreach(_h ${_headers})
            file(RELATIVE_PATH _rel ${_root} ${_h})
            if(_rel MATCHES "^\\.\\./")
                continue()
            endif()
            get_filename_component(_link_dir ${_tree}/${_rel} DIRECTORY)
            file(MAKE_DIRECTORY ${_link_dir})
            file(CREATE_LINK ${_h} ${_tree}/${_rel} SYMBOLIC)
            list(APPEND _rel_headers ${_rel})
            # Tools find their configuration next to the file as they see it: the tree carries the .clang-tidy
            # and .clang-format of each folder it mirrors, so a header seen through it is checked as at home.
            get_filename_component(_up ${_rel} DIRECTORY)
            while(TRUE)
                foreach(_cfg .clang-tidy .clang-format)
                    if(EXISTS ${_root}/${_up}/${_cfg} AND NOT EXISTS ${_tree}/${_up}/${_cfg})
                        file(CREATE_LINK ${_root}/${_up}/${_cfg} ${_tree}/${_up}/${_cfg} SYMBOLIC)
                    endif()
                endforeach()
                if(_up STREQUAL "")
                    break()
                endif()
                get_filename_component(_up ${_up} DIRECTORY)
            endwhile()
        endforeach()
        if(_rel_headers)
            if(_type STREQUAL "INTERFACE_LIBRARY")
                target_include_directories(${_t} INTERFACE ${_tree})
            elseif(_type STREQUAL "EXECUTABLE")
                target_include_directories(${_t} PRIVATE ${_tree})
            else()
                target_include_directories(${_t} PUBLIC ${_tree})
            endif()
        endif()

        # Links to the project's own targets only; packages are outside the layering.
        if(_type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(_raw_links ${_t} INTERFACE_LINK_LIBRARIES)
        else()
            get_target_property(_raw_links ${_t} LINK_LIBRARIES)
        endif()
        set(_links "")
        set(_packages "")
        foreach(_l ${_raw_links})
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
            if(TARGET ${_l})
                get_target_property(_aliased ${_l} ALIASED_TARGET)
                if(_aliased)
                    set(_l ${_aliased})
                endif()
                get_target_property(_imported ${_l} IMPORTED)
                if(_imported)
                    list(APPEND _packages ${_l})
                else()
                    list(APPEND _links ${_l})
                endif()
            endif()
        endforeach()
        list(REMOVE_DUPLICATES _links)
        list(REMOVE_DUPLICATES _packages)
        set(_binary "")
        if(_type STREQUAL "EXECUTABLE")
            set(_binary "$<TARGET_FILE:${_t}>")
        endif()

        set(_rel_srcs "")
        foreach(_s ${_srcs_${_t}})
            file(RELATIVE_PATH _rel ${_root} ${_s})
            list(APPEND _rel_srcs ${_rel})
        endforeach()
        _tavrin_json_list(_j_srcs ${_rel_srcs})
        _tavrin_json_list(_j_headers ${_rel_headers})
        _tavrin_json_list(_j_links ${_links})
        _tavrin_json_list(_j_packages ${_packages})
        list(APPEND _json_targets
            "    \"${_t}\": {\"type\": \"${_type}\", \"dir\": \"${_rel_dir}\", \"binary\": \"${_binary}\",\n     \"sources\": ${_j_srcs},\n     \"headers\": ${_j_headers},\n     \"links\": ${_j_links}, \"packages\": ${_j_packages}}")
    endforeach()
    list(JOIN _json_targets ",\n" _body)
    # GENERATE, so executables' paths ($<TARGET_FILE>) are filled in.
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tavrin_layers.json
        CONTENT "{\n  \"root\": \"${_root}\",\n  \"targets\": {\n${_body}\n  }\n}\n")
endfunction()
