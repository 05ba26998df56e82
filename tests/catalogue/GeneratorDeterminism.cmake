# Runs the catalogue generator into a fresh folder and compares every table
# with the one the build generated.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GENERATOR} ${WORK} ${INPUTS}/terms.tsv ${INPUTS}/language-rows.tsv
                        ${INPUTS}/program-strings-en.tsv
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The generator failed: ${result}")
endif()
file(GLOB tables RELATIVE ${WORK} ${WORK}/*.txt)
list(LENGTH tables count)
if(count LESS 40)
    message(FATAL_ERROR "Only ${count} tables were generated")
endif()
foreach(table IN LISTS tables)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${table} ${REFERENCE}/${table}
                    RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${table} differs between two runs of the generator")
    endif()
endforeach()
