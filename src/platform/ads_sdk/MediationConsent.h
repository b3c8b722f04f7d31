#pragma once
#include <map>
#include <mutex>
#include <string>

namespace engine::ads {

// The partner networks' privacy signals. They are global to the SDK: once set they go with every
// later request. Any thread may set them; `snapshot` is what a request made now carries, keyed
// "partner.setting" ("ironSource.consent" = "true").
class MediationConsent {
public:
    void setIronSourceConsent(bool consent) { set("ironSource.consent", consent); }
    void setIronSourceMetaData(const std::string& key, const std::string& value) { set("ironSource." + key, value); }
    void setDtExchangeGdprConsent(bool consent) { set("dtExchange.gdprConsent", consent); }
    void setDtExchangeCcpaString(const std::string& value) { set("dtExchange.ccpaString", value); }
    void setAppLovinHasUserConsent(bool consent) { set("appLovin.hasUserConsent", consent); }
    void setAppLovinDoNotSell(bool doNotSell) { set("appLovin.doNotSell", doNotSell); }
    void setAppLovinIsAgeRestrictedUser(bool restricted) { set("appLovin.isAgeRestrictedUser", restricted); }
    // The fourth partner takes plain metadata ("gdpr.consent", "privacy.consent").
    void setPartnerMetaData(const std::string& key, const std::string& value) { set("partner." + key, value); }

    std::map<std::string, std::string> snapshot() const {
        std::lock_guard lock(mutex_);
        return values_;
    }

private:
    void set(const std::string& key, bool value) { set(key, std::string(value ? "true" : "false")); }
    void set(const std::string& key, const std::string& value) {
        std::lock_guard lock(mutex_);
        values_[key] = value;
    }

    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
};

}  // namespace engine::ads
