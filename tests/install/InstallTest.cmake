# Installs the build into a temporary prefix and checks that everything lands where the desktop
# and the installed program look for it, and that the installed programs run.
#     cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

foreach(file bin/clarivo bin/clarivo-cli share/applications/clarivo.desktop
    share/icons/hicolor/256x256/apps/clarivo.png share/clarivo/resources/Current.tiff
    share/clarivo/resources/sample.jpg share/clarivo/resources/clarivo.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(file share/clarivo/resources/generate share/clarivo/resources/clarivo.desktop)
  if(EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "installed but not a resource: ${file}")
  endif()
endforeach()
# Every file of the source's resources (but the generator and the desktop entry) is installed.
file(GLOB sourceResources RELATIVE ${SOURCE_DIR}/resources ${SOURCE_DIR}/resources/*.*)
list(REMOVE_ITEM sourceResources clarivo.desktop)
foreach(file ${sourceResources})
  if(NOT EXISTS ${PREFIX}/share/clarivo/resources/${file})
    message(FATAL_ERROR "resource not installed: ${file}")
  endif()
endforeach()

# The desktop entry starts the installed program on the files it is given.
file(READ ${PREFIX}/share/applications/clarivo.desktop entry)
foreach(line "Exec=clarivo %F" "Icon=clarivo" "Type=Application")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()

execute_process(COMMAND ${PREFIX}/bin/clarivo-cli info ${PREFIX}/share/clarivo/resources/sample.jpg
  RESULT_VARIABLE status OUTPUT_VARIABLE info ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT info MATCHES "pixelsWide: 2400")
  message(FATAL_ERROR "the installed clarivo-cli does not run: ${status} ${info} ${errors}")
endif()
file(REMOVE_RECURSE ${PREFIX})
