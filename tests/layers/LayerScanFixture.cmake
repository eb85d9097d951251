# The include scan run over a small tree of the layers' folders (cmake -P):
#   cmake -DSCAN=<cmake/CheckLayerIncludes.cmake> -DWORK_DIR=<empty folder> -P LayerScanFixture.cmake
# Each file below includes one header; the scan must name exactly the includes that reach a layer
# the file may not see, whether by a relative path that climbs out of its folder or by a name
# only a layer above has, and pass every include that goes down or stays in its layer.

file(REMOVE_RECURSE ${WORK_DIR})

# <file> <what it includes>; headers are written empty.
set(headers
  source/Irrlicht/include/irrlicht.h source/Irrlicht/io/CFileSystem.h source/Irrlicht/video/CDriver.h
  Platform/PlatformLog.h Src/Common/Root.h Src/Common/Types.h Src/3D/BCMaterialRenderer.h Src/IGP/IGP.h
  Src/Game/RunningLevel.h Src/AI/CActor.h Src/GameState/GSLevel.h Src/GameState/Types.h
  community/src/Game/Store.h community/glue/CommunityGlue.h Classes/GameShell.h Classes/DeviceHelpers.h)
set(includes
  # Up, by relative paths that climb out of the file's folder: each is refused.
  "source/Irrlicht/io/CFile.cpp|../../../Platform/PlatformLog.h"
  "source/Irrlicht/io/CReader.cpp|../video/CDriver.h"
  "Platform/PlatformWindow.cpp|../Src/Common/Root.h"
  "Src/Common/Root.cpp|../../Classes/GameShell.h"
  "Src/IGP/Catalogue.cpp|../Game/RunningLevel.h"
  "Src/AI/CActor.cpp|../GameState/GSLevel.h"
  "community/src/Game/Store.cpp|../../../Src/Game/RunningLevel.h"
  "Classes/DeviceHelpers.cpp|../Src/AI/CActor.h"
  # Up by a name that only a higher layer's header has: refused.
  "Src/Common/Sound.cpp|GameShell.h"
  "Platform/PlatformScreen.cpp|CDriver.h"
  "Src/Game/Physics.cpp|Store.h"
  # Down or within the layer: passed.
  "source/Irrlicht/video/CDriver.cpp|../io/CFileSystem.h"
  "source/Irrlicht/core/CDevice.cpp|../video/CDriver.h"
  "Platform/PlatformLog.cpp|irrlicht.h"
  "Src/Common/Types.cpp|Types.h"
  "Src/3D/BCMaterialRenderer.cpp|CDriver.h"
  "Src/Game/GameTask.cpp|../IGP/IGP.h"
  "Src/GameState/GSLevel.cpp|../AI/CActor.h"
  "community/glue/CommunityGlue.cpp|../../Src/GameState/GSLevel.h"
  "Classes/GameShell.cpp|../Src/GameState/GSLevel.h"
  "Classes/ShellDriver.cpp|../community/glue/CommunityGlue.h"
  "Classes/ShellOptions.cpp|DeviceHelpers.h"
  # Not one of the layers' headers: none of the scan's business.
  "Src/Common/Lua.cpp|lua.hpp"
  "Platform/PlatformFiles.cpp|../tests/support/TestSupport.h")
set(expected
  "source/Irrlicht/io/CFile.cpp (engine_io) includes \"../../../Platform/PlatformLog.h\" of platform"
  "source/Irrlicht/io/CReader.cpp (engine_io) includes \"../video/CDriver.h\" of engine_video"
  "Platform/PlatformWindow.cpp (platform) includes \"../Src/Common/Root.h\" of services"
  "Src/Common/Root.cpp (services) includes \"../../Classes/GameShell.h\" of shell"
  "Src/IGP/Catalogue.cpp (catalogue) includes \"../Game/RunningLevel.h\" of game_core"
  "Src/AI/CActor.cpp (actors) includes \"../GameState/GSLevel.h\" of states"
  "community/src/Game/Store.cpp (community) includes \"../../../Src/Game/RunningLevel.h\" of game_core"
  "Classes/DeviceHelpers.cpp (device) includes \"../Src/AI/CActor.h\" of actors"
  "Src/Common/Sound.cpp (services) includes \"GameShell.h\" of shell"
  "Platform/PlatformScreen.cpp (platform) includes \"CDriver.h\" of engine_video"
  "Src/Game/Physics.cpp (game_core) includes \"Store.h\" of community")

foreach(header ${headers})
  file(WRITE ${WORK_DIR}/${header} "#pragma once\n")
endforeach()
file(WRITE ${WORK_DIR}/tests/support/TestSupport.h "#pragma once\n")
foreach(entry ${includes})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 file)
  list(GET entry 1 included)
  file(WRITE ${WORK_DIR}/${file} "// a probe\n#include \"${included}\"\n")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -P ${SCAN}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "the scan passed a tree with upward includes:\n${out}${err}")
endif()
set(found)
string(REPLACE "\n" ";" lines "${err}")
foreach(line ${lines})
  string(STRIP "${line}" line)
  if(line MATCHES " includes \"")
    list(APPEND found "${line}")
  endif()
endforeach()
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " found_text)
  list(JOIN expected "\n  " expected_text)
  message(FATAL_ERROR "the scan named\n  ${found_text}\nwhere it should name\n  ${expected_text}\n(its output:\n${err})")
endif()
list(LENGTH expected count)
message(STATUS "the scan names the ${count} upward includes of the probe tree and no other")
