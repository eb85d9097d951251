# The whole game played by one script (samples/demo/whole_game.txt) and its trace checked: a long
# run, registered on the build that asks for it (MW_WHOLE_GAME_TEST; `make test` runs it on the
# release build).
add_executable(whole_game_check ${CMAKE_CURRENT_LIST_DIR}/WholeGameCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/ShotRecordDiff.cpp ${PROJECT_SOURCE_DIR}/Classes/FrameDigest.cpp)
target_include_directories(whole_game_check PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support ${PROJECT_SOURCE_DIR}/Classes)
target_compile_definitions(whole_game_check PRIVATE MW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(whole_game_check marrowick bundle)
add_test(NAME whole_game
  COMMAND whole_game_check $<TARGET_FILE:marrowick> ${PROJECT_SOURCE_DIR}/samples/demo/whole_game.txt
          ${CMAKE_BINARY_DIR}/whole_game)
set_tests_properties(whole_game PROPERTIES TIMEOUT 2400
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
