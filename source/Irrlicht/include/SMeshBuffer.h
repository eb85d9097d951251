#pragma once

// SMeshBuffer, SMeshBufferLightMap and SMeshBufferTangents: the mesh buffers of the three fixed
// vertex types.
#include "CMeshBuffer.h"
