/*
 * Pairs a regular and a bold face and hands them to a runtime as a service. The constructor lets a
 * missing bold fall back to the regular face, so both pointers are set afterwards and font() needs
 * no check.
 */
#include "platform/ui/FontLibrary.h"

#include <stdexcept>
#include <utility>

#include "engine/Runtime.h"

namespace engine::ui {

FontLibrary::FontLibrary(std::shared_ptr<const Font> regular, std::shared_ptr<const Font> bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {
    if (!regular_) throw std::invalid_argument("a font library needs a regular font");
    if (!bold_) bold_ = regular_;
}

std::optional<FontLibrary> FontLibrary::load(const std::filesystem::path& folder, std::string& error,
                                             const FontOptions& options) {
    // Stricter than the constructor: if either file fails, there is no library and `error` stays
    // as Font::load left it.
    auto regular = Font::load(folder / "DejaVuSans.ttf", error, options);
    if (!regular) return std::nullopt;
    auto bold = Font::load(folder / "DejaVuSans-Bold.ttf", error, options);
    if (!bold) return std::nullopt;
    return FontLibrary(std::move(regular), std::move(bold));
}

std::filesystem::path FontLibrary::systemFolder() { return "/usr/share/fonts/truetype/dejavu"; }

FontLibrary& FontLibrary::install(Runtime& runtime, FontLibrary fonts) {
    return runtime.services().emplace<FontLibrary>(std::move(fonts));
}

}  // namespace engine::ui
