# Every library is built with coverage for libFuzzer and with ASan and UBSan, so that a finding
# deep inside a reader stops the run; the fuzzer's own main is linked into the targets only.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KVL_FUZZ needs clang (scripts/fuzz uses clang-14)")
endif()
if(KVL_SANITIZE OR KVL_TSAN)
  message(FATAL_ERROR "KVL_FUZZ brings its own sanitizers: build it in a tree of its own")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -O1 -g)
add_link_options(-fsanitize=address,undefined)
