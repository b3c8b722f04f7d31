#include "ads/DelayAdsDisplayer.h"

#include <sstream>

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/ui/Text.h"

engine::Ref<DelayAdsDisplayer> DelayAdsDisplayer::instance;

namespace {

// 3 reads "3", 2.5 reads "2.5".
std::string secondsText(float seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace

void DelayAdsDisplayer::awake() {
    instance.reset(this);
    runtime().dontDestroyOnLoad(gameObject());
}

void DelayAdsDisplayer::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void DelayAdsDisplayer::ShowDelayAd(AdType adType, float Delay) { startRoutine(countdown(adType, Delay)); }

engine::Routine DelayAdsDisplayer::countdown(AdType adType, float Delay) {
    if (popup) popup->setActive(true);
    counter = Delay;
    while (counter >= 0) {
        if (counterText) counterText->setText(secondsText(counter));
        co_await engine::WaitAwaiter(sec1);
        counter -= 1;
    }
    if (popup) popup->setActive(false);
    AdsManager* ads = AdsManager::Instance(runtime());
    if (!ads) co_return;
    ads->showingAd = true;
    if (adType == AdType::openApp)
        ads->ShowLoadedAppOpen();
    else
        ads->ShowLoadedInterstitial();
}

STEADY_REGISTER(DelayAdsDisplayer) {
    r.field("popup", &DelayAdsDisplayer::popup).field("counterText", &DelayAdsDisplayer::counterText);
}
