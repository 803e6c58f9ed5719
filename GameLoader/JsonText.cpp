#include "JsonText.h"

#include <json/reader.h>

namespace {

// True when nothing but white space and comments, as the reader itself skips them before a
// value, stands from `at` on. A comment that is never closed is not a comment.
bool OnlyWhiteSpaceAndCommentsFollow(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
        } else if (text.substr(at, 2) == "//") {
            at = text.find_first_of("\r\n", at + 2);
            if (at == std::string_view::npos) return true;
        } else if (text.substr(at, 2) == "/*") {
            const std::size_t end = text.find("*/", at + 2);
            if (end == std::string_view::npos) return false;
            at = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseJsonText(const std::string& text, Json::Value& root) {
    try {
        Json::Reader reader;
        if (!reader.parse(text, root)) return false;
        const auto limit = static_cast<std::size_t>(root.getOffsetLimit());
        return limit <= text.size() && OnlyWhiteSpaceAndCommentsFollow(text, limit);
    } catch (...) {
        return false;
    }
}
