# Installation layout, the Debian package and its self-check.
#
#   cmake --install <build> [--prefix P]     (default prefix /usr/local)
#   cd <build> && cpack -G DEB               (installs under /usr)
#
# The desktop entry, the AppStream metadata and the theme icon share one
# reverse-DNS id, which is what software centres and the shell match on.

include(GNUInstallDirs)

set(LUMETRA_APP_ID org.tarnwick.LumetraCalculator)
set(LUMETRA_PACKAGE_NAME lumetracalculator)
set(LUMETRA_LINUX_DIR ${PROJECT_SOURCE_DIR}/resources/linux)
set(LUMETRA_ICON_DIR ${PROJECT_SOURCE_DIR}/resources/icons)
set(LUMETRA_ICON_SIZES 16 24 32 48 64 128 256)
set(LUMETRA_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${LUMETRA_PACKAGE_NAME})

install(TARGETS LumetraCalculator
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${LUMETRA_LINUX_DIR}/${LUMETRA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${LUMETRA_LINUX_DIR}/${LUMETRA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

foreach(size IN LISTS LUMETRA_ICON_SIZES)
    install(FILES ${LUMETRA_ICON_DIR}/hicolor/${size}x${size}/lumetracalculator.png
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${LUMETRA_APP_ID}.png)
endforeach()
install(FILES ${LUMETRA_ICON_DIR}/src/logo.svg
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
    RENAME ${LUMETRA_APP_ID}.svg)

include(${CMAKE_CURRENT_LIST_DIR}/ProjectMime.cmake)

# The Roboto fonts are compiled in, so their Apache-2.0 notice travels along.
install(FILES ${LUMETRA_LINUX_DIR}/copyright ${PROJECT_SOURCE_DIR}/resources/Roboto-LICENSE.txt
    DESTINATION ${LUMETRA_PACKAGE_DOCDIR})

# The references the manual page points to, and the example projects they
# describe; both are public contracts, so they travel with the program. Left
# uncompressed, so that the program opens an example where it lies.
# In the source tree the documents link to "../examples/"; installed, the
# examples sit in a folder beside them, so the copies link to "examples/".
set(LUMETRA_INSTALLED_DOCS_DIR ${PROJECT_BINARY_DIR}/installed-docs)
set(LUMETRA_INSTALLED_DOCS)
foreach(document command-line.md project-file-format.md signal-list-import.md project.schema.json)
    set(source ${PROJECT_SOURCE_DIR}/docs/${document})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REPLACE "](../examples/" "](examples/" text "${text}")
    file(WRITE ${LUMETRA_INSTALLED_DOCS_DIR}/${document} "${text}")
    list(APPEND LUMETRA_INSTALLED_DOCS ${LUMETRA_INSTALLED_DOCS_DIR}/${document})
endforeach()
install(FILES ${LUMETRA_INSTALLED_DOCS} DESTINATION ${LUMETRA_PACKAGE_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
    DESTINATION ${LUMETRA_PACKAGE_DOCDIR}/examples
    FILES_MATCHING PATTERN "*.lumetra" PATTERN "*.csv" PATTERN "*.xlsx")

# The changelog and the manual page go in compressed with gzip -9n (no name,
# no time stamp), as Debian's policy wants, so that every build is the same.
find_program(LUMETRA_GZIP gzip)
if(NOT LUMETRA_GZIP)
    message(FATAL_ERROR "gzip not found; it compresses the changelog and the manual page")
endif()
set(LUMETRA_COMPRESSED_DIR ${PROJECT_BINARY_DIR}/compressed)
set(LUMETRA_COMPRESSED_FILES)
foreach(file changelog ${PROJECT_NAME}.1)
    add_custom_command(OUTPUT ${LUMETRA_COMPRESSED_DIR}/${file}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMETRA_COMPRESSED_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy ${LUMETRA_LINUX_DIR}/${file} ${LUMETRA_COMPRESSED_DIR}/${file}
        COMMAND ${LUMETRA_GZIP} -9nf ${LUMETRA_COMPRESSED_DIR}/${file}
        DEPENDS ${LUMETRA_LINUX_DIR}/${file}
        VERBATIM)
    list(APPEND LUMETRA_COMPRESSED_FILES ${LUMETRA_COMPRESSED_DIR}/${file}.gz)
endforeach()
add_custom_target(lumetra_compressed_docs ALL DEPENDS ${LUMETRA_COMPRESSED_FILES})
install(FILES ${LUMETRA_COMPRESSED_DIR}/changelog.gz DESTINATION ${LUMETRA_PACKAGE_DOCDIR})
install(FILES ${LUMETRA_COMPRESSED_DIR}/${PROJECT_NAME}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# --- Debian package ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LUMETRA_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarnwick <packages@tarnwick.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "disk space and RAM calculator for the Lumetra archive database")
set(CPACK_PACKAGE_DESCRIPTION
    "LumetraCalculator estimates how much disk space and RAM the Lumetra\n\
time-series archive database will need, in its 4X and 3X storage formats.\n\
It is meant for engineers who design process-control installations: it\n\
takes up to 40 data sources per format, shows every calculation step with\n\
its formula and writes a detailed PDF report. The interface is Russian,\n\
with a built-in English translation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Files 0644 and folders 0755 whatever the umask, as lintian expects.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The help site and the reports folder are opened through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
# Qt's own Russian texts (standard buttons, file dialogs) are no library:
# shlibdeps cannot find them.
set(LUMETRA_DEBIAN_DATA_DEPENDS "qttranslations5-l10n")
find_program(LUMETRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LUMETRA_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${LUMETRA_DEBIAN_DATA_DEPENDS}")
else()
    # Without dpkg-dev, name the Qt runtime by hand; libqt5gui5 brings the
    # xcb platform plugin, libzip4 reads XLSX signal lists, libqpdf29 adds
    # the report's outline and links.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt5core5a (>= 5.15), libqt5gui5 (>= 5.15), libqt5widgets5 (>= 5.15), libqt5svg5 (>= 5.15), libzip4 (>= 1.7), libqpdf29 (>= 11.3), libc6, libstdc++6, libgcc-s1, ${LUMETRA_DEBIAN_DATA_DEPENDS}")
endif()

# A source package (make package_source) must not sweep up build trees.
# Brackets, not backslashes: CPack reads these back from a generated file,
# where a backslash would have to be doubled once more.
set(CPACK_SOURCE_IGNORE_FILES "/[.]git(/|$)" "/build[^/]*/" "/out/" "[.]user$")

include(CPack)

# --- Self-check: install, validate, package ---
if(LUMETRA_BUILD_TESTS)
    find_program(LUMETRA_DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(LUMETRA_APPSTREAMCLI appstreamcli)
    find_program(LUMETRA_BASH bash)
    if(LUMETRA_DESKTOP_FILE_VALIDATE AND LUMETRA_APPSTREAMCLI AND LUMETRA_BASH)
        add_test(NAME install_package
            COMMAND ${LUMETRA_BASH} ${PROJECT_SOURCE_DIR}/tests/install_package_test.sh
                    ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
        set_tests_properties(install_package PROPERTIES
            ENVIRONMENT "CMAKE=${CMAKE_COMMAND};CPACK=${CMAKE_CPACK_COMMAND};DESKTOP_FILE_VALIDATE=${LUMETRA_DESKTOP_FILE_VALIDATE};APPSTREAMCLI=${LUMETRA_APPSTREAMCLI};LUMETRA_VERSION=${PROJECT_VERSION}"
            TIMEOUT 120)
    else()
        message(STATUS "install_package test disabled: desktop-file-validate or appstreamcli not found")
    endif()
endif()
