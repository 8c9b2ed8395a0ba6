// The web service's HTTP/1.1 layer: one event loop on a few threads reading requests within limits
// and deadlines, handing each whole request to a handler and writing its answer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lh::server {

struct HttpLimits {
    size_t maxBodyBytes = 1024 * 1024;
    size_t maxHeaderBytes = 16 * 1024;
    size_t maxHeaderFields = 100;
    size_t maxTargetBytes = 8 * 1024;
    std::chrono::milliseconds headerTimeout{10000};
    std::chrono::milliseconds idleTimeout{5000};
    // A body slower than this is dropped; a second of grace covers the first bytes.
    size_t minBodyBytesPerSecond = 64 * 1024;
    std::chrono::milliseconds writeTimeout{10000};
    int maxConnections = 1000;
    int maxConnectionsPerAddress = 64;
    // How long Stop lets requests already read finish before closing what is left.
    std::chrono::milliseconds stopGrace{800};
};

struct HttpRequest {
    std::string method; // as sent; HEAD is answered as GET without a body
    std::string target; // the raw request target
    std::string path;   // decoded: percent escapes undone, query dropped, absolute form reduced
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string clientAddress;
    std::chrono::steady_clock::time_point receivedAt; // when the request was read whole

    // The first value of a header, matched without regard to case.
    std::optional<std::string_view> Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // When set, the answer's body is this slice of the file instead of `body`.
    std::filesystem::path file;
    uint64_t fileOffset = 0;
    uint64_t fileLength = 0;
};

// Called once per request, on any thread; the reply may be given later from any thread.
using HttpReply = std::function<void(HttpResponse)>;

struct HttpHandlers {
    std::function<void(HttpRequest request, HttpReply reply)> handle;
    // The layer's own refusals (400, 413, 414, 431) get their body from here.
    std::function<HttpResponse(int status)> errorResponse;
    // Every answer, the layer's own included; the request may hold only a method and target.
    std::function<void(const HttpRequest& request, int status)> answered;
    std::function<void(std::string_view line)> log;
};

class HttpServer {
public:
    HttpServer(HttpLimits limits, HttpHandlers handlers, int threads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds without SO_REUSEPORT, starts the threads and returns the port. Throws
    // std::runtime_error ("port N is in use" when another socket holds it).
    int Start(const std::string& host, int port);

    // Stops accepting at once, closes connections still reading or idle, lets requests already
    // read be answered within the grace, then closes the rest and joins the threads.
    void Stop();

    bool Running() const;

private:
    class Impl;
    friend class Connection;
    std::unique_ptr<Impl> impl_;
};

} // namespace lh::server
