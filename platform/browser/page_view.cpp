/*
 * Builds the player's view as one JSON text through chained calls on a single temporary: each
 * field call appends a key and a value to the same string and returns the object, and done closes
 * it.
 */
#include "kestova/platform/browser/page_view.h"

#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>

namespace kestova::platform {

namespace {

class JsonObject {
public:
    JsonObject& field(char const* name, std::string_view text)
    {
        key(name);
        m_json += '"';
        for (char const c : text) {
            if (c == '"' || c == '\\')
                m_json += '\\';
            // The cast keeps UTF-8 bytes from 0x80 up, which a signed char would compare as
            // negative and drop.
            if (static_cast<unsigned char>(c) >= ' ')
                m_json += c;
        }
        m_json += '"';
        return *this;
    }
    // Text must arrive as a string or string_view: a bare char pointer would convert to bool and
    // pick this overload.
    JsonObject& field(char const* name, bool value)
    {
        key(name);
        m_json += value ? "true" : "false";
        return *this;
    }
    JsonObject& field(char const* name, double value, char const* format = "%.6f")
    {
        key(name);
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        m_json += text;
        return *this;
    }
    // Any whole number: a frame, a count.
    template <std::integral Number>
        requires(!std::same_as<Number, bool>)
    JsonObject& field(char const* name, Number value)
    {
        key(name);
        m_json += std::to_string(value);
        return *this;
    }
    std::string done() { return m_json + '}'; }

private:
    void key(char const* name)
    {
        // Before the first key the string is just the opening brace, so a size above 1 means a
        // field precedes and a comma is due.
        m_json += m_json.size() > 1 ? ",\"" : "\"";
        (m_json += name) += "\":";
    }

    std::string m_json = "{";
};

}

std::string PageViewJson(PlayerView const& view)
{
    return JsonObject {}
        .field("phase", view.phase)
        .field("transition", view.transition)
        .field("seconds", view.seconds)
        .field("frame", view.frame)
        .field("paused", view.paused)
        .field("speed", view.speed, "%g")
        .field("help", view.help)
        .field("crt", view.crt)
        .field("looping", view.looping)
        .field("holding_end", view.holding_end)
        .field("notice", view.notice)
        .field("notice_serial", view.notice_serial)
        .done();
}

}
