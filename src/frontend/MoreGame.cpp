/*
 * Keeps one object alive across scenes and fills two static lists, store links and pictures, from
 * comma-separated text in the preferences. Its start begins the sheet fetch and schedules
 * DownloadImages after a fixed delay, which gives the fetch time to save new values. The two are
 * not otherwise tied together: if the fetch is slow or fails, the values saved earlier are used.
 * Each picture then loads in its own routine and fills its own slot.
 */
#include "frontend/MoreGame.h"

#include <span>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "frontend/SheetDataClient.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SpriteImages.h"

engine::Ref<MoreGame> MoreGame::instance;

namespace {

// Empty parts are kept so positions hold: "a,,b" gives "a", "" and "b". Empty text gives one empty
// part, so callers test for it first.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return parts;
        from = comma + 1;
    }
}

}  // namespace

void MoreGame::awake() {
    if (MoreGame* registered = instance.get(); registered && &registered->runtime() == &runtime()) {
        // A second copy in the same runtime removes its whole object; an instance from another
        // runtime does not count.
        if (registered != this) runtime().destroy(gameObject());
        return;
    }
    instance.reset(this);
    scenes().dontDestroyOnLoad(gameObject());
    // The lists are static and outlive the object, so a new first instance starts them empty.
    MoreGameLinks.clear();
    moreGameImage.clear();
}

void MoreGame::start() {
    // A duplicate that awake has given up must not start a second fetch.
    if (instance.get() != this) return;
    if (auto* sheet = gameObject().getComponent<SheetDataClient>()) sheet->Connect();
    invoke("DownloadImages", static_cast<float>(moreGameLoadingTime));
}

void MoreGame::DownloadImages() {
    const engine::PreferenceStore& store = engine::Prefs::store();
    const std::string links = store.getString(MoreGameLink, "");
    if (!links.empty()) MoreGameLinks = split(links);
    const std::string images = store.getString(MoreGameImageLink, "");
    if (images.empty()) return;
    std::vector<std::string> addresses = split(images);
    if (addresses.size() > kMaxPictures) {
        engine::Log::warning("MoreGame: " + std::to_string(addresses.size()) + " pictures listed; the first " +
                             std::to_string(kMaxPictures) + " are fetched");
        addresses.resize(kMaxPictures);
    }
    // The slots exist before any routine starts, because downloads may end in any order and write
    // by index.
    moreGameImage.assign(addresses.size(), std::nullopt);
    for (std::size_t slot = 0; slot < addresses.size(); ++slot) startRoutine(download(slot, addresses[slot]));
}

// The address is taken by value, since the routine outlives the caller's list while it waits
// between frames.
engine::Routine MoreGame::download(std::size_t slot, std::string url) {
    engine::Log::info("ImageURL:" + engine::Log::printable(url));
    engine::WebLimits limits;
    limits.maxBytes = kMaxPictureBytes;
    limits.timeoutSeconds = 30;
    auto request = engine::WebClient::of(runtime()).get(url, limits);
    while (!request->done()) co_await engine::nextFrame();
    if (!request->ok()) {
        engine::Log::error("MoreGame: picture " + engine::Log::printable(url) + " could not be downloaded: " +
                           request->error());
        co_return;
    }
    const std::string& bytes = request->text();
    std::string error;
    auto picture = engine::SpriteImages::decodePng(
        std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), error);
    if (!picture) {
        engine::Log::error("MoreGame: picture " + engine::Log::printable(url) + " refused: " + error);
        co_return;
    }
    // The list may have been cleared or shortened during the wait, so the slot is checked again.
    if (slot < moreGameImage.size()) moreGameImage[slot] = std::move(*picture);
}

STEADY_REGISTER(MoreGame) {
    r.field("moreGameLoadingTime", &MoreGame::moreGameLoadingTime).method("DownloadImages", &MoreGame::DownloadImages);
}
