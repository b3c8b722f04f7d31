/*
 * Turns parsed data into a sound recipe that the synthesiser can render without checking it again.
 * The describe functions map data names to members, the field codec fills the struct through them,
 * and checkRecipe then tests ranges from the whole sound down to each layer and vowel. Checking
 * stops at the first problem, which is reported with the path of the offending value. The same
 * reader serves file loading and the data check registered at the end.
 */
#include "platform/audio/SoundRecipe.h"

#include <array>
#include <cmath>

#include "engine/PlainDataContext.h"
#include "platform/scene_io/DataKinds.h"
#include "platform/scene_io/JsonReader.h"

namespace engine {
namespace {

// Range checks after the fields have read, naming the value's pointer.
class RangeCheck {
public:
    explicit RangeCheck(PlainDataContext& ctx) : ctx_(ctx) {}

    // The limits themselves are allowed. The path scope is opened only on failure, so the key is
    // added to the path just while the error is recorded.
    bool number(std::string_view key, float value, float low, float high) {
        if (std::isfinite(value) && value >= low && value <= high) return true;
        PathScope at(ctx_, key);
        return ctx_.error(format(value) + " is outside " + format(low) + " to " + format(high));
    }
    bool list(std::string_view key, const std::vector<float>& values, size_t minCount, size_t maxCount, float low,
              float high) {
        // Stays open for the whole loop, so a bad second frequency is reported under
        // "frequency/1".
        PathScope at(ctx_, key);
        if (values.size() < minCount || values.size() > maxCount)
            return ctx_.error("needs " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " values, has " +
                              std::to_string(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            if (!number(std::to_string(i), values[i], low, high)) return false;
        return true;
    }

private:
    // std::to_string writes six decimals, so 0.1 arrives as "0.100000" and is cut to "0.1". For 10
    // the zeros go only as far as the point, which is then dropped too, leaving "10" and not "1".
    static std::string format(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    PlainDataContext& ctx_;
};

// Relies on checkRecipe having accepted the length and sample rate already, since both serve as
// limits here.
bool checkLayer(const SoundRecipe& recipe, const SoundRecipe::Layer& layer, PlainDataContext& ctx) {
    using Wave = SoundRecipe::Wave;
    RangeCheck check(ctx);
    // Half the sample rate is the highest frequency the samples can carry: 22050 Hz at 44100.
    const float nyquist = static_cast<float>(recipe.sampleRate) / 2;
    if (!check.number("start", layer.start, 0, recipe.length) || !check.number("length", layer.length, 0, recipe.length) ||
        !check.number("gain", layer.gain, 0, 8) || !check.number("attack", layer.attack, 0, recipe.length) ||
        !check.number("decay", layer.decay, 0, 60) || !check.number("release", layer.release, 0, recipe.length) ||
        !check.number("resonance", layer.resonance, 0.1f, 30) || !check.number("interval", layer.interval, 0, SoundRecipe::kMaxLength) ||
        !check.number("jitter", layer.jitter, 0, 1) || !check.number("repeatGain", layer.repeatGain, 0, 2) ||
        !check.number("drive", layer.drive, 0, 10))
        return false;
    if (layer.repeat < 1 || layer.repeat > SoundRecipe::kMaxRepeats) {
        PathScope at(ctx, "repeat");
        return ctx.error(std::to_string(layer.repeat) + " is outside 1 to " + std::to_string(SoundRecipe::kMaxRepeats));
    }
    // Noise has no pitch and a voice takes its pitch from its vowels, so for these two a frequency
    // list is an error and not silently ignored.
    const bool tonal = layer.wave != Wave::Noise && layer.wave != Wave::Voice;
    if (tonal && !check.list("frequency", layer.frequency, 1, 2, 1, nyquist)) return false;
    if (!tonal && !layer.frequency.empty()) {
        PathScope at(ctx, "frequency");
        return ctx.error("only sine, square, saw and triangle layers have a frequency");
    }
    // The lower limit of 10 also keeps the glide between two cutoffs from dividing by zero.
    // Without a filter the list is not looked at.
    if (layer.filter != SoundRecipe::Filter::None && !check.list("cutoff", layer.cutoff, 1, 2, 10, nyquist)) return false;
    if (layer.wave == Wave::Voice) {
        PathScope at(ctx, "vowels");
        if (layer.vowels.empty() || layer.vowels.size() > SoundRecipe::kMaxVowels)
            return ctx.error("a voice layer needs 1 to " + std::to_string(SoundRecipe::kMaxVowels) + " vowels");
        // Each point's time is the lower limit for the next, which keeps the list in time order as
        // vowelAt needs. Times 0, 0.2, 0.1 fail at the third point; two equal times pass. Exactly
        // three formants are required because the synthesiser indexes all three.
        float previous = 0;
        for (size_t i = 0; i < layer.vowels.size(); ++i) {
            const SoundRecipe::Vowel& v = layer.vowels[i];
            PathScope item(ctx, std::to_string(i));
            if (!check.number("at", v.at, previous, recipe.length) || !check.list("formants", v.formants, 3, 3, 50, nyquist) ||
                !check.number("level", v.level, 0, 4) || !check.number("pitch", v.pitch, 40, 1000))
                return false;
            previous = v.at;
        }
    } else if (!layer.vowels.empty()) {
        PathScope at(ctx, "vowels");
        return ctx.error("only voice layers have vowels");
    }
    return true;
}

// The order matters: length and sample rate must be known good before the layers are measured
// against them.
bool checkRecipe(const SoundRecipe& recipe, PlainDataContext& ctx) {
    RangeCheck check(ctx);
    if (!check.number("length", recipe.length, 0.01f, SoundRecipe::kMaxLength) || !check.number("peak", recipe.peak, 0.01f, 0.99f))
        return false;
    if (recipe.sampleRate < 8000 || recipe.sampleRate > 48000) {
        PathScope at(ctx, "sampleRate");
        return ctx.error(std::to_string(recipe.sampleRate) + " is outside 8000 to 48000");
    }
    // Stays open to the end of the function, so the scopes opened for each layer nest inside it
    // and give paths such as "/layers/2/gain".
    PathScope at(ctx, "layers");
    if (recipe.layers.empty() || recipe.layers.size() > SoundRecipe::kMaxLayers)
        return ctx.error("a sound needs 1 to " + std::to_string(SoundRecipe::kMaxLayers) + " layers");
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        PathScope item(ctx, std::to_string(i));
        if (!checkLayer(recipe, recipe.layers[i], ctx)) return false;
    }
    return true;
}

}  // namespace

void SoundRecipe::Vowel::describe(FieldList<Vowel>& f) {
    f.field("at", &Vowel::at).field("formants", &Vowel::formants).field("level", &Vowel::level).field("pitch", &Vowel::pitch);
}

void SoundRecipe::Layer::describe(FieldList<Layer>& f) {
    f.field("wave", &Layer::wave)
        .field("start", &Layer::start)
        .field("length", &Layer::length)
        .field("frequency", &Layer::frequency)
        .field("gain", &Layer::gain)
        .field("attack", &Layer::attack)
        .field("decay", &Layer::decay)
        .field("release", &Layer::release)
        .field("filter", &Layer::filter)
        .field("cutoff", &Layer::cutoff)
        .field("resonance", &Layer::resonance)
        .field("repeat", &Layer::repeat)
        .field("interval", &Layer::interval)
        .field("jitter", &Layer::jitter)
        .field("repeatGain", &Layer::repeatGain)
        .field("drive", &Layer::drive)
        .field("vowels", &Layer::vowels);
}

// Only length and layers are marked Required. The defaults of the other members are in the struct.
void SoundRecipe::describe(FieldList<SoundRecipe>& f) {
    f.field("length", &SoundRecipe::length, Required)
        .field("peak", &SoundRecipe::peak)
        .field("sampleRate", &SoundRecipe::sampleRate)
        .field("seed", &SoundRecipe::seed)
        .field("layers", &SoundRecipe::layers, Required);
}

std::span<const EnumName<SoundRecipe::Wave>> enumNames(SoundRecipe::Wave) {
    using W = SoundRecipe::Wave;
    // Static storage is needed because the returned span only points at the table. The strings are
    // the spellings used in recipe data, so changing one breaks the files that use it.
    static constexpr std::array<EnumName<W>, 6> names{{
        {"noise", W::Noise}, {"sine", W::Sine}, {"square", W::Square}, {"saw", W::Saw}, {"triangle", W::Triangle}, {"voice", W::Voice},
    }};
    return names;
}

std::span<const EnumName<SoundRecipe::Filter>> enumNames(SoundRecipe::Filter) {
    using F = SoundRecipe::Filter;
    static constexpr std::array<EnumName<F>, 4> names{{
        {"none", F::None}, {"lowpass", F::Lowpass}, {"highpass", F::Highpass}, {"bandpass", F::Bandpass},
    }};
    return names;
}

std::optional<SoundRecipe> readSoundRecipe(const Value& value, std::string& error) {
    PlainDataContext ctx("a sound recipe");
    SoundRecipe recipe;
    // The range check runs only if reading succeeded, so it never judges a half-filled recipe.
    if (!FieldCodec<SoundRecipe>::read(value, recipe, ctx) || !checkRecipe(recipe, ctx)) {
        error = ctx.firstError();
        return std::nullopt;
    }
    return recipe;
}

std::optional<SoundRecipe> readSoundRecipeFile(const std::filesystem::path& file, const std::string& label,
                                               std::string& error) {
    LoadErrors errors;
    const std::optional<Value> value = readJsonFile(file, label, errors);
    if (!value) {
        // The first load error is used when there is one; the fallback keeps the message from
        // being empty.
        error = errors.empty() ? label + ": cannot read" : errors.all().front().text();
        return std::nullopt;
    }
    auto recipe = readSoundRecipe(*value, error);
    if (!recipe) error = label + ": " + error;
    return recipe;
}

namespace {

// Every recipe is checked with the scenes, named by one or not, and the fuzzer feeds the reader.
void checkSoundRecipe(const Value& data, const DataFile& file, LoadErrors& errors) {
    std::string error;
    if (readSoundRecipe(data, error)) return;
    // Splits "/layers/0/gain: 9 is outside 0 to 8" at the first separator into path and message.
    // If there is no separator the message is the whole text, as adding 2 to npos would wrap round
    // and cut off its first character.
    const auto colon = error.find(": ");
    errors.add({file.label, error.substr(0, colon), colon == std::string::npos ? error : error.substr(colon + 2)});
}

// Initialising this constant is what registers the check, before anything here is called; its
// value is not read.
[[maybe_unused]] const bool checked = DataKinds::add({"sound recipe", "sounds/**.json", &checkSoundRecipe});

}  // namespace

}  // namespace engine
