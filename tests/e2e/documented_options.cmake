# The options of --aide, of the manual pages and of the completion agree.
set(documented_programs $<TARGET_FILE:frangeur> $<TARGET_FILE:frangeur-calc>)
if(TARGET frangeur-calc-mpi)
    list(APPEND documented_programs $<TARGET_FILE:frangeur-calc-mpi>)
endif()
add_test(NAME e2e_documented_options
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/documented_options.py ${FRANGEUR_MAN_DIR}
                 ${PROJECT_SOURCE_DIR}/packaging/frangeur-calc.bash-completion
                 ${documented_programs})
