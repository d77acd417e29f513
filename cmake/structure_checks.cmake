# Structure checks run by ctest: the include layers of src/ and its weak definitions
# (tools/check_layers.py). The check is also run on small fixtures it must reject, and must name what
# it rejects.

if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DKVL_EXPECTED_STATUS=N -P structure_checks.cmake -- COMMAND...
  # A pass regex makes ctest ignore the exit status, so the command's output is shown only when
  # it exits with the expected status: output that matches can then not come from the wrong exit.
  set(command "")
  set(after_dashes FALSE)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(i RANGE ${last})
    if(after_dashes)
      list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
      set(after_dashes TRUE)
    endif()
  endforeach()
  execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status STREQUAL KVL_EXPECTED_STATUS)
    message(FATAL_ERROR "expected exit status ${KVL_EXPECTED_STATUS}, got ${status}")
  endif()
  message("${output}")
  return()
endif()

# A structure test that must exit with `status` and print output matching `pass_regex` and not
# `fail_regex`.
function(kvl_structure_expect name status pass_regex fail_regex)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DKVL_EXPECTED_STATUS=${status} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE} -- ${ARGN}
    COMMAND_EXPAND_LISTS)
  set_tests_properties(${name} PROPERTIES LABELS "unit;structure"
    PASS_REGULAR_EXPRESSION "${pass_regex}" FAIL_REGULAR_EXPRESSION "${fail_regex}")
endfunction()

# kvl_structure_checks(): the checks of src/.
function(kvl_structure_checks)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(layers ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py)
  set(fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures/structure)

  add_test(NAME structure.layers COMMAND ${layers} ${CMAKE_SOURCE_DIR}/src)
  set_tests_properties(structure.layers PROPERTIES LABELS "unit;structure")

  # Legitimate includes (main.cpp of app, app of the middle, same-folder and ../ paths, gfx of
  # core) sit in the fixture beside the wrong ones and must not be reported; a weak definition must.
  kvl_structure_expect(structure.layers_catch_upward_include 1
    "src/core/angles.h:3: \"gfx/canvas.h\" \\(core may include only core\\).*src/scene/sky.cpp:2: \"app/shell.h\".*src/scene/sky.cpp:3: \"widgets/knob.h\" \\(unknown folder widgets\\).*src/scene/weak_definition.cpp:2: \\(weak definition\\)"
    "src/(main.cpp|app|gfx|core/units.h)"
    ${layers} ${fixtures}/upward/src)

  # The middle folders in their order: an include of a folder above is named, one of a folder below
  # (deepsky of scene, solar of deepsky, ui of display, guides of scene and solar) is not.
  kvl_structure_expect(structure.layers_catch_middle_order 1
    "src/display/dome.h:2: \"ui/menu.h\" \\(display may include of the middle folders only script, scene, deepsky, solar, surface, guides, bodies\\).*src/scene/sky.h:2: \"solar/planets.h\" \\(scene may include of the middle folders only script\\).*src/solar/planets.h:2: \"surface/terrain.h\""
    "src/(deepsky/galaxies|guides/grid|ui/menu|solar/planets.cpp)"
    ${layers} ${fixtures}/middle_order/src)
endfunction()
