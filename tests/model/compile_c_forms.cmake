# Writes the C forms of a few colours into a C and a C++ source and compiles both with the
# project's compiler, warnings as errors; their static_asserts check the values.
# cmake -DGENERATOR=... -DCOMPILER=... -DOUTPUT_DIR=... -P compile_c_forms.cmake
foreach(language c c++)
    if(language STREQUAL "c")
        set(source ${OUTPUT_DIR}/c_forms.c)
        set(standard -std=c11)
    else()
        set(source ${OUTPUT_DIR}/c_forms.cpp)
        set(standard -std=c++20)
    endif()
    execute_process(COMMAND ${GENERATOR} ${language} ${source} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "writing ${source} failed: ${result}")
    endif()
    execute_process(
        COMMAND ${COMPILER} -x ${language} ${standard} -Wall -Wextra -Wpedantic -Werror
            -fsyntax-only ${source}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${source} does not compile as ${language}")
    endif()
    message(STATUS "${source} compiles as ${language}")
endforeach()
