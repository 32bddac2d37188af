# The page view's paint cost: one repaint of a full-HD view at 400 % with
# the grid in front, and the next page of a form full of ruled lines, text
# and a QR code. Run build/bench/view_bench by hand.
if(benchmark_FOUND)
  add_executable(view_bench ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp)
  target_link_libraries(view_bench PRIVATE tabulon_ui benchmark::benchmark)
  tabulon_warnings(view_bench)
  set_target_properties(view_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
