# frangeur-calc-mpi under mpirun on this machine: frangeur-calc's files for
# any rank count, a rank that fails, a stop.
if(TARGET frangeur-calc-mpi)
    foreach(mode identical failing-rank stop)
        add_test(NAME e2e_calc_mpi_${mode}
                 COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/calc_mpi.sh ${mode}
                         $<TARGET_FILE:frangeur-calc> $<TARGET_FILE:frangeur-calc-mpi>
                         ${CMAKE_CURRENT_BINARY_DIR}/calc_mpi_${mode})
        set_tests_properties(e2e_calc_mpi_${mode} PROPERTIES TIMEOUT 300)
    endforeach()
endif()
