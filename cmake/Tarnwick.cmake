# Helpers shared by every folder's CMakeLists.txt.

# Adds every folder below the given roots that holds a CMakeLists.txt, parents first.
function(tw_add_source_folders)
  foreach(root IN LISTS ARGN)
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${root}")
      continue()
    endif()
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt")
    list(SORT lists)
    foreach(l IN LISTS lists)
      get_filename_component(dir "${l}" DIRECTORY)
      file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
      add_subdirectory("${dir}" "${PROJECT_BINARY_DIR}/${rel}")
    endforeach()
  endforeach()
endfunction()

set(TW_PCH_HEADERS
  <algorithm> <atomic> <cstdint> <cstring> <functional> <map> <memory> <mutex>
  <string> <string_view> <unordered_map> <utility> <vector>)

# One precompiled header for every library and one for every test program,
# built once and reused: a header per target cost about 90 MB of disk each.
# Every target compiles with the same flags (CMakeLists.txt), so the shared
# header stays valid everywhere (-Winvalid-pch would say otherwise).
function(tw_pch_holder name)
  set(stub "${PROJECT_BINARY_DIR}/${name}.cpp")
  if(NOT EXISTS "${stub}")
    file(WRITE "${stub}" "// Holds the shared precompiled header.\n")
  endif()
  add_library(${name} STATIC "${stub}")
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

function(tw_use_pch target holder)
  if(TARNWICK_PCH)
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endif()
endfunction()

if(TARNWICK_PCH)
  tw_pch_holder(tw_pch_lib ${TW_PCH_HEADERS})
endif()

# tw_library(NAME [DEPS public-deps...] [PRIVATE_DEPS deps...])
# A static library of the .cpp files in the calling folder (not its subfolders);
# an interface library when the folder holds headers only. Includes are rooted
# at the repository, so code writes #include "platform/mfc/CString.h".
function(tw_library name)
  cmake_parse_arguments(TW "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${TW_DEPS} PRIVATE ${TW_PRIVATE_DEPS})
    tw_use_pch(${name} tw_pch_lib)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${TW_DEPS})
  endif()
endfunction()

# tw_test(NAME [TIMEOUT seconds] [COST weight] LIBS libs...)
# A GoogleTest executable of the .cpp files in the calling folder, with the
# shared test main (each test process in its own temporary working directory,
# registry file and headless display), discovered by CTest when the tests run.
# TIMEOUT gives each test longer than the usual 120 s. COST makes CTest start
# the folder's tests before cheaper ones when it has no timings of its own
# yet (a clean clone): the long ones then do not finish last, alone.
function(tw_test name)
  cmake_parse_arguments(TW "" "TIMEOUT;COST" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()  # a folder whose first test is still being written
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${TW_LIBS} tw_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE TW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${TW_TEST_COMPILE_OPTIONS})
  tw_use_pch(${name} tw_pch_test)
  # Under the thread checker every test runs several times slower; under the
  # address checker the desktop journeys, which run the checked program on a
  # display, take a few times longer than their usual minute. A journey bounds
  # itself (15 minutes in the checked build) and then says where it stopped:
  # the test's own limit lies beyond that.
  set(timeout 120)
  if(TARNWICK_TSAN OR TARNWICK_SANITIZE)
    set(timeout 1200)
  endif()
  if(TW_TIMEOUT AND timeout LESS TW_TIMEOUT)
    set(timeout ${TW_TIMEOUT})
  endif()
  set(cost 0)
  if(TW_COST)
    set(cost ${TW_COST})
  endif()
  # A parameterised test is registered under its own GoogleTest name (the
  # case's name from the suite's name generator, or its index), never under
  # the printed parameter: a structure without a printer prints its bytes,
  # addresses among them, and the name would change from run to run so that
  # neither `ctest -R <name>` nor `ctest --rerun-failed` found it again.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${timeout} LABELS ${name} COST ${cost})
endfunction()

# tw_bench(NAME LIBS libs...): a benchmark program, never run by CTest and
# built only with bench_all (`make bench`).
function(tw_bench name)
  cmake_parse_arguments(TW "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${sources})
  add_dependencies(bench_all ${name})
  target_link_libraries(${name} PRIVATE ${TW_LIBS})
endfunction()
