// One POST through WinINet, the system's own HTTP client.
#include "HttpClient.h"

#include "Text.h"

#include <wininet.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

// Owns one WinINet handle and closes it when it leaves scope. Copying is deleted, so a handle is
// never closed twice; a null handle means none is held.
struct InternetHandle {
    HINTERNET handle = nullptr;
    explicit InternetHandle(HINTERNET h) : handle(h) {}
    ~InternetHandle() {
        if (handle != nullptr) ::InternetCloseHandle(handle);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    explicit operator bool() const { return handle != nullptr; }
};

void SetTimeout(HINTERNET handle, DWORD option, long milliseconds) {
    DWORD value = static_cast<DWORD>(milliseconds);
    ::InternetSetOptionW(handle, option, &value, sizeof(value));
}

struct Address {
    bool secure = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;
};

bool CrackAddress(const std::wstring& address, Address& out) {
    if (address.rfind(L"http://", 0) != 0 && address.rfind(L"https://", 0) != 0) return false;
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    if (!::InternetCrackUrlW(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) return false;
    if (parts.lpszHostName == nullptr || parts.dwHostNameLength == 0) return false;
    out.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    out.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    out.port = parts.nPort;
    if (parts.lpszUrlPath != nullptr) out.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo != nullptr) out.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (out.path.empty()) out.path = L"/";
    return true;
}

// Sends the request on a new connection; false when it could not be sent (the reason in
// GetLastError).
bool Send(HINTERNET session, const Address& address, const HttpPostRequest& request, HINTERNET& requestHandle,
          InternetHandle& connection) {
    connection.handle = ::InternetConnectW(session, address.host.c_str(), address.port, nullptr, nullptr,
                                           INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection) return false;
    // Redirects are not followed, so a 3xx status reaches the caller as is. Nothing is read from
    // or written to the cache, no cookies are sent or kept, and no dialog is shown.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                        INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_UI | (address.secure ? INTERNET_FLAG_SECURE : 0);
    requestHandle = ::HttpOpenRequestW(connection.handle, L"POST", address.path.c_str(), nullptr, nullptr, nullptr, flags, 0);
    if (requestHandle == nullptr) return false;
    const std::wstring headers = L"Content-Type: " + Utf8ToWide(request.contentType) + L"\r\n";
    // HttpSendRequestW takes the body as a non-const pointer, hence the cast; the header line is
    // passed with its exact length.
    return ::HttpSendRequestW(requestHandle, headers.c_str(), static_cast<DWORD>(headers.size()),
                              const_cast<char*>(request.body.data()), static_cast<DWORD>(request.body.size())) != FALSE;
}

}  // namespace

// Posts the request, retrying only a failed connection, and returns the status. The body is read
// only when readsBodyOf accepts that status. Any failure before a status arrives returns result as
// it was first built.
HttpPostResult HttpPost(const HttpPostRequest& request) {
    HttpPostResult result;
    Address address;
    if (!CrackAddress(request.address, address)) return result;
    // INTERNET_OPEN_TYPE_DIRECT sends without a proxy. The three timeouts are set on the session
    // before any connection is opened from it.
    InternetHandle session(::InternetOpenW(Utf8ToWide(request.userAgent).c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!session) return result;
    SetTimeout(session.handle, INTERNET_OPTION_CONNECT_TIMEOUT, request.connectMs);
    SetTimeout(session.handle, INTERNET_OPTION_SEND_TIMEOUT, request.silenceMs);
    SetTimeout(session.handle, INTERNET_OPTION_RECEIVE_TIMEOUT, request.silenceMs);

    for (int attempt = 0;; ++attempt) {
        // The connection is declared before requestOwner, so the request handle is closed first
        // when an attempt ends, and each retry starts on a new connection.
        InternetHandle connection(nullptr);
        HINTERNET requestHandle = nullptr;
        const bool sent = Send(session.handle, address, request, requestHandle, connection);
        InternetHandle requestOwner(requestHandle);
        if (!sent) {
            // Only a failed connect is retried, after a pause of retryPauseMs; with connectRetries
            // 2 there are at most three attempts. GetLastError is read right after Send, before
            // any other system call.
            if (::GetLastError() == ERROR_INTERNET_CANNOT_CONNECT && attempt < request.connectRetries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(request.retryPauseMs));
                continue;
            }
            return result;
        }
        DWORD status = 0;
        DWORD size = sizeof(status);
        // HTTP_QUERY_FLAG_NUMBER asks for the status as a number rather than text, so it fits the
        // DWORD directly.
        if (!::HttpQueryInfoW(requestHandle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return result;
        result.status = static_cast<int>(status);
        // Without a predicate, or when it refuses this status, the body is left unread and only
        // the status is returned.
        if (request.readsBodyOf == nullptr || !request.readsBodyOf(result.status)) return result;
        // Read until a read fails or the server stops: what arrived counts.
        char buffer[4096];
        DWORD got = 0;
        while (::InternetReadFile(requestHandle, buffer, sizeof(buffer), &got) && got > 0) {
            // A body over maxBodyBytes is not cut down: the whole result becomes status -1 with an
            // empty body.
            if (result.body.size() + got > request.maxBodyBytes) {
                result.status = -1;
                result.body.clear();
                return result;
            }
            result.body.append(buffer, got);
        }
        return result;
    }
}

}  // namespace platform
