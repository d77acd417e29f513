# fuzz/<name>.cpp -> fuzz_<name>, each with LLVMFuzzerTestOneInput; the helpers of fuzz/support are
# linked into every target (they need only the headers of src/ here).
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
file(GLOB fuzz_support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/support/*.cpp)
add_library(kvl_fuzz_support STATIC ${fuzz_support_sources})
target_include_directories(kvl_fuzz_support PUBLIC ${CMAKE_SOURCE_DIR}/fuzz/support)
target_include_directories(kvl_fuzz_support PRIVATE ${CMAKE_SOURCE_DIR}/src)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE kvl_fuzz_support kvl_system)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
