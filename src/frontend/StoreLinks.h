#pragma once
#include <string>
#include <string_view>

// The outside pages the front end opens in the browser.
class StoreLinks {
public:
    // The app store's details page of an application; its identifier goes in the query key `id`.
    static constexpr std::string_view StoreDetailsPageUrl = "https://apps.steadyaim.example/store/apps/details";

    static std::string storeDetailsPage(std::string_view applicationId) {
        std::string url(StoreDetailsPageUrl);
        url += "?id=";
        url += applicationId;
        return url;
    }
};
