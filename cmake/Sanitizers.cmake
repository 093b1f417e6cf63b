# Optional instrumented builds, each in a build folder of its own:
#
#   QIREL_SANITIZE=ON  AddressSanitizer and UndefinedBehaviorSanitizer (with the
#                      float checks) on every target; the first report ends the
#                      process, so any report fails the test that caused it.
#   QIREL_FUZZ=ON      the libFuzzer targets in fuzz/ (clang only); the logic
#                      libraries they test are built with coverage for the
#                      fuzzer (src/CMakeLists.txt).
option(QIREL_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QIREL_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)

if(QIREL_SANITIZE)
  set(QIREL_SANITIZER_FLAGS
    -fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${QIREL_SANITIZER_FLAGS})
  add_link_options(${QIREL_SANITIZER_FLAGS})
endif()

if(QIREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QIREL_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
endif()
