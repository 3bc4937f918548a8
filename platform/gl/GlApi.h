// The one place the desktop backend pulls in OpenGL. On Linux the GL library exports every entry
// point we use, so prototypes from the GLES 3.0 header serve both a desktop 3.3 core context and an
// ES 3.0 context without a loader. Nothing outside platform/desktop includes this.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GLES3/gl3.h>
