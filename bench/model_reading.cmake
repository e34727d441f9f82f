# Reading model files of 10, 40 and 160 MB: time, peak memory, stop latency.
add_executable(frangeur-bench-model-reading ${CMAKE_CURRENT_LIST_DIR}/bench_model_reading.cpp)
target_link_libraries(frangeur-bench-model-reading PRIVATE frangeur_models)
