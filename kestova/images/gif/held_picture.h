// The picture a GIF writer is about to write, held while the pictures after it look the same:
// those are merged into it, their delays added. Looking the same is showing the same colour at
// every pixel, whatever the indices and the colour table that show it.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "kestova/images/gif/picture.h"

namespace kestova::images::gif {

class HeldPicture {
public:
    HeldPicture()
        : m_colors(std::make_unique<VisibleColors>())
        , m_incoming_colors(std::make_unique<VisibleColors>())
    {
    }

    // Merges `picture` into the held one when it looks the same; else calls `write` (which
    // writes the held one, if any, and lets it go) and holds `picture` in its place.
    template <typename Write>
    void add(Picture const& picture, std::int64_t delay_cs, Write&& write)
    {
        ComputeVisibleColors(picture, *m_incoming_colors);
        if (m_picture && *m_incoming_colors == *m_colors) {
            m_delay_cs += delay_cs;
            return;
        }
        write();
        m_picture = picture;
        std::swap(m_colors, m_incoming_colors);
        m_delay_cs = delay_cs;
    }

    // Whether a picture is held, and it.
    explicit operator bool() const { return m_picture.has_value(); }
    Picture const* operator->() const { return &*m_picture; }
    VisibleColors const& colors() const { return *m_colors; }
    std::int64_t delay_cs() const { return m_delay_cs; }

    // Lets the held picture go once it is written: `shown`, what the file shows, takes its colours.
    void written(std::unique_ptr<VisibleColors>& shown)
    {
        std::swap(shown, m_colors);
        m_picture.reset();
    }

private:
    std::optional<Picture> m_picture;
    std::int64_t m_delay_cs { 0 };
    std::unique_ptr<VisibleColors> m_colors;
    std::unique_ptr<VisibleColors> m_incoming_colors;
};

}
