// A JSON object written a field at a time, for what the page is told (the view, the timeline):
// texts quoted as JSON strings, with control characters dropped.
#pragma once

#include "kestova/platform/language_standard.h"

#include <concepts>
#include <string>
#include <string_view>

namespace kestova::platform {

// `text` as a JSON string: quotes and backslashes escaped, control characters dropped.
std::string JsonQuoted(std::string_view text);

class JsonObject {
public:
    JsonObject& field(char const* name, std::string_view text);
    JsonObject& field(char const* name, char const* text) { return field(name, std::string_view { text }); }
    JsonObject& field(char const* name, bool value);
    JsonObject& field(char const* name, double value, char const* format = "%.6f");
    // Any whole number: a frame, a count.
    template <std::integral Number>
        requires(!std::same_as<Number, bool>)
    JsonObject& field(char const* name, Number value)
    {
        key(name);
        m_json += std::to_string(value);
        return *this;
    }
    // JSON made elsewhere: an object, an array, null.
    JsonObject& raw(char const* name, std::string_view json);
    std::string done() const { return m_json + '}'; }

private:
    void key(char const* name);

    std::string m_json = "{";
};

}
