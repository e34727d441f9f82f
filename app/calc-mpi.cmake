# frangeur-calc-mpi: frangeur-calc's computation shared out over the ranks of
# an MPI job. Built where MPI is found; only this program links it.
# The C interface only: the C++ bindings are long deprecated.
set(MPI_CXX_SKIP_MPICXX ON)
find_package(MPI COMPONENTS CXX)
if(MPI_CXX_FOUND)
    add_executable(frangeur-calc-mpi
        ${CMAKE_CURRENT_LIST_DIR}/calc-mpi/BandQueue.cpp
        ${CMAKE_CURRENT_LIST_DIR}/calc-mpi/BandRouting.cpp
        ${CMAKE_CURRENT_LIST_DIR}/calc-mpi/CalcMpiRun.cpp
        ${CMAKE_CURRENT_LIST_DIR}/calc-mpi/ComputeThread.cpp
        ${CMAKE_CURRENT_LIST_DIR}/calc-mpi/DistributedPasses.cpp
        ${CMAKE_CURRENT_LIST_DIR}/calc-mpi/MpiJob.cpp
        ${CMAKE_CURRENT_LIST_DIR}/calc-mpi/PreparedAgreement.cpp
        ${CMAKE_CURRENT_LIST_DIR}/calc-mpi/main_calc_mpi.cpp
    )
    frangeur_make_view(frangeur-calc-mpi app/calc-mpi)
    target_include_directories(frangeur-calc-mpi PRIVATE ${frangeur-calc-mpi_VIEW})
    target_link_libraries(frangeur-calc-mpi PRIVATE frangeur_calc_lib MPI::MPI_CXX)
endif()
