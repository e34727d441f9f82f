# Writing a large image in each file format: time, size, peak memory.
add_executable(frangeur-bench-image-files ${CMAKE_CURRENT_LIST_DIR}/bench_image_files.cpp)
target_link_libraries(frangeur-bench-image-files PRIVATE frangeur_files)
