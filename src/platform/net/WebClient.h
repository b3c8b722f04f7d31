#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Runtime;

// What a download asks of the network, and what it may take.
struct WebLimits {
    std::size_t maxBytes = 1u << 20;  // a longer reply is cut off and fails
    float timeoutSeconds = 30;        // a backstop on real time; callers wait on game time
    int maxRedirects = 5;             // http and https only, on every hop
};

// One download: started by WebClient::get, finished on the main loop. Until `done()` nothing
// else is meaningful.
class WebRequest {
public:
    bool done() const { return done_; }
    // Finished with a 2xx status and the whole reply.
    bool ok() const { return done_ && error_.empty(); }
    long status() const { return status_; }
    const std::string& text() const { return body_; }
    // Empty on success; otherwise what went wrong, for the log.
    const std::string& error() const { return error_; }

private:
    friend class WebClient;
    bool done_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
};

// Web downloads on a worker thread (libcurl), so the main loop never waits on the network.
// Results are handed over once a frame (FramePhase::Dispatch), which is when requests become
// done. Only http and https addresses are fetched, redirects included; replies are capped at
// the request's byte limit. A runtime's service: `WebClient::of(runtime)`.
class WebClient {
public:
    explicit WebClient(Runtime& runtime);
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    static WebClient& of(Runtime& runtime);

    // Starts a GET. An address that is not http(s) fails at the next hand-over without any
    // network traffic.
    std::shared_ptr<WebRequest> get(std::string_view url, const WebLimits& limits = {});
    // Stops a download; it finishes with the error "cancelled" at the next hand-over.
    void cancel(const std::shared_ptr<WebRequest>& request);

    // Moves finished downloads into their requests; the frame hook calls it.
    void poll();
    // Downloads started and not yet handed over.
    int pending() const;

private:
    struct Worker;
    Runtime& runtime_;
    int hook_ = 0;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
