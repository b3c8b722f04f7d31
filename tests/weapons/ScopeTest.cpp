/*
 * Checks which sprite a Scope puts on the Image beside it, given the WeaponRack of the object it
 * refers to. Each pass builds a fresh runtime, wakes the overlay only once its list, reference and
 * fallback sprite are set, runs one frame and then reads the sprite back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Runtime.h"
#include "platform/kit/WeaponRack.h"
#include "platform/ui/Image.h"
#include "weapons/Scope.h"

// The scope picture is the starting gun's; a gun with no picture leaves the image as it was.
TEST(Scope, ShowsThePictureOfTheGunTheLevelStartsWith) {
    auto picture = [](int w) {
        auto s = std::make_shared<engine::ui::Sprite>();
        s->size = {static_cast<float>(w), 1};
        return engine::AssetRef<engine::ui::Sprite>(s);
    };
    const auto fallback = picture(1);
    for (int first : {0, 2, 5}) {
        engine::Runtime runtime;
        engine::GameObject& player = runtime.createObject("Player");
        player.addComponent<engine::kit::WeaponRack>().firstWeapon = first;
        engine::GameObject& overlay = runtime.createObject("Scope");
        overlay.setActive(false);
        auto& image = overlay.addComponent<engine::ui::Image>();
        image.sprite = fallback;
        auto& scope = overlay.addComponent<Scope>();
        scope.scopes = {picture(10), picture(11), picture(12)};
        scope.referenceObject.reset(&player);
        overlay.setActive(true);
        runtime.frame(1.0f / 60);
        // Widths serve as labels: index 2 gives 12, while 5 lies past the three pictures and
        // leaves the fallback's 1.
        EXPECT_EQ(image.sprite->size.x, first < 3 ? 10 + first : 1) << "first weapon " << first;
    }
}
