# Timings of the reconstruction preview: set-up and one update per depth.
add_executable(frangeur-bench-reconstruction ${CMAKE_CURRENT_LIST_DIR}/bench_reconstruction.cpp)
target_link_libraries(frangeur-bench-reconstruction PRIVATE frangeur_synthesis benchmark::benchmark)
