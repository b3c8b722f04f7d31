/*
 * Checks web addresses and keeps the application's settings, passing on to the host what needs the
 * platform. An address must pass isOpenableURL before it reaches the host, and lastOpenedURL_
 * changes only after the host took it or when there is no host. The host is optional, so it is
 * tested for null before each use.
 */
#include "platform/app/Application.h"

#include <cstdio>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::size_t maxURLLength = 4096;

// Folds only `a`, and only A to Z, so `b` must already be in lower case: "HTTP" against "http"
// matches, the reverse does not.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

std::string printable(std::string_view text) { return Log::printable(text, 200); }

}  // namespace

std::string_view Application::buildVersion() { return STEADY_VERSION; }

Application::Application(Settings settings, std::unique_ptr<ApplicationHost> host)
    : settings_(std::move(settings)), host_(std::move(host)) {
    if (host_) host_->setScreenSleepAllowed(screenSleepAllowed_);
}

Application::~Application() = default;

bool Application::isOpenableURL(std::string_view url) {
    if (url.empty() || url.size() > maxURLLength) return false;
    // Printable ASCII only: a space or control character could split the address in a browser's
    // hands, and real addresses percent-encode everything else.
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) return false;
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;
    const std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    // In "//example.com/x" the slash is at 13, so 11 characters are kept. With no delimiter, npos
    // - 2 is still a huge count and substr stops at the end.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // Without an '@', npos + 1 wraps to 0 and the whole authority is kept.
    const std::string_view host = authority.substr(authority.find('@') + 1);
    return !host.empty() && host[0] != ':';
}

bool Application::openURL(std::string_view url) {
    if (!isOpenableURL(url)) {
        Log::error("refusing to open '" + printable(url) + "': only http and https addresses open");
        return false;
    }
    const std::string address(url);
    Log::info("opening " + address);
    if (host_ && !host_->openURL(address)) return false;
    lastOpenedURL_ = address;
    return true;
}

void Application::setScreenSleepAllowed(bool allowed) {
    screenSleepAllowed_ = allowed;
    if (host_) host_->setScreenSleepAllowed(allowed);
}

}  // namespace engine
