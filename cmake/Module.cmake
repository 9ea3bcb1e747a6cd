# One static library per layout folder, its tests beside it.
#
#   client_module(<target> [DEPS <targets...>] [TEST_DEPS <targets...>])
#
# Sources are the folder's *.cpp files; *_test.cpp files form the folder's
# test executable <target>_tests, discovered by CTest. Tests find their
# fixtures through the TESTDATA_DIR definition (the folder's testdata/).

set(CLIENT_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)

# CI builds make every warning of the project's own code an error
# (scripts/test turns it on; a plain configure leaves it off).
option(WARNINGS_AS_ERRORS "Make compiler warnings errors" OFF)
if(WARNINGS_AS_ERRORS)
  list(APPEND CLIENT_WARNINGS -Werror)
endif()

if(SANITIZE)
  string(REPLACE "," ";" _san_list "${SANITIZE}")
  set(CLIENT_SAN_FLAGS -fsanitize=${SANITIZE} -fno-omit-frame-pointer)
  if("undefined" IN_LIST _san_list)
    list(APPEND CLIENT_SAN_FLAGS -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${CLIENT_SAN_FLAGS})
  add_link_options(${CLIENT_SAN_FLAGS})
endif()

function(client_module target)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(FILTER _srcs EXCLUDE REGEX "_test\\.cpp$")

  add_library(${target} STATIC ${_srcs})
  target_compile_options(${target} PRIVATE ${CLIENT_WARNINGS})
  # platform/ code sees only the project root; src/ code also sees src/,
  # so a platform file cannot include system code by accident.
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(_rel MATCHES "^src/")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  endif()
  target_link_libraries(${target} PUBLIC ${M_DEPS})

  if(CLIENT_BUILD_TESTS AND _tests)
    add_executable(${target}_tests ${_tests})
    # gtest's parameterised-name macros shadow their own parameter, and
    # <regex> trips GCC's maybe-uninitialized check under the sanitizers.
    target_compile_options(${target}_tests PRIVATE ${CLIENT_WARNINGS} -Wno-shadow
      $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    target_compile_definitions(${target}_tests PRIVATE
      TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
    target_link_libraries(${target}_tests PRIVATE ${target} ${M_TEST_DEPS}
      GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES TIMEOUT 120)
  endif()
endfunction()
