#include "platform/net/WebClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/net/CurlLibrary.h"

namespace engine {
namespace {

bool isHttp(std::string_view url) {
    auto startsWith = [url](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// libcurl keeps raw pointers into a Job (write target, error buffer), so it stays at one heap
// address and only its unique_ptr moves. The shared request keeps the result's destination alive
// even if the caller lets go of it.
struct Job {
    std::shared_ptr<WebRequest> request;
    std::string url;
    WebLimits limits;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    long status = 0;
    std::string error;
    char errorText[CURL_ERROR_SIZE] = {};
};

// libcurl calls this on the worker thread for each piece of the body; returning fewer bytes than
// were offered aborts the transfer. With a limit of 1000 and 900 bytes held, a piece of 100 fits
// and one of 101 sets `tooLarge`.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    Job& job = *static_cast<Job*>(user);
    const std::size_t n = size * count;
    // Checked here, not by the size option, which a chunked reply never meets.
    if (job.body.size() + n > job.limits.maxBytes) {
        job.tooLarge = true;
        return 0;
    }
    job.body.append(data, n);
    return n;
}

// A set-up step that fails would leave the transfer looser than asked: the job fails instead.
bool configure(const CurlLibrary& curl, Job& job) {
    CURL* e = job.easy;
    const long timeout = static_cast<long>(std::clamp(job.limits.timeoutSeconds, 0.1f, 3600.0f) * 1000);
    bool ok = true;
    ok &= curl.easy_setopt(e, CURLOPT_URL, job.url.c_str()) == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(job.limits.maxRedirects, 0))) == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout) == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, 10000L)) == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1") == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_USERAGENT, "SteadyAim") == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText) == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect) == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_WRITEDATA, &job) == CURLE_OK;
    ok &= curl.easy_setopt(e, CURLOPT_PRIVATE, &job) == CURLE_OK;
    return ok;
}

}  // namespace

struct WebClient::Worker {
    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> incoming;          // guarded
    std::vector<const WebRequest*> cancels;              // guarded
    std::vector<std::unique_ptr<Job>> finished;          // guarded
    bool stopping = false;                               // guarded

    std::string unusable;  // why downloads cannot run, when they cannot
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Job>> running;           // worker thread only
    std::vector<std::unique_ptr<Job>> handover;          // main thread only
    int pending = 0;                                     // main thread only
    std::thread thread;

    Worker() : curl(CurlLibrary::get(unusable)) {
        finished.reserve(16);
        handover.reserve(16);
        if (curl) multi = curl->multi_init();
        if (!multi) {
            if (unusable.empty()) unusable = "libcurl could not start a transfer set";
            Log::warning("WebClient: " + unusable + "; every download fails");
            return;
        }
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        if (!multi) return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl->multi_wakeup(multi);
        thread.join();
        for (auto& job : running) {
            curl->multi_remove_handle(multi, job->easy);
            curl->easy_cleanup(job->easy);
        }
        curl->multi_cleanup(multi);
    }

    void wake() {
        if (multi) curl->multi_wakeup(multi);
    }

    void finish(std::unique_ptr<Job> job, std::string error) {
        if (job->easy) {
            curl->multi_remove_handle(multi, job->easy);
            curl->easy_cleanup(job->easy);
            job->easy = nullptr;
        }
        job->error = std::move(error);
        std::lock_guard lock(mutex);
        finished.push_back(std::move(job));
    }

    void start(std::unique_ptr<Job> job) {
        if (!isHttp(job->url)) return finish(std::move(job), "only http and https addresses are fetched");
        job->easy = curl->easy_init();
        if (!job->easy || !configure(*curl, *job)) return finish(std::move(job), "the download could not be set up");
        if (curl->multi_add_handle(multi, job->easy) != CURLM_OK) return finish(std::move(job), "the download could not start");
        running.push_back(std::move(job));
    }

    // Looks only at started jobs. One that has finished is no longer in `running`, so a late
    // cancel changes nothing.
    void cancel(const WebRequest* request) {
        for (std::size_t i = 0; i < running.size(); ++i)
            if (running[i]->request.get() == request) {
                std::unique_ptr<Job> job = std::move(running[i]);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                finish(std::move(job), "cancelled");
                return;
            }
    }

    void completed(CURL* easy, CURLcode code) {
        for (std::size_t i = 0; i < running.size(); ++i) {
            if (running[i]->easy != easy) continue;
            std::unique_ptr<Job> job = std::move(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &job->status);
            std::string error;
            if (job->tooLarge) error = "the reply is larger than " + std::to_string(job->limits.maxBytes) + " bytes";
            else if (code != CURLE_OK) error = job->errorText[0] ? job->errorText : curl->easy_strerror(code);
            else if (job->status < 200 || job->status >= 300) error = "HTTP " + std::to_string(job->status);
            finish(std::move(job), std::move(error));
            return;
        }
    }

    void run() {
        std::vector<std::unique_ptr<Job>> taken;
        std::vector<const WebRequest*> cancelled;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                taken.swap(incoming);
                cancelled.swap(cancels);
            }
            for (auto& job : taken) start(std::move(job));
            taken.clear();
            for (const WebRequest* request : cancelled) cancel(request);
            cancelled.clear();

            int active = 0;
            curl->multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl->multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE) completed(message->easy_handle, message->data.result);
            curl->multi_poll(multi, nullptr, 0, 100, nullptr);
        }
    }
};

WebClient::WebClient(Runtime& runtime) : runtime_(runtime), worker_(std::make_unique<Worker>()) {
    hook_ = runtime_.addHook(FramePhase::Dispatch, [this] { poll(); });
}

// The hook calls `poll()`, which needs `worker_`, so it goes before the members do.
WebClient::~WebClient() { runtime_.removeHook(hook_); }

WebClient& WebClient::of(Runtime& runtime) {
    Services& services = runtime.services();
    if (WebClient* existing = services.find<WebClient>()) return *existing;
    return services.emplace<WebClient>(runtime);
}

std::shared_ptr<WebRequest> WebClient::get(std::string_view url, const WebLimits& limits) {
    auto request = std::make_shared<WebRequest>();
    auto job = std::make_unique<Job>();
    job->request = request;
    job->url = std::string(url);
    job->limits = limits;
    ++worker_->pending;
    if (!worker_->multi) {
        // Nothing can be fetched: the request fails at the next hand-over like any other.
        job->error = worker_->unusable;
        std::lock_guard lock(worker_->mutex);
        worker_->finished.push_back(std::move(job));
        return request;
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back(std::move(job));
    }
    worker_->wake();
    return request;
}

// The pointer serves only as an identity to compare; the request becomes done through `poll()`
// like any other.
void WebClient::cancel(const std::shared_ptr<WebRequest>& request) {
    if (!request || request->done()) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->cancels.push_back(request.get());
    }
    worker_->wake();
}

void WebClient::poll() {
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->finished.empty()) return;
        // `handover` is empty here, so the swap empties `finished` while both buffers keep their
        // capacity, and the requests are filled in without the lock.
        worker_->handover.swap(worker_->finished);
    }
    for (auto& job : worker_->handover) {
        WebRequest& request = *job->request;
        request.status_ = job->status;
        request.body_ = std::move(job->body);
        request.error_ = std::move(job->error);
        request.done_ = true;
        --worker_->pending;
    }
    worker_->handover.clear();
}

int WebClient::pending() const { return worker_->pending; }

}  // namespace engine
