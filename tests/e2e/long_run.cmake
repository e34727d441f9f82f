# The real program under Xvfb ends at once when told to during a long run.
if(TARGET frangeur)
    add_test(NAME e2e_long_run_ends_at_once
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/long_run.sh $<TARGET_FILE:frangeur>
                     ${CMAKE_CURRENT_BINARY_DIR}/long_run)
    set_tests_properties(e2e_long_run_ends_at_once PROPERTIES
                         SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)
endif()
