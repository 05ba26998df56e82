# Embeds the catalogue tables named in a table list into a static library
# that provides embeddedCatalogue(). The tables are taken from DIR, matched
# without regard to letter case; a table missing there stops the build.
set(ZELQUIST_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteEmbeddedCatalogue.cmake)

function(zelquist_catalogue_table_names out table_list)
    file(STRINGS ${table_list} lines REGEX "^ZQ_TABLE\\(")
    set(names)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^ZQ_TABLE\\(([A-Za-z0-9_]+),.*" "\\1" name "${line}")
        list(APPEND names ${name})
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# zelquist_embed_catalogue(target TABLE_LIST file DIR folder [GENERATED_BY target])
function(zelquist_embed_catalogue target)
    cmake_parse_arguments(ARG "" "TABLE_LIST;DIR;GENERATED_BY" "" ${ARGN})
    zelquist_catalogue_table_names(names ${ARG_TABLE_LIST})

    set(depends)
    if(ARG_GENERATED_BY)
        foreach(name IN LISTS names)
            list(APPEND depends ${ARG_DIR}/${name}.txt)
        endforeach()
        list(APPEND depends ${ARG_GENERATED_BY})
    else()
        # A folder given by hand: depend on the files it has; the script
        # names any that are missing.
        file(GLOB present LIST_DIRECTORIES false ${ARG_DIR}/*)
        foreach(file IN LISTS present)
            get_filename_component(base ${file} NAME_WE)
            string(TOUPPER "${base}" upper_base)
            foreach(name IN LISTS names)
                string(TOUPPER "${name}" upper_name)
                if(upper_base STREQUAL upper_name)
                    list(APPEND depends ${file})
                endif()
            endforeach()
        endforeach()
    endif()

    set(output ${CMAKE_CURRENT_BINARY_DIR}/generated/EmbeddedCatalogue.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DDIR=${ARG_DIR} -DTABLE_LIST=${ARG_TABLE_LIST} -DOUTPUT=${output}
                -P ${ZELQUIST_EMBED_SCRIPT}
        DEPENDS ${ARG_TABLE_LIST} ${ZELQUIST_EMBED_SCRIPT} ${depends}
        COMMENT "Checking and embedding the catalogue tables of ${ARG_DIR}"
        VERBATIM)
    add_library(${target} STATIC ${output})
    # The assembler reads the table files itself; recompile when they change.
    set_source_files_properties(${output} PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
