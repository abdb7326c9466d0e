# Helpers that keep every layer's CMakeLists.txt a few lines long: a layer is the
# .cpp files of its folder, built as one static library, plus the layers it uses.

set(QUARLO_WARNINGS -Wall -Wextra -Wpedantic)

# quarlo_add_layer(<name> DEPS <targets...>): library quarlo_<name> from src/<name>/*.cpp.
function(quarlo_add_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)  # a layer whose first files have not arrived yet
    add_library(quarlo_${name} INTERFACE)
    target_include_directories(quarlo_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(quarlo_${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(quarlo_${name} STATIC ${sources})
  target_include_directories(quarlo_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(quarlo_${name} PUBLIC ${L_DEPS})
  target_compile_options(quarlo_${name} PRIVATE ${QUARLO_WARNINGS})
endfunction()

# quarlo_add_tests(<name> DEPS <targets...>): one GoogleTest binary <name>_tests from
# tests/<name>/*.cpp, each test registered with CTest. Tests find their fixture files
# through QUARLO_FIXTURES and the outside test data through QUARLO_SHARED_TESTDATA.
function(quarlo_add_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${T_DEPS} quarlo_test_support GTest::gmock GTest::gtest_main)
  target_compile_options(${name}_tests PRIVATE ${QUARLO_WARNINGS})
  target_compile_definitions(${name}_tests PRIVATE
    QUARLO_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    QUARLO_SHARED_TESTDATA="${PROJECT_SOURCE_DIR}/../shared/testdata"
    QUARLO_BINARY_DIR="${PROJECT_BINARY_DIR}"
    QUARLO_TESTS_EMULATED=$<BOOL:${CMAKE_CROSSCOMPILING_EMULATOR}>)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=America/New_York;LC_ALL=en_US.UTF-8")
endfunction()
