# The project file type on the desktop: a shared-mime-info package for
# *.lumetra and the file-type icon in the hicolor theme. The desktop entry
# names the type in MimeType=, so file managers open projects with the program.
#
# Included by cmake/Install.cmake, whose LUMETRA_APP_ID, LUMETRA_LINUX_DIR,
# LUMETRA_ICON_DIR and LUMETRA_ICON_SIZES it uses. On a Debian system the
# shared-mime-info and hicolor-icon-theme packages watch share/mime/packages
# and share/icons/hicolor through dpkg file triggers, so installing the .deb
# updates the MIME database and the icon cache without maintainer scripts.

set(LUMETRA_PROJECT_MIME_TYPE application/x-lumetra-calculator-project)
string(REPLACE "/" "-" LUMETRA_PROJECT_MIME_ICON ${LUMETRA_PROJECT_MIME_TYPE})

install(FILES ${LUMETRA_LINUX_DIR}/${LUMETRA_APP_ID}.mime.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages
    RENAME ${LUMETRA_APP_ID}.xml)

foreach(size IN LISTS LUMETRA_ICON_SIZES)
    install(FILES ${LUMETRA_ICON_DIR}/hicolor/${size}x${size}/mime_project.png
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/mimetypes
        RENAME ${LUMETRA_PROJECT_MIME_ICON}.png)
endforeach()
install(FILES ${LUMETRA_ICON_DIR}/src/mime_project.svg
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/mimetypes
    RENAME ${LUMETRA_PROJECT_MIME_ICON}.svg)

# Self-check: the installed MIME package builds a database and names the
# type; the desktop entry validates and opens the type.
if(LUMETRA_BUILD_TESTS)
    find_program(LUMETRA_UPDATE_MIME_DATABASE update-mime-database)
    find_program(LUMETRA_XMLLINT xmllint)
    find_program(LUMETRA_DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(LUMETRA_BASH bash)
    if(LUMETRA_UPDATE_MIME_DATABASE AND LUMETRA_XMLLINT AND LUMETRA_DESKTOP_FILE_VALIDATE AND LUMETRA_BASH)
        add_test(NAME project_mime
            COMMAND ${LUMETRA_BASH} ${PROJECT_SOURCE_DIR}/tests/project_mime_test.sh
                    ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
        set_tests_properties(project_mime PROPERTIES
            ENVIRONMENT "CMAKE=${CMAKE_COMMAND};UPDATE_MIME_DATABASE=${LUMETRA_UPDATE_MIME_DATABASE};XMLLINT=${LUMETRA_XMLLINT};DESKTOP_FILE_VALIDATE=${LUMETRA_DESKTOP_FILE_VALIDATE};MIME_TYPE=${LUMETRA_PROJECT_MIME_TYPE}"
            TIMEOUT 120)
    else()
        message(STATUS "project_mime test disabled: update-mime-database, xmllint or desktop-file-validate not found")
    endif()
endif()
