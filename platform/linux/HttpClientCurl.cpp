/*
 * Sends one HTTP POST through libcurl and gathers the response into an HttpPostResult. HttpPost
 * builds one easy handle and gives OnBody a BodyReader, so the callback can check the status code
 * and the request's body limit while data arrives. It retries only when IsConnectFailure finds
 * that no connection was made. The status is -1 whenever no response code arrived or the body
 * outgrew maxBodyBytes, and the body is then empty.
 */
#include "HttpClient.h"

#include "Text.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <thread>

namespace platform {
namespace {

struct BodyReader {
    CURL* curl = nullptr;
    const HttpPostRequest* request = nullptr;
    std::string* body = nullptr;
    bool tooLong = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reader = static_cast<BodyReader*>(user);
    const std::size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(reader->curl, CURLINFO_RESPONSE_CODE, &status);
    // Returning fewer bytes than offered makes curl abort the transfer. A status whose body the
    // request does not want is stopped here, and its response code is already known by then.
    if (reader->request->readsBodyOf == nullptr || !reader->request->readsBodyOf(static_cast<int>(status))) return 0;
    if (reader->body->size() + bytes > reader->request->maxBodyBytes) {
        reader->tooLong = true;
        return 0;
    }
    reader->body->append(data, bytes);
    return bytes;
}

bool IsConnectFailure(CURLcode code, CURL* curl) {
    if (code == CURLE_COULDNT_CONNECT) return true;
    if (code != CURLE_OPERATION_TIMEDOUT) return false;
    curl_off_t connected = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
    // A time-out with a zero connect time happened before the connection was made, so it counts as
    // a connect failure worth retrying.
    return connected == 0;
}

}  // namespace

HttpPostResult HttpPost(const HttpPostRequest& request) {
    HttpPostResult result;
    const std::string url = WideToMultiByte(CP_UTF8, request.address);
    if (!url.starts_with("http://") && !url.starts_with("https://")) return result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return result;

    const std::string contentType = "Content-Type: " + request.contentType;
    curl_slist* headers = curl_slist_append(nullptr, contentType.c_str());
    headers = curl_slist_append(headers, "Accept:");  // no accept types, as a bare client sends
    headers = curl_slist_append(headers, "Expect:");  // the body goes at once, never on approval
    BodyReader reader{curl, &request, &result.body};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Aborts when the transfer stays under one byte per second for silenceMs in whole seconds,
    // with a minimum of one. For example, 2500 ms gives 2 s and 500 ms gives 1 s.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, request.silenceMs / 1000));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reader);

    // With connectRetries 2, attempts 0, 1 and 2 run, with a pause after each connect failure
    // except the last.
    for (int attempt = 0;; ++attempt) {
        result.body.clear();
        const CURLcode code = curl_easy_perform(curl);
        if (!IsConnectFailure(code, curl) || attempt == request.connectRetries) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(request.retryPauseMs));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A response code of 0 means no response arrived at all.
    result.status = status == 0 || reader.tooLong ? -1 : static_cast<int>(status);
    if (result.status == -1) result.body.clear();
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace platform
