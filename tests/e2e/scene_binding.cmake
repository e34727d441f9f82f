# A real right-click and drag in the program's front view under Xvfb.
if(TARGET frangeur)
    add_test(NAME e2e_scene_binding
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/scene_binding.sh $<TARGET_FILE:frangeur>
                     ${CMAKE_CURRENT_BINARY_DIR}/scene_binding)
    # Alone on the machine: the real pointer events must not wait behind other tests.
    set_tests_properties(e2e_scene_binding PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
endif()
