#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/TextEnums.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

// The faces texts are drawn in, one per style; a runtime's service, loaded once at start-up.
// Fonts are immutable once baked, so runtimes (tests, benchmarks) may share them.
class FontLibrary {
public:
    FontLibrary(std::shared_ptr<const Font> regular, std::shared_ptr<const Font> bold);

    // DejaVu Sans and DejaVu Sans Bold from `folder`; nothing with `error` naming the file that
    // failed.
    static std::optional<FontLibrary> load(const std::filesystem::path& folder, std::string& error,
                                           const FontOptions& options = {});
    // Where the system's font package puts them.
    static std::filesystem::path systemFolder();

    static FontLibrary& install(Runtime& runtime, FontLibrary fonts);

    const Font& font(FontStyle style) const { return style == FontStyle::Bold ? *bold_ : *regular_; }

private:
    std::shared_ptr<const Font> regular_;
    std::shared_ptr<const Font> bold_;
};

}  // namespace engine::ui
