# A library of every .cpp in the given folders.
function(kvl_library name)
  set(sources "")
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# tests/<folder>/*.cpp    -> test_<folder>      label unit
# tests/<folder>/gl/*.cpp -> test_<folder>_gl   label gl  (needs a display; leak checks off for Mesa)
# tests/<folder>/net/*.cpp-> test_<folder>_net  label net (loopback sockets)
# Every test also carries its folder's name as a label (ctest -L platform).
function(kvl_test_folder folder)
  foreach(kind unit gl net)
    if(kind STREQUAL "unit")
      set(glob_dir ${CMAKE_SOURCE_DIR}/tests/${folder})
      set(target test_${folder})
    else()
      set(glob_dir ${CMAKE_SOURCE_DIR}/tests/${folder}/${kind})
      set(target test_${folder}_${kind})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${glob_dir}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE kvl_system kvl_test_support GTest::gtest_main GTest::gmock)
    # Helpers shared by the test folders (the GL test context, say) are included as "support/...".
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE
      KVL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
      KVL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set(environment "")
    if(kind STREQUAL "gl")
      set(environment "ASAN_OPTIONS=detect_leaks=0")
    endif()
    if(KVL_TSAN)
      # Inherited by the program processes that the net tests start, so they run under the same rules.
      set(environment "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/tsan_suppressions.txt:second_deadlock_stack=1")
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      # Listing the tests of a sanitised binary can take far longer than the default five seconds on
      # a busy machine, and a discovery that times out fails the whole ctest run.
      DISCOVERY_TIMEOUT 300
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS ${kind} ENVIRONMENT "${environment}")
    # gtest_discover_tests flattens a list of labels, so both are set once the tests are known. A test
    # that skips is reported as skipped, and ctest lists it at the end of the run.
    # The X server has one CLIPBOARD: tests that own or read it take turns. Whole runs of the program
    # (fixtures named "...Run") each open a window that can take the X focus from another run's, so
    # they never run side by side either.
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${labels_file}
      "if(${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${kind};${folder}\"\n"
      "    SKIP_REGULAR_EXPRESSION \"[[]  SKIPPED []]\")\n"
      "  foreach(test \${${target}_TESTS})\n"
      "    if(test MATCHES \"Clipboard\")\n"
      "      set_tests_properties(\${test} PROPERTIES RESOURCE_LOCK x_clipboard)\n"
      "    endif()\n"
      "    if(test MATCHES \"Run[.]\")\n"
      "      set_tests_properties(\${test} PROPERTIES RESOURCE_LOCK window_focus)\n"
      "    endif()\n"
      "  endforeach()\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endforeach()
endfunction()
