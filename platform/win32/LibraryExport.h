#pragma once
// Marks a function a library exports. A DLL's exports, their names and ordinals, are those of
// its .def file, so nothing needs marking here.
#define VK_LIBRARY_EXPORT
