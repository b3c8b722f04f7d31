#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {
namespace {

struct Loaded {
    CurlLibrary calls;
    std::string error;  // empty when `calls` is complete
};

template <typename Fn>
bool find(void* library, const char* name, Fn& out, std::string& error) {
    out = reinterpret_cast<Fn>(dlsym(library, name));
    if (!out && error.empty()) error = std::string("libcurl has no ") + name;
    return out != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Local, so its symbols stay out of the search path of everything loaded after it.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) {
        const char* why = dlerror();
        loaded.error = std::string("libcurl could not be loaded: ") + (why ? why : "unknown reason");
        return loaded;
    }
    CurlLibrary& c = loaded.calls;
    std::string& e = loaded.error;
    find(library, "curl_global_init", c.global_init, e);
    find(library, "curl_easy_init", c.easy_init, e);
    find(library, "curl_easy_setopt", c.easy_setopt, e);
    find(library, "curl_easy_getinfo", c.easy_getinfo, e);
    find(library, "curl_easy_strerror", c.easy_strerror, e);
    find(library, "curl_easy_cleanup", c.easy_cleanup, e);
    find(library, "curl_multi_init", c.multi_init, e);
    find(library, "curl_multi_add_handle", c.multi_add_handle, e);
    find(library, "curl_multi_remove_handle", c.multi_remove_handle, e);
    find(library, "curl_multi_perform", c.multi_perform, e);
    find(library, "curl_multi_info_read", c.multi_info_read, e);
    find(library, "curl_multi_poll", c.multi_poll, e);
    find(library, "curl_multi_wakeup", c.multi_wakeup, e);
    find(library, "curl_multi_cleanup", c.multi_cleanup, e);
    if (e.empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) e = "libcurl did not start";
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    error = loaded.error;
    return loaded.error.empty() ? &loaded.calls : nullptr;
}

}  // namespace engine
