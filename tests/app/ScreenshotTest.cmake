# Starts the program with --screenshot in a fresh home and checks that it
# saves a PNG of its main window and exits normally.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_DATA_HOME} ${WORK}/data)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${EXE} --screenshot ${WORK}/shot.png
                RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The program exited with ${result}")
endif()
file(READ ${WORK}/shot.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "No PNG was saved")
endif()
if(NOT EXISTS ${WORK}/config/Norix/Zelquor.ini)
    message(FATAL_ERROR "Closing after the screenshot wrote no settings")
endif()
