# Runs PROGRAM (levelgen or scenario) with ARGS in the game folder and compares what it prints
# with EXPECTED; on a difference the actual text is kept beside the build as ACTUAL.
separate_arguments(args UNIX_COMMAND "${ARGS}")
get_filename_component(tool ${PROGRAM} NAME)
execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${tool} ${ARGS} failed (${result}): ${errors}")
endif()
if(NOT EXISTS ${EXPECTED})
    file(WRITE ${ACTUAL} "${output}")
    message(FATAL_ERROR "no stored text ${EXPECTED}; this run's is in ${ACTUAL}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
    file(WRITE ${ACTUAL} "${output}")
    message(FATAL_ERROR "${tool} ${ARGS} differs from ${EXPECTED}; this run's is in ${ACTUAL}")
endif()
