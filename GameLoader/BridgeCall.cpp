/*
 * Turns a bridge call's UTF-8 JSON text into the one BridgeFunction it names, so the caller can
 * switch on an enum instead of strings.
 */
#include "BridgeCall.h"

#include "JsonText.h"

BridgeFunction ReadBridgeCall(const std::string& utf8Text) {
    // Any exception while parsing or reading a value also ends in None.
    try {
        Json::Value root;
        if (!ParseJsonText(utf8Text, root) || !root.isObject()) return BridgeFunction::None;
        const Json::Value& name = root["funcation_name"];
        if (!name.isString()) return BridgeFunction::None;
        const std::string function = name.asString();
        if (function == "min_wnd") return BridgeFunction::MinimizeWindow;
        if (function == "close_wnd") return BridgeFunction::CloseWindow;
        if (function == "open_game") return BridgeFunction::OpenGame;
        if (function == "wnd_mousemove") return BridgeFunction::DragWindow;
    } catch (...) {
        // Outside JSON never ends the process.
    }
    return BridgeFunction::None;
}
