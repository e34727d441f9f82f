# frangeur, the windowed program. The help file goes beside it: the program
# opens "Aide.txt" from the current directory, and `make run` starts it from here.
add_executable(frangeur ${CMAKE_CURRENT_SOURCE_DIR}/main_gui.cpp)
target_link_libraries(frangeur PRIVATE frangeur_ui)
configure_file(${PROJECT_SOURCE_DIR}/doc/Aide.txt ${CMAKE_CURRENT_BINARY_DIR}/Aide.txt COPYONLY)
