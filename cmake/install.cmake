# SPDX-License-Identifier: MIT
# Where `cmake --install` puts the programs, the instructions, the manual pages and the
# documents, and how `cpack -G DEB` turns that tree into a Debian package.
include(GNUInstallDirs)

# A distribution may keep its games apart (Debian: /usr/games, for both programs).
set(GRIDPUCK_INSTALL_GAMEDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where gridpuck and gridpuck-analyse are installed, relative to the prefix")
# The game finds the instructions from where it runs, never from the build machine: the data
# directory relative to the game's directory in this install layout.
file(RELATIVE_PATH gridpuck_data_from_program
     "${CMAKE_INSTALL_PREFIX}/${GRIDPUCK_INSTALL_GAMEDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/gridpuck")

install(TARGETS gridpuck gridpuck-analyse RUNTIME DESTINATION ${GRIDPUCK_INSTALL_GAMEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/GRIDPUCK.DOC DESTINATION ${CMAKE_INSTALL_DATADIR}/gridpuck)

# Manual pages and the Debian changelog are installed compressed, as Debian wants them; -n keeps
# the time stamp out, so the bytes depend only on the text.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(gridpuck_compressed)
function(gridpuck_compress source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(gridpuck_compressed ${gridpuck_compressed} ${output} PARENT_SCOPE)
endfunction()
# The manual pages' header and footer name GRIDPUCK and its version. The pages in man/ leave
# .Os empty, as mandoc's lint wants of them, but then the footer would name the system that
# formats them ("BSD"), so the installed copies get the name and version filled in here.
function(gridpuck_man_page name)
  set(source ${CMAKE_SOURCE_DIR}/man/${name})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "\n.Os\n" "\n.Os GRIDPUCK ${PROJECT_VERSION}\n" named "${text}")
  if(named STREQUAL text)
    message(FATAL_ERROR "man/${name} has no empty .Os line to fill in")
  endif()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/man/${name} CONTENT "${named}")
  gridpuck_compress(${CMAKE_BINARY_DIR}/man/${name} ${CMAKE_BINARY_DIR}/man/${name}.gz)
  set(gridpuck_compressed ${gridpuck_compressed} PARENT_SCOPE)
endfunction()
gridpuck_man_page(gridpuck.6)
gridpuck_man_page(gridpuck-analyse.1)
gridpuck_compress(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian
                  ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
gridpuck_compress(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/packaging)
add_custom_target(gridpuck_compressed_docs ALL DEPENDS ${gridpuck_compressed})

install(FILES ${CMAKE_BINARY_DIR}/man/gridpuck.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/man/gridpuck-analyse.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT upstream_docs)

# The Debian package carries the documents under Debian's names instead: the licence as the
# machine-readable copyright file, the changelog compressed as changelog.gz, and the Debian
# changelog.
install(FILES ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
              ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gridpuck)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The GRIDPUCK developers")
set(CPACK_PACKAGE_CONTACT "The GRIDPUCK developers <gridpuck@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hockey and soccer with queen-moving pieces, for the terminal")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries (ncursesw, PortAudio, the C++ library) found by dpkg-shlibdeps from
# what the programs really link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
