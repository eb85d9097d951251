# Scans the includes of the game's floors and the catalogue (cmake -P, run as a test):
#   cmake -DSOURCE_DIR=<project> -P cmake/CheckFloorIncludes.cmake
# Ranks, lowest first: the catalogue (Src/IGP) 0, the core (Src/Game, Src/Online) 1, the actors
# (Src/AI) 2, the game states (Src/GameState) 3. A file may include headers of its own rank and
# below; the catalogue none of the game's. Every include that names a header of a higher rank is
# listed and fails the check. With no include going up, no include loop can pass between floors:
# a loop that leaves a floor has to come back up to it.
# The build refuses the same includes (each floor compiles with its own and lower include paths
# only); this scan names every one at once, whichever file the compiler would have stopped at.

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(floors IGP Game Online AI GameState)
set(rank_IGP 0)
set(rank_Game 1)
set(rank_Online 1)
set(rank_AI 2)
set(rank_GameState 3)

# Which floor declares each header.
foreach(floor ${floors})
  file(GLOB headers RELATIVE ${SOURCE_DIR}/Src/${floor} ${SOURCE_DIR}/Src/${floor}/*.h)
  foreach(header ${headers})
    set(home_${header} ${floor})
  endforeach()
endforeach()

set(violations)
foreach(floor ${floors})
  file(GLOB sources ${SOURCE_DIR}/Src/${floor}/*.h ${SOURCE_DIR}/Src/${floor}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      get_filename_component(header ${included} NAME)
      if(NOT DEFINED home_${header})
        continue()
      endif()
      set(target ${home_${header}})
      if(rank_${target} GREATER rank_${floor})
        file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
        list(APPEND violations "${where} includes ${header} (Src/${target}, a higher floor)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${count} include(s) reach a higher floor:\n  ${text}")
endif()
message(STATUS "No include of the game's floors reaches a higher floor.")
