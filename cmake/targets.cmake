# The kinds of target in this project. Each takes its sources from a folder, so a new file needs no edit here.

# keln_find_sources(<variable> <pattern> [<folder to leave out>...]), all relative to the current folder.
function(keln_find_sources variable pattern)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${pattern}")
  foreach(folder IN LISTS ARGN)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# keln_add_layer(<target> [OBJECTS] [EXCEPT <folder>...]): every source below the current folder, as one shared library.
# With OBJECTS the code is also offered as <target>_objects, for tests of what the library does not export.
function(keln_add_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "OBJECTS" "" "EXCEPT")
  keln_find_sources(sources "*.cpp" ${layer_EXCEPT})
  if(layer_OBJECTS)
    add_library(${target}_objects OBJECT ${sources})
    add_library(${target} SHARED)
    target_link_libraries(${target} PRIVATE ${target}_objects)
  else()
    add_library(${target} SHARED ${sources})
  endif()
  # This is what turns a call into a higher layer into a link error. Clang's sanitizers leave their runtime to the
  # program, so the fuzz build cannot check it.
  if(NOT KELN_FUZZERS)
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()

set(KELN_MODULE_FOLDER "${PROJECT_BINARY_DIR}/modules")

# keln_add_module(<target> NAME <name> SOURCES <file>... LIBRARIES <layer>...): a code module, built as
# <name>.bytes in KELN_MODULE_FOLDER. One of its sources holds KELN_MODULE (platform/modules/module_entry.h).
function(keln_add_module target)
  cmake_parse_arguments(PARSE_ARGV 1 module "" "NAME" "SOURCES;LIBRARIES")
  set(exports "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/module_exports.map")
  add_library(${target} MODULE ${module_SOURCES})
  target_link_libraries(${target} PRIVATE ${module_LIBRARIES})
  target_compile_definitions(${target} PRIVATE KELN_MODULE_NAME="${module_NAME}")
  target_link_options(${target} PRIVATE LINKER:--no-undefined "LINKER:--version-script=${exports}")
  # No search path: a module uses the layers that the client has already loaded.
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON LINK_DEPENDS "${exports}" SKIP_BUILD_RPATH ON
    PREFIX "" OUTPUT_NAME "${module_NAME}" SUFFIX ".bytes" LIBRARY_OUTPUT_DIRECTORY "${KELN_MODULE_FOLDER}")
endfunction()

# keln_add_tests(<name> <folder> <library>... [NO_PLATFORM] [LABEL <label>] [EXCEPT <folder>...]): the tests below
# <folder> as the program <name>_tests. CTest runs every test in a process of its own, under <label>, or else under
# <name>; the program passes run whole as well. NO_PLATFORM for tests that stand below the platform.
function(keln_add_tests name folder)
  cmake_parse_arguments(PARSE_ARGV 2 tests "NO_PLATFORM" "LABEL" "EXCEPT")
  if(NOT tests_LABEL)
    set(tests_LABEL ${name})
  endif()
  keln_find_sources(sources "${folder}/${KELN_TEST_FILES}" ${tests_EXCEPT})
  if(NOT sources)
    add_custom_target(${name}_tests)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  # Every program but the native library's starts the platform once for all its tests (tests/support/test_process.h);
  # one that stands on the framework also has the framework's log queue emptied before each test.
  set(main keln_test_main)
  set(framework keln_foundation keln_runtime keln_assets keln_ui keln_entity keln_shell keln_pack_objects)
  if(tests_NO_PLATFORM)
    set(main GTest::gmock_main)
  else()
    foreach(library IN LISTS tests_UNPARSED_ARGUMENTS)
      if(library IN_LIST framework)
        list(APPEND main keln_framework_test_main)
        break()
      endif()
    endforeach()
  endif()
  target_link_libraries(${name}_tests PRIVATE ${tests_UNPARSED_ARGUMENTS} keln_test_support ${main})
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${tests_LABEL})
endfunction()

# keln_add_jni_tests(<name> <label> LIBRARIES <library>... JAVA <source>...): the tests of the current folder as the
# program <name>_tests, a test of <label>, in a process of its own so that no other test links a Java virtual machine.
# The Java sources become the host's jar, whose path the program gets as KELN_TEST_HOST_JAR.
function(keln_add_jni_tests name label)
  cmake_parse_arguments(PARSE_ARGV 2 jni "" "" "LIBRARIES;JAVA")
  keln_add_tests(${name} . ${jni_LIBRARIES} keln_jni JNI::JVM LABEL ${label})
  add_dependencies(${label}_tests ${name}_tests)
  get_target_property(kind ${name}_tests TYPE)
  if(kind STREQUAL "EXECUTABLE")
    include(UseJava)
    add_jar(${name}_test_host SOURCES ${jni_JAVA} "${PROJECT_SOURCE_DIR}/platform/android/jni/SceneMessages.java")
    get_target_property(jar ${name}_test_host JAR_FILE)
    add_dependencies(${name}_tests ${name}_test_host)
    target_compile_definitions(${name}_tests PRIVATE KELN_TEST_HOST_JAR="${jar}")
  endif()
endfunction()

# keln_add_benchmarks(<label> <folder> <library>... [EXCEPT <folder>...]): the sources below bench/<folder> as the
# program <label>_bench.
function(keln_add_benchmarks label folder)
  cmake_parse_arguments(PARSE_ARGV 2 bench "" "" "EXCEPT")
  keln_find_sources(sources "${folder}/*.cpp" ${bench_EXCEPT})
  add_executable(${label}_bench ${sources})
  target_link_libraries(${label}_bench PRIVATE ${bench_UNPARSED_ARGUMENTS} keln_test_support benchmark::benchmark_main)
  add_dependencies(benchmarks ${label}_bench)
endfunction()

# keln_add_fuzzer(<name> SOURCES <file>... LIBRARIES <library>...): the fuzz target <name>_fuzzer, whose sources hold
# LLVMFuzzerTestOneInput. Its kept inputs (seeds, and every input that once failed) are the files of the folder <name>
# beside its first source; CTest runs it over them once, as Fuzz.<name> under the label fuzz. scripts/fuzz.sh runs it
# for longer.
function(keln_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 fuzzer "" "" "SOURCES;LIBRARIES")
  list(GET fuzzer_SOURCES 0 first)
  cmake_path(ABSOLUTE_PATH first BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  cmake_path(GET first PARENT_PATH folder)
  set(inputs "${folder}/${name}")
  if(NOT IS_DIRECTORY "${inputs}")
    message(FATAL_ERROR "The fuzz target ${name} keeps no inputs: ${inputs} is missing")
  endif()
  add_executable(${name}_fuzzer ${fuzzer_SOURCES})
  target_link_libraries(${name}_fuzzer PRIVATE ${fuzzer_LIBRARIES})
  target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name}_fuzzer)
  add_test(NAME Fuzz.${name} COMMAND ${name}_fuzzer -runs=0 -rss_limit_mb=256 -timeout=10 "${inputs}")
  set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz)
  set_property(GLOBAL APPEND PROPERTY KELN_FUZZERS "${name} $<TARGET_FILE:${name}_fuzzer> ${inputs}")
endfunction()
