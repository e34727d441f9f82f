# The real program under Xvfb started on a project, as a file manager starts
# it on a double-click. Skipped (77) where the X tools are missing.
if(TARGET frangeur AND TARGET frangeur-calc)
    add_test(NAME e2e_given_file
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/given_file.sh $<TARGET_FILE:frangeur>
                     $<TARGET_FILE:frangeur-calc> ${CMAKE_CURRENT_BINARY_DIR}/given_file)
    set_tests_properties(e2e_given_file PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
endif()
