/*
 * Reads typed text as a frame, a time or a marker, deciding by its first characters, and checks
 * the value against what is known of the run. Once a form is chosen the text is held to it: a bad
 * frame number is an error, not tried as a marker. Failures go through one lambda that fills the
 * caller's error line. A marker found is a pointer into the run's markers, which must outlive the
 * moment.
 */
#include "kestova/player/moment/run_moment.h"

#include <charconv>
#include <cstdio>

#include "kestova/files/shown_name.h"
#include "kestova/platform/seconds_text.h"

namespace kestova::player {

namespace {

// The whole text must be digits: a sign, a space, a trailing letter or a value past 64 bits gives
// nothing.
std::optional<std::uint64_t> Digits(std::string_view text)
{
    std::uint64_t value = 0;
    auto const [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}

std::optional<RunMoment> ReadRunMoment(std::string_view text, KnownRun const& run, std::string& error)
{
    // Takes `text` by reference, so messages after the trim below quote the text without its outer
    // spaces.
    auto fail = [&](std::string_view what) -> std::optional<RunMoment> {
        error = ShownName(text);
        (error += ": ") += what;
        return std::nullopt;
    };
    auto const first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return fail("no time, frame or marker given: 61.4 (seconds), #2311 (a frame) or a marker (WipeTour1, BoxGrow:2)");
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    RunMoment moment;
    char words[96];
    // An "f" needs a digit right after it to mean a frame, which leaves "finale" to be read as a
    // marker; "#" is a frame whatever follows.
    if (text.front() == '#' || ((text.front() == 'f' || text.front() == 'F') && text.size() > 1 && IsDigit(text[1]))) {
        auto const frame = Digits(text.substr(1));
        if (!frame)
            return fail("a frame is #N, N counting from 0");
        // Frames count from 0, so with 4467 frames 4466 is the last accepted and 4467 is refused.
        if (run.frames > 0 && *frame >= run.frames) {
            std::snprintf(words, sizeof words, "past the end of the run (frames 0 to %llu)", static_cast<unsigned long long>(run.frames - 1));
            return fail(words);
        }
        moment.kind = RunMoment::Kind::Frame;
        moment.frame = *frame;
        return moment;
    }
    if (IsDigit(text.front()) || text.front() == '.') {
        std::string number(text);
        // One trailing "s" is dropped, "61.4s" becoming "61.4"; the first character is a digit or
        // a dot, so the number is never left empty.
        if (number.back() == 's' || number.back() == 'S')
            number.pop_back();
        auto const seconds = ParseSeconds(number);
        if (!seconds)
            return fail("not a time, frame or marker: 61.4 (seconds), #2311 (a frame) or a marker (WipeTour1, BoxGrow:2)");
        // The end itself is allowed: in a run of 104.19 s, 104.19 is a valid time.
        if (run.seconds > 0 && *seconds > run.seconds) {
            std::snprintf(words, sizeof words, "past the end of the run (%.3f s)", run.seconds);
            return fail(words);
        }
        moment.kind = RunMoment::Kind::Seconds;
        moment.seconds = *seconds;
        return moment;
    }
    if (!IsLetter(text.front()))
        return fail("not a time, frame or marker: 61.4 (seconds), #2311 (a frame) or a marker (WipeTour1, BoxGrow:2)");
    auto const reference = ParseMarkerReference(text);
    if (!reference)
        return fail("a marker is NAME or NAME:N, N counting from 1");
    moment.kind = RunMoment::Kind::Marker;
    moment.marker = *reference;
    // Here `found` stays nullptr although the reading succeeds, so a caller that gave no markers
    // must look the reference up later.
    if (!run.markers_known)
        return moment;
    unsigned long seen = 0;
    moment.found = FindMarker(*reference, run.markers, &seen);
    if (moment.found)
        return moment;
    // With none found, `seen` is below the count asked for and tells an unknown name from one that
    // comes too few times.
    if (seen == 0)
        return fail("no marker of that name in the run");
    return fail(seen == 1 ? std::string("the marker comes once only") : "the marker comes " + std::to_string(seen) + " times only");
}

}
