/*
 * Synthesises short sounds from text settings. `synthesise` reads the settings, lays the beats out
 * in time and lets `addNote` add the notes onto one buffer of samples. The sum may exceed any
 * range on the way, since `waveFile` scales the finished buffer to the wanted volume before it
 * writes 16-bit samples.
 */
#include "art_baker/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/core.h>

#include "art_baker/expression.h"
#include "base/number.h"
#include "base/random.h"

namespace kingdom::art {
namespace {

constexpr int kSampleRate = 22050;
constexpr double kAttackSeconds = 0.004;  // a sudden start would crack
constexpr double kLongestSeconds = 60;

/// The loudness of a tone's harmonics, the fundamental first; noise has none.
std::vector<double> harmonics(std::string_view voice) {
    if (voice == "pure") return {1};
    // The position in the list is the multiple of the pitch, so the zeros hold the places of
    // silent harmonics: 0.35 belongs to the third.
    if (voice == "bell") return {1, 0, 0.35, 0, 0.15, 0, 0.06};
    if (voice == "harp") return {1, 0.45, 0.2, 0.08};
    if (voice == "horn") return {1, 0.8, 0.6, 0.4, 0.25, 0.12};
    // `addNote` takes an empty list as the sign for noise.
    if (voice == "noise") return {};
    throw ArtError(fmt::format("\"{}\" is none of the voices pure, bell, harp, horn and noise", voice));
}

/// Of a note such as "C5", "F#4" or "Bb3", in hertz.
double pitch(std::string_view note) {
    // A letter's index is its number of semitones above C, with spaces where the sharps lie: C 0,
    // D 2, E 4, F 5, G 7, A 9, B 11.
    constexpr std::string_view kScale = "C D EF G A B";
    const std::size_t letter = note.size() < 2 ? std::string_view::npos : kScale.find(note.front());
    if (letter == std::string_view::npos) throw ArtError(fmt::format("\"{}\" is not a note such as C5 or F#4", note));
    const int shift = (note[1] == '#') - (note[1] == 'b');
    // "A4" gives 12 * 4 + 9 = 57, exactly 440 hertz. "Bb3" gives 12 * 3 + 11 - 1 = 46, eleven
    // semitones lower, or about 233 hertz.
    const double semitone = 12 * toNumber(note.substr(shift == 0 ? 1 : 2)) + static_cast<double>(letter) + shift;
    constexpr double kConcertPitch = 440;
    constexpr double kConcertSemitone = 57;  // A4
    return kConcertPitch * std::exp2((semitone - kConcertSemitone) / 12);
}

// `step` is the seconds from one beat to the next, `ring` the seconds that a note lasts, and
// `slide` the semitones that its pitch moves in that time. What a sound leaves out keeps the value
// given here.
struct Settings {
    std::string notes = "A4";
    std::vector<double> harmonics{1};
    double step = 0.1;
    double ring = 0.3;
    double slide = 0;
    double volume = 0.5;
};

Settings readSettings(const StringMap<std::string>& given) {
    Settings settings;
    // Points into the local `settings`, so one lookup finds the field to write for any numeric
    // name.
    const StringMap<double*> numbers{
        {"step", &settings.step}, {"ring", &settings.ring}, {"slide", &settings.slide}, {"volume", &settings.volume}};
    for (const auto& [name, value] : given) {
        if (const auto number = numbers.find(name); number != numbers.end()) {
            *number->second = toNumber(value);
        } else if (name == "notes") {
            settings.notes = value;
        } else if (name == "voice") {
            settings.harmonics = harmonics(value);
        } else {
            throw ArtError(fmt::format("a sound has no setting \"{}\"", name));
        }
    }
    return settings;
}

// Adds one note to what the buffer holds, so notes may overlap. `start` must not exceed the size
// of the buffer, or the unsigned subtraction for `length` would wrap round.
void addNote(const Settings& settings, double hertz, std::size_t start, std::vector<double>& samples) {
    // Seeded with the start, so the same settings yield the same noise each time.
    Random random(start);
    double phase = 0;
    double noise = 0;
    const auto length = std::min(static_cast<std::size_t>(settings.ring * kSampleRate), samples.size() - start);
    for (std::size_t index = 0; index < length; ++index) {
        const double seconds = static_cast<double>(index) / kSampleRate;
        const double progress = seconds / settings.ring;
        // A slide of 12 doubles the frequency by the end of the ring. The phase is summed step by
        // step, since computing it from the current pitch and the time would distort a sliding
        // tone.
        const double advance = 2 * std::numbers::pi * hertz * std::exp2(settings.slide * progress / 12) / kSampleRate;
        phase += advance;

        // Noise is dulled above the note's pitch.
        noise = std::lerp(noise, 2 * random.unit() - 1, std::min(advance, 1.0));
        double value = settings.harmonics.empty() ? noise : 0;
        double multiple = 0;
        for (const double loudness : settings.harmonics) value += loudness * std::sin(phase * ++multiple);
        // The attack rises over the first 88 samples or so. The cubic fade is down to an eighth
        // halfway through and reaches zero at the end, so the note does not stop with a click.
        samples[start + index] += value * std::min(seconds / kAttackSeconds, 1.0) * std::pow(1 - progress, 3);
    }
}

std::string littleEndian(std::size_t number, int bytes) {
    std::string result;
    // The lowest byte goes first: 22050, or 0x5622, becomes 22 56.
    for (int index = 0; index < bytes; ++index) result += static_cast<char>(number >> 8 * index);
    return result;
}

/// One channel of 16 bits, its loudest sample at `volume`.
std::string waveFile(const std::vector<double>& samples, double volume) {
    // Above zero, so that a sound made of rests alone does not divide by zero.
    double peak = 1e-9;
    for (const double sample : samples) peak = std::max(peak, std::abs(sample));
    std::string data;
    const double gain = std::clamp(volume, 0.0, 1.0) * INT16_MAX / peak;
    // A negative sample wraps when it becomes unsigned, and its two lowest bytes are the two's
    // complement that the format wants: -2 is written as FE FF.
    for (const double sample : samples) data += littleEndian(static_cast<std::size_t>(std::lround(sample * gain)), 2);

    // RIFF pads chunks of odd length. None arises here, with 16 bytes of format and two for each
    // sample.
    const auto chunk = [](const char* name, const std::string& content) {
        return name + littleEndian(content.size(), 4) + content;
    };
    constexpr std::size_t kUncompressed = 1, kChannels = 1, kSampleBytes = 2;
    const std::string format = littleEndian(kUncompressed, 2) + littleEndian(kChannels, 2) +
                               littleEndian(kSampleRate, 4) + littleEndian(kSampleRate * kSampleBytes, 4) +
                               littleEndian(kSampleBytes, 2) + littleEndian(8 * kSampleBytes, 2);
    return chunk("RIFF", "WAVE" + chunk("fmt ", format) + chunk("data", data));
}

}  // namespace

std::string synthesise(const StringMap<std::string>& given) {
    const Settings settings = readSettings(given);
    const auto beats = split(settings.notes, ',');
    // The last beat starts after all the steps and then rings out: "C5,E5,-,G5" with the defaults
    // lasts 0.1 * 3 + 0.3 = 0.6 seconds.
    const double seconds = settings.step * static_cast<double>(beats.size() - 1) + settings.ring;
    // Tested before the buffer is allocated and before `addNote` divides by `ring`. A step of 0 is
    // allowed and sounds all beats at once.
    if (settings.step < 0 || settings.ring <= 0 || seconds > kLongestSeconds) {
        throw ArtError(fmt::format("a sound lasts more than 0 and at most {} seconds", kLongestSeconds));
    }

    std::vector<double> samples(static_cast<std::size_t>(seconds * kSampleRate) + 1);
    for (std::size_t beat = 0; beat < beats.size(); ++beat) {
        // A rest adds nothing but still takes up its step.
        if (beats[beat] == "-") continue;
        const auto start = static_cast<std::size_t>(settings.step * static_cast<double>(beat) * kSampleRate);
        // Notes joined by "+", as in "C4+E4+G4", start together as a chord.
        for (const std::string_view note : split(beats[beat], '+')) addNote(settings, pitch(note), start, samples);
    }
    return waveFile(samples, settings.volume);
}

}  // namespace kingdom::art
