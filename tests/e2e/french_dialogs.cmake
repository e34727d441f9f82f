# Qt's dialogs of the real program under Xvfb in French whatever the locale,
# with screenshots of "Ouvrir" and "Imprimer". Skipped (77) where Xvfb,
# xdotool or ImageMagick are missing.
if(TARGET frangeur)
    add_test(NAME e2e_french_dialogs
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/french_dialogs.sh $<TARGET_FILE:frangeur>
                     ${CMAKE_CURRENT_BINARY_DIR}/french_dialogs)
    set_tests_properties(e2e_french_dialogs PROPERTIES
                         SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
endif()
