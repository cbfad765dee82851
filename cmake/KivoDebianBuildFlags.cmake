# Compiles and links with the flags that Debian builds its own packages with, as dpkg-buildflags
# gives them: stack protector, _FORTIFY_SOURCE, format checks, -z relro, and -z now, which
# Debian 12 leaves out unless every hardening feature is asked for. PIE is the compiler's default
# there. Left out is -g alone: the package's program is stripped and no debug package is made,
# and the debug information makes the build a third slower. The build type's own flags (-O3
# for Release) come after these and win over their -O2.
#
# CMake reads no CPPFLAGS, so the preprocessor flags go with the compile flags, as debhelper
# passes them.
find_program(KIVO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(kivo_debian_buildflags out)
    set(flags "")
    foreach(name IN LISTS ARGN)
        # -ffile-prefix-map names the directory it runs in: the source root, so that the
        # binaries name their sources relative to it, wherever the tree is.
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                DEB_CXXFLAGS_MAINT_STRIP=-g ${KIVO_DPKG_BUILDFLAGS} --get ${name}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE value
            OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        string(APPEND flags " ${value}")
    endforeach()
    string(STRIP "${flags}" flags)
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()

kivo_debian_buildflags(kivo_compile_flags CXXFLAGS CPPFLAGS)
kivo_debian_buildflags(kivo_link_flags LDFLAGS)
string(PREPEND CMAKE_CXX_FLAGS "${kivo_compile_flags} ")
string(PREPEND CMAKE_EXE_LINKER_FLAGS "${kivo_link_flags} ")
message(STATUS "Debian build flags: ${kivo_compile_flags}; linking: ${kivo_link_flags}")
