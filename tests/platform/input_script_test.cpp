/*
 * Checks the path from a text script to key presses a program can read. ParseInputScript turns
 * lines into timed events or names the first bad line, LoadInputScript does so for a file, and
 * WithQuitAtEnd makes sure that a script ends. The InputState tests feed events by hand and read
 * back the queue of presses, which is kept apart from the state of held keys.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kestova/platform/input_script.h"
#include "kestova/platform/input_state.h"

namespace kestova::platform {
namespace {

using Type = InputEvent::Type;

TEST(InputScript, ReadsEveryKindOfEventWithAbsoluteAndRelativeTimes)
{
    std::string error;
    // The relative time counts from the event before it: 0.5 + 0.25 = 0.75 s. A press and a click
    // each give two events at the same time, so six event lines make eight events. The last line
    // has a tab and a carriage return, which must count as blanks.
    auto const script = ParseInputScript("# a comment line\n"
                                         "0.5 down lshift   # held\n"
                                         "\n"
                                         "+0.25 press f1 !\n"
                                         "1 up lshift\n"
                                         "1 move 3 -4\n"
                                         "1.5 click middle 1 2\n"
                                         "2\tquit\r\n",
        error);
    ASSERT_TRUE(script) << error;
    struct Expected {
        std::uint64_t at_us;
        Type type;
        Key key;
        char32_t character;
    };
    std::vector<Expected> const expected { { 500'000, Type::KeyDown, Key::LeftShift, 0 }, { 750'000, Type::KeyDown, Key::F1, '!' },
        { 750'000, Type::KeyUp, Key::F1, 0 }, { 1'000'000, Type::KeyUp, Key::LeftShift, 0 }, { 1'000'000, Type::MouseMove, Key::None, 0 },
        { 1'500'000, Type::ButtonDown, Key::None, 0 }, { 1'500'000, Type::ButtonUp, Key::None, 0 }, { 2'000'000, Type::Quit, Key::None, 0 } };
    ASSERT_EQ(script->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto const& got = (*script)[i];
        EXPECT_EQ(got.at_us, expected[i].at_us) << i;
        EXPECT_EQ(got.event.type, expected[i].type) << i;
        EXPECT_EQ(got.event.key, expected[i].key) << i;
        EXPECT_EQ(got.event.character, expected[i].character) << i;
    }
    // The first event names no character, so one is to be derived from the key; the press of F1
    // brings its own '!'.
    EXPECT_TRUE((*script)[0].derive_character);
    EXPECT_FALSE((*script)[1].derive_character);
    EXPECT_EQ((*script)[4].event.at, (PicturePoint { 3, -4 }));
    EXPECT_EQ((*script)[5].event.button, MouseButton::Middle);
}

TEST(InputScript, RefusesMalformedLinesNamingTheLine)
{
    struct Case {
        char const* text;
        char const* error;
    };
    // Blank lines count in the line number, as the third case shows. Times must be finite, not
    // negative, in order and small enough to be held in microseconds, which 1e99 seconds is not.
    // U+110000 is one past the last Unicode code point.
    Case const cases[] = {
        { "press a", "line 1: not a time in seconds: 'press'" },
        { "0 press\n", "line 1: 'press' takes a key and at most one character" },
        { "\n0 press lefty", "line 2: unknown key 'lefty'" },
        { "0 press a bc", "line 1: not one character: 'bc'" },
        { "0 up a b", "line 1: 'up' takes a key" },
        { "0 jump", "line 1: unknown event 'jump' (down, up, press, move, mousedown, mouseup, click, quit)" },
        { "1 quit\n0.5 quit", "line 2: time 0.5 is before the line above" },
        { "-1 quit", "line 1: not a time in seconds: '-1'" },
        { "nan quit", "line 1: not a time in seconds: 'nan'" },
        { "1e99 quit", "line 1: not a time in seconds: '1e99'" },
        { "0 move 1", "line 1: 'move' takes X and Y" },
        { "0 move 1 y", "line 1: not a position: '1' 'y'" },
        { "0 click both 1 2", "line 1: unknown button 'both' (left, middle, right)" },
        { "0 quit now", "line 1: 'quit' takes nothing" },
        { "0", "line 1: a time and an event, such as '0.5 press space'" },
        { "0 press a U+110000", "line 1: not one character: 'U+110000'" },
    };
    for (auto const& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, AFileThatCannotBeReadIsNamed)
{
    std::string error;
    EXPECT_FALSE(LoadInputScript("/nonexistent/input.txt", error));
    // The end of the message is the system's own text for a missing file.
    EXPECT_EQ(error, "cannot read input script '/nonexistent/input.txt': No such file or directory");
    // This device can be opened but never ends, so loading has to stop at a size limit instead of
    // reading to the end. The test is left out where the device does not exist.
    if (std::filesystem::exists("/dev/zero")) {
        EXPECT_FALSE(LoadInputScript("/dev/zero", error));
        EXPECT_EQ(error, "input script '/dev/zero' is larger than any script");
    }
}

TEST(InputScript, AQuitComesAfterTheLastEventUnlessTheScriptHasOne)
{
    std::string error;
    // Two presses make four events and the quit is the fifth, 500 microseconds after the last:
    // 2000000 + 500. The result is dereferenced unchecked, so these scripts must parse.
    auto const keys = WithQuitAtEnd(*ParseInputScript("1 press a\n2 press b\n", error), 500);
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys.back().event.type, InputEvent::Type::Quit);
    EXPECT_EQ(keys.back().at_us, 2'000'500u);
    // With no events the delay counts from 0.
    EXPECT_EQ(WithQuitAtEnd({}, 7).front().at_us, 7u);
    // A quit in any place is enough: here it comes before the press, and the three events stay as
    // they are.
    EXPECT_EQ(WithQuitAtEnd(*ParseInputScript("1 quit\n3 press a\n", error), 500).size(), 3u);
}

// Text arrives as an event of its own after the key goes down, and fills in the character of that
// press. After the key is up there is no press to join, so 'z' becomes a press with Key::None.
TEST(InputState, TextJoinsThePressOfItsKeyAndAHookKeepsPressesOutOfTheQueue)
{
    InputState input;
    input.feed({ Type::KeyDown, Key::A });
    input.feed({ Type::Text, Key::None, U'\u00e4' });
    input.feed({ Type::KeyUp, Key::A });
    input.feed({ Type::Text, Key::None, 'z' }); // composed text with no key of its own
    // Returning true takes a press out of the queue. The hook is set after the first presses were
    // queued, and those can still be read.
    input.set_key_hook([](KeyPress const& press) { return press.key == Key::Q; });
    input.feed({ Type::KeyDown, Key::Q });
    input.feed({ Type::Text, Key::None, 'q' }); // the kept key's text goes too
    EXPECT_TRUE(input.key_down(Key::Q)) << "a kept key is still held";
    EXPECT_EQ(input.read_key(), (KeyPress { Key::A, U'\u00e4' }));
    EXPECT_EQ(input.read_key(), (KeyPress { Key::None, 'z' }));
    EXPECT_FALSE(input.read_key());
}

TEST(InputState, AQueueNobodyReadsKeepsItsNewestPresses)
{
    InputState input;
    // The key never goes up, yet each repeated KeyDown queues a press. The character numbers the
    // presses: with 10 too many, 0 to 9 are dropped and the oldest one left is 10.
    for (std::size_t i = 0; i < InputState::kQueueLimit + 10; ++i)
        input.feed({ Type::KeyDown, Key::Digit0, static_cast<char32_t>(i) });
    std::size_t count = 0;
    char32_t first = 0;
    while (auto press = input.read_key()) {
        if (count++ == 0)
            first = press.character;
    }
    EXPECT_EQ(count, InputState::kQueueLimit);
    EXPECT_EQ(first, 10u);
}

}
}
