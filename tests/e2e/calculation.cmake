# The real program under Xvfb: add a point by mouse, "Calculer", and the
# hologram window's pixels against the renderer's bitmap. Skipped (77) where
# Xvfb or xdotool are missing.
if(TARGET frangeur AND TARGET frangeur-calc)
    add_test(NAME e2e_calculation_window_matches_renderer
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/calculation.sh $<TARGET_FILE:frangeur>
                     $<TARGET_FILE:frangeur-calc> ${CMAKE_CURRENT_BINARY_DIR}/calculation)
    set_tests_properties(e2e_calculation_window_matches_renderer PROPERTIES
                         SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
endif()
