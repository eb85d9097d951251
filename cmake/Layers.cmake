# The program's layers, lowest first: the engine core (source/Irrlicht) <- the platform
# (Platform/) <- the game's services (Src/Common, Src/Utility, Src/3D, Src/MediaPlayer) <- the game
# in three floors (its core Src/Game and Src/Online <- the actors Src/AI <- the game states
# Src/GameState), with the catalogue (Src/IGP) and the community client beside it <- the shell
# (Classes/). Each layer is one static library built from one object library per folder; a folder
# is compiled with the include paths of its own layer and of the layers below, never above, so an
# upward include does not compile. A layer's library links only the layers below it, and a link
# check links each layer on its own, so an upward call does not link either.

# mw_add_layer(<library> FOLDERS <folder>... INCLUDES <folder>... LINKS <target>...
#              [EXCLUDE <source>...])
#   FOLDERS: the layer's folders, each built as an object library of its own.
#   INCLUDES: the layer's own include paths (its folders, seen by one another).
#   LINKS: the layers below (and outside libraries), public to whatever links the layer.
function(mw_add_layer library)
  cmake_parse_arguments(L "" "" "FOLDERS;INCLUDES;LINKS;EXCLUDE" ${ARGN})
  set(objects)
  foreach(folder ${L_FOLDERS})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(L_EXCLUDE)
      list(REMOVE_ITEM sources ${L_EXCLUDE})
    endif()
    if(NOT sources)
      continue()
    endif()
    get_filename_component(name ${folder} NAME)
    string(TOLOWER "${library}_${name}" part)
    add_library(${part} OBJECT ${sources})
    target_include_directories(${part} PUBLIC ${L_INCLUDES})
    target_link_libraries(${part} PUBLIC ${L_LINKS})
    list(APPEND objects $<TARGET_OBJECTS:${part}>)
  endforeach()
  add_library(${library} STATIC ${objects})
  target_include_directories(${library} PUBLIC ${L_INCLUDES})
  target_link_libraries(${library} PUBLIC ${L_LINKS})
  set_property(GLOBAL PROPERTY MW_LAYER_OBJECTS_${library} ${objects})
endfunction()

# mw_add_link_check(<library> [<object or source>...]): a program that links every object of the
# layer with the layers below it and nothing above (besides the allocation hooks every program
# links, and what the layer names as its link-time implementation), so a call into a layer above
# fails to link. Built with everything, never run.
function(mw_add_link_check library)
  get_property(objects GLOBAL PROPERTY MW_LAYER_OBJECTS_${library})
  add_executable(${library}_link_check ${PROJECT_SOURCE_DIR}/cmake/LinkCheck.cpp ${objects} ${ARGN}
    $<TARGET_OBJECTS:mw_hooks>)
  get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
  target_link_libraries(${library}_link_check PRIVATE ${links})
endfunction()
