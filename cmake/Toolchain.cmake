# Compiler launcher, warnings and sanitizers shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# A warning fails the build: the Makefile turns this on for the test build and `make test` (what
# CI runs), so that no new warning goes in; `make run` leaves it off, so that another compiler's
# warnings of its own never keep the game from building.
option(MW_WERROR "Treat compiler warnings as errors" OFF)
if(MW_WERROR)
  add_compile_options(-Werror)
endif()

# LLD links the many large programs of the test build (every test program holds the whole game)
# several times faster than the system's default linker. -DMW_LLD=OFF keeps the default one.
option(MW_LLD "Link with LLD where the compiler can use it" ON)
if(MW_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld MW_HAVE_LLD)
  if(MW_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(MW_FUZZ)
  # The whole engine and game are instrumented, so the fuzzer sees the coverage of the code it
  # feeds; the fuzz programs add the fuzzer's own entry. Undefined behaviour stops the run, as in
  # the test build, so the fuzzer keeps every input that shows it.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(MW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(MW_SANITIZED=1)
  # Line tables only: the sanitizers' reports still name file and line, while the objects and the
  # links shrink to a fraction. -DMW_DEBUG_INFO=-g brings back the variables for a debugger.
  set(MW_DEBUG_INFO "-g1" CACHE STRING "Debug information level of the sanitizer build")
  if(MW_DEBUG_INFO)
    add_compile_options(${MW_DEBUG_INFO})
  endif()
  # The test programs start once per test. Position-dependent programs start without the dynamic
  # loader's pass over the million relative relocations a position-independent one holds (the
  # whole game's tables and the sanitizer's records of every global): a third less of each start.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

