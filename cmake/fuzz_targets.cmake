# fuzz/<name>.cpp -> fuzz_<name>, each with LLVMFuzzerTestOneInput; the helpers of fuzz/support are
# linked into every target (they need only the headers of src/ here). With KVL_FUZZ the targets link
# libFuzzer; with KVL_FUZZ_CHECK they link the plain driver of fuzz/driver instead, build with any
# compiler and stay out of "all": the target fuzz_check builds them all (scripts/check-fuzz).
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
file(GLOB fuzz_support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/support/*.cpp)
if(KVL_FUZZ)
  add_library(kvl_fuzz_support STATIC ${fuzz_support_sources})
else()
  add_library(kvl_fuzz_support STATIC EXCLUDE_FROM_ALL ${fuzz_support_sources}
              ${CMAKE_SOURCE_DIR}/fuzz/driver/standalone_main.cpp)
  add_custom_target(fuzz_check)
endif()
# A target links only the objects its reader reaches: with every folder linked whole, the 62 targets
# of a sanitized Debug tree took 9 GB of disk.
string(REPLACE ";" "," fuzz_folder_list "${KVL_FOLDER_LIBRARIES}")
set(fuzz_folder_group "$<LINK_GROUP:RESCAN,${fuzz_folder_list}>")
target_include_directories(kvl_fuzz_support PUBLIC ${CMAKE_SOURCE_DIR}/fuzz/support)
target_include_directories(kvl_fuzz_support PRIVATE ${CMAKE_SOURCE_DIR}/src)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  if(KVL_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${name} EXCLUDE_FROM_ALL ${source})
    add_dependencies(fuzz_check fuzz_${name})
  endif()
  target_link_libraries(fuzz_${name} PRIVATE kvl_fuzz_support ${fuzz_folder_group})
endforeach()
