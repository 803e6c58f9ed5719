#pragma once
// One HTTP POST as a plain client sends it: the given body and content type, no other
// request headers of its own choosing, no proxy, no reused connection.
#include <cstddef>
#include <string>

namespace platform {

struct HttpPostRequest {
    std::wstring address;  // http:// or https://; anything else is refused
    std::string body;
    std::string contentType;
    std::string userAgent;
    long connectMs = 10000;  // per attempt
    int connectRetries = 2;  // further attempts after a connection that failed
    long retryPauseMs = 1000;
    long silenceMs = 30000;  // a connected server that sends nothing for this long is given up
    std::size_t maxBodyBytes = 1u << 20;
    // The statuses whose body is read; of any other only the status counts.
    bool (*readsBodyOf)(int status) = nullptr;
};

struct HttpPostResult {
    // The response status, or -1 when none arrived or the body was longer than allowed.
    int status = -1;
    // What arrived of the body before the server stopped sending (a close before the
    // announced length, a reset, a stall counts as the end).
    std::string body;
};

HttpPostResult HttpPost(const HttpPostRequest& request);

}  // namespace platform
