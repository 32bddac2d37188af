# From process start to page 1 painted; bench/ui/startup.sh runs it beside
# --dump-pages on the same data.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp ${CMAKE_SOURCE_DIR}/app/window_mode.cpp)
target_link_libraries(startup_bench PRIVATE tabulon_app tabulon_ui tabulon_platform_qt Qt6::Widgets)
tabulon_warnings(startup_bench)
set_target_properties(startup_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
