# Scans every quoted include of the program's layers (cmake -P, run as a test):
#   cmake -DSOURCE_DIR=<project> -P cmake/CheckLayerIncludes.cmake
# Each layer may include its own headers and those of the layers it stands on, as its include
# paths allow (cmake/Layers.cmake, DESIGN.md), lowest first:
#   the engine (source/Irrlicht): include/ (interfaces and records) <- io <- video, scene, gui
#     (each on io, not on one another) <- core (the device, which makes them all);
#   the platform (Platform/): the engine's include/ only;
#   the services (Src/Common, Src/Utility, Src/3D, Src/MediaPlayer): the platform and below; the
#     file that makes the game's material renderers (and the header only it includes) also sees
#     the engine's video folder;
#   the catalogue (Src/IGP): the services and below;
#   the game's floors: its core (Src/Game, Src/Online) on the services and the catalogue <- the
#     actors (Src/AI) <- the game states (Src/GameState);
#   the community client (community/src): the platform and the engine's include/ only;
#   its glue (community/glue): the game and the client;
#   the device the game declares (Classes/DeviceHelpers, Classes/ShareLink): the game's core and below;
#   the shell (Classes/): all of the above but the engine's own folders.
# The compiler refuses an include the include paths do not reach, but not one that climbs by a
# relative path ("../GameState/GSLevel.h" beside the file): so an include is resolved beside the
# including file first, as the compiler does, and else found by its file name among the layers'
# headers (it passes when one of its homes is a layer the file may see). Every include that reaches
# a layer the file may not see is listed and fails the check.

cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(layers engine_include engine_io engine_video engine_scene engine_gui engine_core platform services
  catalogue game_core actors states community glue device shell)

# The folders of each layer (each with all its subfolders); files named in `files_` belong to
# their layer whatever their folder.
set(folders_engine_include source/Irrlicht/include)
set(folders_engine_io source/Irrlicht/io)
set(folders_engine_video source/Irrlicht/video)
set(folders_engine_scene source/Irrlicht/scene)
set(folders_engine_gui source/Irrlicht/gui)
set(folders_engine_core source/Irrlicht/core)
set(folders_platform Platform)
set(folders_services Src/Common Src/Utility Src/3D Src/MediaPlayer)
set(folders_catalogue Src/IGP)
set(folders_game_core Src/Game Src/Online)
set(folders_actors Src/AI)
set(folders_states Src/GameState)
set(folders_community community/src)
set(folders_glue community/glue)
set(files_device Classes/DeviceHelpers.h Classes/DeviceHelpers.cpp Classes/ShareLink.h Classes/ShareLink.cpp)
set(folders_shell Classes)

# What each layer sees besides itself.
set(sees_engine_include)
set(sees_engine_io engine_include)
set(sees_engine_video engine_include engine_io)
set(sees_engine_scene engine_include engine_io)
set(sees_engine_gui engine_include engine_io)
set(sees_engine_core engine_include engine_io engine_video engine_scene engine_gui)
set(sees_platform engine_include)
set(sees_services engine_include platform)
set(sees_catalogue engine_include platform services)
set(sees_game_core engine_include platform services catalogue)
set(sees_actors engine_include platform services catalogue game_core)
set(sees_states engine_include platform services catalogue game_core actors)
set(sees_community engine_include platform)
set(sees_glue engine_include platform services catalogue game_core actors states community)
set(sees_device engine_include platform services catalogue game_core)
set(sees_shell engine_include platform services catalogue game_core actors states community glue device)
# Single files that see more than their layer: the maker of the game's material renderers and the
# header of the renderer it alone includes.
set("sees_file_Src/3D/BCMaterialRenderer.cpp" engine_video)
set("sees_file_Src/3D/BCCOpenGLMaterialRenderer.h" engine_video)

# layer_of(<variable> <path relative to SOURCE_DIR>): the layer a file belongs to, or "".
function(layer_of out path)
  foreach(layer ${layers})
    if(path IN_LIST files_${layer})
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(layer ${layers})
    foreach(folder ${folders_${layer}})
      string(FIND "${path}" "${folder}/" at)
      if(at EQUAL 0)
        set(${out} ${layer} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Every source and header of the layers, and the layers each header's file name is found in.
set(sources)
foreach(layer ${layers})
  foreach(folder ${folders_${layer}})
    file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp
      ${SOURCE_DIR}/${folder}/*.inl ${SOURCE_DIR}/${folder}/*.c ${SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES sources)
foreach(source ${sources})
  file(RELATIVE_PATH path ${SOURCE_DIR} ${source})
  layer_of(layer ${path})
  set(layer_${path} ${layer})
  if(source MATCHES "\\.(h|hpp|inl)$")
    get_filename_component(name ${source} NAME)
    list(APPEND homes_${name} ${layer})
  endif()
endforeach()

set(violations)
foreach(source ${sources})
  file(RELATIVE_PATH path ${SOURCE_DIR} ${source})
  set(layer ${layer_${path}})
  set(visible ${layer} ${sees_${layer}} ${sees_file_${path}})
  get_filename_component(folder ${source} DIRECTORY)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    # Beside the including file first: a path that climbs out of the folder lands where it lands.
    get_filename_component(beside "${included}" ABSOLUTE BASE_DIR ${folder})
    set(homes)
    if(EXISTS ${beside} AND NOT IS_DIRECTORY ${beside})
      file(RELATIVE_PATH target ${SOURCE_DIR} ${beside})
      if(NOT target MATCHES "^\\.\\./")
        layer_of(home ${target})
        set(homes ${home})
      endif()
    else()
      get_filename_component(name "${included}" NAME)
      set(homes ${homes_${name}})
      list(REMOVE_DUPLICATES homes)
    endif()
    if(NOT homes)
      continue()  # not one of the layers' headers (a system or outside header, or a test's)
    endif()
    set(seen FALSE)
    foreach(home ${homes})
      if(home IN_LIST visible)
        set(seen TRUE)
      endif()
    endforeach()
    if(NOT seen)
      list(JOIN homes " or " where)
      list(APPEND violations "${path} (${layer}) includes \"${included}\" of ${where}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${count} include(s) reach a layer their file may not see:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "No include of the ${count} files of the layers reaches a layer above or beside its own.")
