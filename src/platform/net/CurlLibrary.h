#pragma once
#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl calls the web client makes, looked up in the library when the first client is
// made rather than linked into the game: libcurl brings some thirty libraries of its own (TLS,
// Kerberos, LDAP, ...) that every start would otherwise load and search, and most starts never
// download anything. Loaded once, kept for the life of the process.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;

    // The loaded and initialised library, or nullptr with `error` saying why not (the same
    // answer on every call).
    static const CurlLibrary* get(std::string& error);
};

}  // namespace engine
