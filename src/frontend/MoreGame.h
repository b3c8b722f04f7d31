#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/render/Image.h"

// Drives the remote settings: once per run of the app it starts the spreadsheet fetch of the
// SheetDataClient beside it and, `moreGameLoadingTime` seconds later, downloads the promoted
// games' pictures from the saved addresses. The first one created serves every scene.
class MoreGame : public engine::Behaviour {
public:
    static constexpr const char* MoreGameLink = "MoreGamesLinks";
    static constexpr const char* MoreGameImageLink = "MoreGameImageLink";
    static constexpr const char* Version = "Version";
    // At most this many pictures, each at most kMaxPictureBytes, are fetched.
    static constexpr std::size_t kMaxPictures = 8;
    static constexpr std::size_t kMaxPictureBytes = 4u << 20;

    static engine::Ref<MoreGame> instance;
    int moreGameLoadingTime = 8;

    // The promoted games' store links, and their pictures in the same order; a slot stays empty
    // until its picture has arrived and decoded, and for good if it failed.
    static inline std::vector<std::string> MoreGameLinks;
    static inline std::vector<std::optional<engine::Image>> moreGameImage;

    void DownloadImages();

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine download(std::size_t slot, std::string url);
};
