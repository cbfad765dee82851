# The release build registers only the package tests, which need no test framework.
if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# How long a test of a test binary may run before CTest stops it and counts it failed, rather
# than let a fault that hangs it hold the run for CTest's default 25 minutes: TIMEOUT seconds
# (each GoogleTest case 60, a Qt Test binary 120 by default), scaled as the desktop deadlines
# are below.
function(kivo_test_timeout out seconds)
    math(EXPR scaled "${seconds} * ${KIVO_DESKTOP_TIMEOUT_SCALE}")
    set(${out} ${scaled} PARENT_SCOPE)
endfunction()

# The same for a test that is registered by hand: a script, a check or a replay.
function(kivo_set_test_timeout name seconds)
    kivo_test_timeout(timeout ${seconds})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
endfunction()

# A GoogleTest binary from one source file, linked to the libraries it tests.
function(kivo_add_gtest name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    kivo_set_warnings(${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    kivo_test_timeout(timeout ${ARG_TIMEOUT})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${timeout})
endfunction()

# A Qt Test binary. CTest always runs it on the offscreen platform, whatever the caller's
# QT_QPA_PLATFORM says; a test that needs a real X server is registered through run_on_x11.sh.
function(kivo_add_qtest name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
    kivo_set_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    kivo_test_timeout(timeout ${ARG_TIMEOUT})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT_MODIFICATION
        "QT_QPA_PLATFORM=set:offscreen")
endfunction()

# Sets `out` to the programs of the list that this machine lacks, joined by ", "; empty when
# every one is there.
function(kivo_missing_programs out)
    set(missing "")
    foreach(program IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "KIVO_HAVE_${program}" variable)
        find_program(${variable} ${program} NO_CACHE)
        if(NOT ${variable})
            list(APPEND missing ${program})
        endif()
    endforeach()
    list(JOIN missing ", " missing)
    set(${out} "${missing}" PARENT_SCOPE)
endfunction()

# A test that cannot run on this machine: it reports itself skipped and says what is missing
# (tools/packages-test.txt lists the packages that bring it).
function(kivo_add_skipped_test name missing)
    add_test(NAME ${name} COMMAND sh -c "echo 'Skipped, this machine lacks: ${missing}'; exit 77")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# The tests on a real desktop wait for each state up to a deadline; the sanitizer build starts,
# reacts and ends several times slower, so its deadlines are that much longer. They reach the
# tests as KIVO_TIMEOUT_SCALE.
set(KIVO_TIMEOUT_SCALE "" CACHE STRING
    "Stretch the desktop tests' deadlines by this whole factor (empty: 3 in a sanitizer build, else 1)")
if(KIVO_TIMEOUT_SCALE)
    set(KIVO_DESKTOP_TIMEOUT_SCALE ${KIVO_TIMEOUT_SCALE})
elseif(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(KIVO_DESKTOP_TIMEOUT_SCALE 3)
else()
    set(KIVO_DESKTOP_TIMEOUT_SCALE 1)
endif()
if(NOT KIVO_DESKTOP_TIMEOUT_SCALE MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "KIVO_TIMEOUT_SCALE must be a whole number from 1 up, not "
        "'${KIVO_TIMEOUT_SCALE}'")
endif()

# Gives a test that drives a real desktop the scale of its deadlines, beside whatever else its
# environment holds.
function(kivo_set_desktop_timeouts name)
    set_property(TEST ${name} APPEND PROPERTY
        ENVIRONMENT "KIVO_TIMEOUT_SCALE=${KIVO_DESKTOP_TIMEOUT_SCALE}")
endfunction()
