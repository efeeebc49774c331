# Shared target helpers: warnings, precompiled headers and test executables.

set(KELVRA_PCH_CORE
  <QtCore/QtCore>
  <nlohmann/json.hpp>
  <QCoroTask>
  <vector>
  <string>
  <optional>
  <memory>
  <functional>)
set(KELVRA_PCH_GUI ${KELVRA_PCH_CORE} <QtGui/QtGui> <QtWidgets/QtWidgets>)

# Warnings and the precompiled header every target of ours uses; GUI targets get the
# widget headers precompiled too.
function(kelvra_target_defaults target)
  cmake_parse_arguments(ARG "GUI" "" "" ${ARGN})
  target_link_libraries(${target} PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
    target_precompile_headers(${target} PRIVATE ${KELVRA_PCH_GUI})
  else()
    target_precompile_headers(${target} PRIVATE ${KELVRA_PCH_CORE})
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KELVRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
endfunction()

# A platform layer: a static library under platform/<name>, target kelvra_<name>.
function(kelvra_platform_library name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_library(kelvra_${name} STATIC ${ARG_SOURCES})
  add_library(kelvra::${name} ALIAS kelvra_${name})
  target_include_directories(kelvra_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kelvra_${name} PUBLIC ${ARG_LIBS})
  if(ARG_GUI)
    kelvra_target_defaults(kelvra_${name} GUI)
  else()
    kelvra_target_defaults(kelvra_${name})
  endif()
endfunction()

# One QtTest executable per test folder, run by CTest under the offscreen platform.
function(kelvra_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(tst_${name} ${ARG_SOURCES})
  set_target_properties(tst_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(tst_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(tst_${name} PRIVATE Qt6::Test ${ARG_LIBS})
  kelvra_target_defaults(tst_${name} GUI)
  target_compile_definitions(tst_${name} PRIVATE
    KELVRA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    KELVRA_BUILD_DATA_DIR="${KELVRA_DATA_DIR}")
  add_test(NAME ${name} COMMAND tst_${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FORCE_STDERR_LOGGING=1")
endfunction()
