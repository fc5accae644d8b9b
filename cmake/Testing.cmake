# What every test needs, and the one way a test is registered.
find_package(GTest REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)

# Fixtures live in tests/data; test programs find them through this path.
set(TW_TEST_DATA ${PROJECT_SOURCE_DIR}/tests/data)

# tw_add_test(<name> LABELS <label>...
#             {GTEST <file or folder>... | QTEST <file> | COMMAND <command>...}
#             [LINK <target>...] [ENVIRONMENT <var=value>...] [LOCK <resource>...] [SERIAL]
#             [TIMEOUT <seconds>])
#
# GTEST builds a GoogleTest program <name> from the files, a folder standing for its *_test.cpp;
# QTEST builds a Qt Test program <name>, run offscreen; COMMAND runs a command instead. LINK adds
# libraries to the program built. Tests that LOCK the same resource never run at the same time,
# but each may run beside any other test; a SERIAL test runs beside none.
#
# A GoogleTest program runs whole, as one test: one start-up of the sanitized program instead of
# one per case. --output-on-failure shows its own report, whose last lines name the failed cases;
# a crash or a timeout ends it after the [ RUN ] line of the case that was running.
function(tw_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SERIAL" "QTEST;TIMEOUT" "LABELS;GTEST;COMMAND;LINK;ENVIRONMENT;LOCK")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tw_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_LABELS)
    message(FATAL_ERROR "tw_add_test(${name}): every test needs a label")
  endif()

  set(environment ${arg_ENVIRONMENT})
  if(arg_GTEST)
    set(sources)
    foreach(item IN LISTS arg_GTEST)
      cmake_path(ABSOLUTE_PATH item BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      if(IS_DIRECTORY ${item})
        file(GLOB found CONFIGURE_DEPENDS ${item}/*_test.cpp)
        list(APPEND sources ${found})
      else()
        list(APPEND sources ${item})
      endif()
    endforeach()
    if(NOT sources)
      message(FATAL_ERROR "tw_add_test(${name}): no test sources in ${arg_GTEST}")
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  elseif(arg_QTEST)
    add_executable(${name} ${arg_QTEST})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${arg_LINK} Qt6::Test)
    # No display needed, and QWidget::grab() still gives real pixels.
    list(APPEND environment QT_QPA_PLATFORM=offscreen)
  elseif(NOT arg_COMMAND)
    message(FATAL_ERROR "tw_add_test(${name}): give GTEST, QTEST or COMMAND")
  endif()

  if(arg_GTEST OR arg_QTEST)
    target_compile_definitions(${name} PRIVATE TW_TEST_DATA="${TW_TEST_DATA}")
    add_test(NAME ${name} COMMAND ${name})
  else()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
  endif()

  set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  if(environment)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
  if(arg_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(arg_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${arg_LOCK}")
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
