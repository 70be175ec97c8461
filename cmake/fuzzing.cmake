# The fuzz preset: clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer. Every
# library is built with coverage instrumentation, so the fuzzer sees the branches of the code it
# feeds; only the fuzz targets link libFuzzer's main (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VORLANDIX_FUZZ needs clang (the fuzz preset sets it)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
