/*
 * Builds JSON text by appending: each field writes its key through one shared helper, then its
 * value, and returns the object so calls chain.
 */
#include "kestova/platform/json_object.h"

#include <cstdio>

namespace kestova::platform {

std::string JsonQuoted(std::string_view text)
{
    std::string quoted = "\"";
    for (char const c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        // The cast keeps bytes from 0x80 up, such as UTF-8 text, which a signed char would make
        // negative and drop.
        if (static_cast<unsigned char>(c) >= ' ')
            quoted += c;
    }
    return quoted += '"';
}

JsonObject& JsonObject::field(char const* name, std::string_view text)
{
    key(name);
    m_json += JsonQuoted(text);
    return *this;
}

JsonObject& JsonObject::field(char const* name, bool value)
{
    key(name);
    m_json += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::field(char const* name, double value, char const* format)
{
    key(name);
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    m_json += text;
    return *this;
}

JsonObject& JsonObject::raw(char const* name, std::string_view json)
{
    key(name);
    m_json += json;
    return *this;
}

void JsonObject::key(char const* name)
{
    // The text starts as "{", so a size of 1 means no field yet and no comma; the name goes in
    // unescaped.
    m_json += m_json.size() > 1 ? ",\"" : "\"";
    (m_json += name) += "\":";
}

}
