# The converter of the default data set (tools/make_default_data.py) on the small sources of
# tests/fixtures/tools; nothing is downloaded.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME tools.default_data
  COMMAND ${Python3_EXECUTABLE} -B -m unittest discover -s ${CMAKE_SOURCE_DIR}/tests/tools -p "test_*.py")
set_tests_properties(tools.default_data PROPERTIES LABELS "unit;tools" SKIP_REGULAR_EXPRESSION "OK [(]skipped=")
