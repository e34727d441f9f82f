# The reconstruction window of the real program under Xvfb, on the ideal
# image and on the printed sheet, with a screenshot of both. Skipped (77)
# where Xvfb, xdotool or ImageMagick are missing.
if(TARGET frangeur)
    add_test(NAME e2e_printed_sheet
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/printed_sheet.sh $<TARGET_FILE:frangeur>
                     ${CMAKE_CURRENT_BINARY_DIR}/printed_sheet)
    set_tests_properties(e2e_printed_sheet PROPERTIES
                         SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
endif()
