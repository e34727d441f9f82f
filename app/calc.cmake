# frangeur-calc: links the core libraries only, no Qt.
add_library(frangeur_calc_lib STATIC
    ${CMAKE_CURRENT_LIST_DIR}/calc/CalcImport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calc/CalcOptionTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calc/CalcOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calc/CalcRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calc/CalcSheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calc/StopSignals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calc/TerminalProgress.cpp
)
frangeur_include_view(frangeur_calc_lib app/calc)
target_link_libraries(frangeur_calc_lib PUBLIC frangeur_synthesis frangeur_files frangeur_models
    frangeur_calibration)

add_executable(frangeur-calc ${CMAKE_CURRENT_LIST_DIR}/calc/main_calc.cpp)
target_link_libraries(frangeur-calc PRIVATE frangeur_calc_lib)
