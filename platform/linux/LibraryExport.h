#pragma once
// Marks a function a library exports; everything else it holds stays hidden.
#define VK_LIBRARY_EXPORT __attribute__((visibility("default")))
