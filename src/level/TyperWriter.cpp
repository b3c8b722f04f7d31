/*
 * Takes over a Text's content at creation, blanks it and appends it back character by character
 * from a routine.
 */
#include "level/TyperWriter.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "platform/ui/Text.h"

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`, so a character is never cut in half.
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    // For example, 0xC3 leads a two-byte character; a stray continuation byte (0x80 to 0xBF) falls
    // through to 1, so the loop still advances.
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void TyperWriter::awake() {
    txt.reset(getComponent<engine::ui::Text>());
    if (!txt) {
        engine::Log::error("TyperWriter on '" + gameObject().name() + "' has no Text on its object to type");
        return;
    }
    story = txt->text;
    txt->text.clear();
    txt->text.reserve(story.size());
    startRoutine(typeStory());
}

engine::Routine TyperWriter::typeStory() {
    for (size_t at = 0; at < story.size();) {
        // Cut to what is left, so a sequence truncated at the end is not read past.
        const size_t length = std::min(sequenceLength(static_cast<unsigned char>(story[at])), story.size() - at);
        // The widget may be gone after a wait.
        if (!txt) co_return;
        txt->text.append(story, at, length);
        at += length;
        co_await engine::seconds(textTimer);
    }
}

STEADY_REGISTER(TyperWriter) { r.field("textTimer", &TyperWriter::textTimer); }
