# Printing through a real CUPS queue: cups_print.sh starts a private cupsd
# with a cups-pdf printer, has frangeur_cups_print print the known hologram
# and the test sheet on it and compares the PDF that the queue makes with the
# image, pixel for pixel. Skipped (77) where cupsd or cups-pdf is missing, or not as root.
add_executable(frangeur_cups_print
    ${CMAKE_CURRENT_LIST_DIR}/cups_print_job.cpp
    ${PROJECT_SOURCE_DIR}/tests/gui/PdfRaster.cpp)
target_link_libraries(frangeur_cups_print PRIVATE frangeur_ui frangeur_calibration)

add_test(NAME cups_print
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cups_print.sh $<TARGET_FILE:frangeur_cups_print>)
set_tests_properties(cups_print PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
