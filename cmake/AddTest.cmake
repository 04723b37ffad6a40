include(GoogleTest)

# vantrel_add_test(NAME SOURCES... LIBS lib...): one test executable, its cases
# registered with CTest one by one, and the program listed in the build's
# test-programs.txt.
function(vantrel_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  vantrel_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY VANTREL_TEST_PROGRAMS "$<TARGET_FILE:${name}>")
  if(CMAKE_CROSSCOMPILING)
    # Listing the cases would start the emulator at build time: one test a program.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
endfunction()
