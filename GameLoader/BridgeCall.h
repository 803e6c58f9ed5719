#pragma once
// What one call of the page's script bridge asks for: the text the page hands to
// window.external.g_callCppFunc, read without the window.
#include <string>

enum class BridgeFunction { None, MinimizeWindow, CloseWindow, OpenGame, DragWindow };

// What a call text asks for: "funcation_name" of a JSON object (comments allowed), compared
// exactly. None for a text that does not parse, a root that is not an object, a name that is
// missing or not a string, or one of no function.
BridgeFunction ReadBridgeCall(const std::string& utf8Text);
