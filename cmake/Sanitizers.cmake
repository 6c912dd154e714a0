option(KELVORANDER_TSAN "Build with ThreadSanitizer (the thread tests)" OFF)
if(KELVORANDER_SANITIZE AND KELVORANDER_TSAN)
  message(FATAL_ERROR "KELVORANDER_SANITIZE and KELVORANDER_TSAN exclude each other")
endif()
if(KELVORANDER_TSAN)
  set(KEL_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${KEL_TSAN_FLAGS})
  add_link_options(${KEL_TSAN_FLAGS})
endif()

if(KELVORANDER_SANITIZE)
  set(KEL_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${KEL_SAN_FLAGS})
  add_link_options(${KEL_SAN_FLAGS})
endif()

# kel_add_tests(<name> SOURCES ... LIBS ...): one GoogleTest program per folder.
function(kel_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main kel_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Fuzzing: coverage for libFuzzer and both sanitizers in all of our code; the fuzz targets link
# the fuzzer's main (fuzz/CMakeLists.txt).
if(KELVORANDER_FUZZ)
  set(KEL_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${KEL_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
