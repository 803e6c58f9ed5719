#include "CyberChannel.h"

#include "SdkState.h"

#include "HttpClient.h"
#include "Text.h"

#include <cstdio>
#include <string_view>

#ifndef VK_GATEWAY_HOST
#define VK_GATEWAY_HOST "127.0.0.1"
#endif

namespace {

constexpr char kAgent[] = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; .NET CLR 2.0.50727)";
constexpr char kContentType[] = "application/x-www-form-urlencoded";
constexpr char kRetCodeKey[] = "\"retCode\":";
constexpr int kTerminalCmdTypePayPage = 101;
// The response is read in chunks of this size; each chunk counts up to its first zero byte.
constexpr std::size_t kReadChunk = 1024;
// No gateway answer is this long; a longer one is refused rather than read forever.
constexpr std::size_t kMaxResponseBytes = 1u << 20;

bool IsBodyStatus(int status) { return status == 200 || status == 206; }

// Escapes by characters of the calling thread's code page: a byte of a double-byte
// character (0x5C is a GBK or Big5 trail byte) is part of its character, never a backslash.
void AppendJsonString(std::string& out, const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = platform::ThreadCharLength(text, at);
        if (length > 1) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        const char c = text[at++];
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
}

}  // namespace

std::wstring GatewayRequestAddress() {
    return platform::AnsiToWide(std::string("http://") + VK_GATEWAY_HOST + ":15002" + "/BOSSGW/sdk/sendTerminalCmd");
}

std::string TerminalCmdBody(const std::string& userId, const std::string& key) {
    std::string body = "{\"userID\":\"";
    AppendJsonString(body, userId);
    body += "\",\"terminalCmdType\":" + std::to_string(kTerminalCmdTypePayPage) + ",\"terminalCmd\":{\"key\":\"";
    body += key;
    body += "\"}}";
    return body;
}

bool IsAcceptedResponse(const std::string& response) {
    const std::size_t key = response.find(kRetCodeKey);
    if (key == std::string::npos || key == 0) return false;
    return platform::ParseLeadingInt32(platform::AnsiToWide(response.substr(key + sizeof(kRetCodeKey) - 1))) == 0;
}

int HttpPost(const std::wstring& address, const std::string& body, std::string& response, const HttpTimeouts& timeouts) {
    platform::HttpPostRequest request;
    request.address = address;
    request.body = body;
    request.contentType = kContentType;
    request.userAgent = kAgent;
    request.connectMs = timeouts.connectMs;
    request.connectRetries = timeouts.connectRetries;
    request.retryPauseMs = timeouts.retryPauseMs;
    request.silenceMs = timeouts.silenceMs;
    request.maxBodyBytes = kMaxResponseBytes;
    request.readsBodyOf = &IsBodyStatus;
    const platform::HttpPostResult result = platform::HttpPost(request);
    // The body is read in chunks of kReadChunk bytes, each counting up to its first zero byte.
    if (IsBodyStatus(result.status)) {
        for (std::size_t at = 0; at < result.body.size(); at += kReadChunk) {
            const std::string_view chunk = std::string_view(result.body).substr(at, kReadChunk);
            response.append(chunk.substr(0, chunk.find('\0')));
        }
    }
    return result.status;
}

bool CCyberChannel::SendTerminalCmd(const char* key) {
    if (key == nullptr || key[0] == '\0') return false;
    std::string response;
    const int status = HttpPost(GatewayRequestAddress(), TerminalCmdBody(StoredUserId(), key), response);
    return IsBodyStatus(status) && IsAcceptedResponse(response);
}
