# Everything the program shows that is not built in code lives under
# ":/resources/". The objects are linked whole into the program and every
# test, so the resources register themselves before main() runs.

set(LUMETRA_TS_FILE ${CMAKE_CURRENT_SOURCE_DIR}/resources/translations/memory_calculator_en.ts)

# lrelease runs during the build; the compiled catalogue is compiled in.
set_source_files_properties(${LUMETRA_TS_FILE} PROPERTIES
    OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/translations)
qt5_add_translation(LUMETRA_QM_FILES ${LUMETRA_TS_FILE})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/resources/translations.qrc.in
    ${CMAKE_CURRENT_BINARY_DIR}/translations.qrc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/translations.qrc PROPERTIES SKIP_AUTORCC ON)
qt5_add_resources(LUMETRA_TRANSLATION_RCC ${CMAKE_CURRENT_BINARY_DIR}/translations.qrc)

add_library(lumetra_resources OBJECT
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/resources.qrc
    ${LUMETRA_TRANSLATION_RCC}
    ${LUMETRA_QM_FILES}
)
target_link_libraries(lumetra_resources PUBLIC Qt5::Core)

# Refreshes the catalogue from the sources: cmake --build <dir> --target update_translations
add_custom_target(update_translations
    COMMAND Qt5::lupdate -no-obsolete -locations none
            ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/include
            -ts ${LUMETRA_TS_FILE}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Updating the English translation catalogue"
    VERBATIM)

# The help site is compiled in under ":/resources/docs"; its file list is
# generated from the folder so new pages need no bookkeeping.
file(GLOB_RECURSE LUMETRA_DOC_FILES CONFIGURE_DEPENDS
    LIST_DIRECTORIES false RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/resources/docs
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/docs/*)
if(LUMETRA_DOC_FILES)
set(LUMETRA_DOCS_QRC_CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/resources/docs\">\n")
foreach(doc IN LISTS LUMETRA_DOC_FILES)
    string(APPEND LUMETRA_DOCS_QRC_CONTENT
        "        <file alias=\"${doc}\">${CMAKE_CURRENT_SOURCE_DIR}/resources/docs/${doc}</file>\n")
endforeach()
string(APPEND LUMETRA_DOCS_QRC_CONTENT "    </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/docs.qrc CONTENT "${LUMETRA_DOCS_QRC_CONTENT}")
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/docs.qrc PROPERTIES SKIP_AUTORCC ON)
qt5_add_resources(LUMETRA_DOCS_RCC ${CMAKE_CURRENT_BINARY_DIR}/docs.qrc)
target_sources(lumetra_resources PRIVATE ${LUMETRA_DOCS_RCC})
endif()
