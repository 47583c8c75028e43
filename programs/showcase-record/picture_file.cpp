/*
 * Compresses a run's frames into a gzip stream in memory, and reads a single picture back from
 * such a file. The writer turns each screen into its difference from the one before, has the frame
 * stream writer encode that as a record and deflates the record at once. The stream's header goes
 * in at construction, so frames follow in run order and finish comes last. The reader undoes the
 * differences from the first frame onwards, so reaching a late frame means decoding those before
 * it.
 */
#include "programs/showcase-record/picture_file.h"

#include <vector>

#include "kestova/files/shown_name.h"

namespace kestova::recorder {

PictureFileWriter::PictureFileWriter()
{
    // 16 + 15: the gzip wrapper.
    deflateInit2(&m_zlib, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
    deflate_from(platform::FrameStreamWriter::header(), Z_NO_FLUSH);
}

PictureFileWriter::~PictureFileWriter() { deflateEnd(&m_zlib); }

void PictureFileWriter::deflate_from(std::string_view bytes, int flush)
{
    // zlib's input pointer is not const, though deflate only reads through it.
    m_zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    m_zlib.avail_in = static_cast<uInt>(bytes.size());
    char buffer[1 << 15];
    // A full buffer means zlib may hold more output, so the loop ends only when a call leaves
    // room. By then the input is used up as well.
    do {
        m_zlib.next_out = reinterpret_cast<Bytef*>(buffer);
        m_zlib.avail_out = sizeof buffer;
        deflate(&m_zlib, flush);
        m_out.append(buffer, sizeof buffer - m_zlib.avail_out);
    } while (m_zlib.avail_out == 0);
}

void PictureFileWriter::add(platform::Frame const& frame)
{
    // m_previous starts as zeros, so the first screen is stored as it is. Later a pixel that stays
    // 7 gives 0, and one going from 7 to 9 gives 14.
    for (std::size_t i = 0; i < m_delta.size(); ++i)
        m_delta[i] = static_cast<std::uint8_t>(frame.screen[i] ^ m_previous[i]);
    m_previous = frame.screen;
    // Only the screen is a difference; the colour table goes into each record in full.
    m_writer.frame({ frame.reason, frame.duration_us, frame.status, m_delta, frame.colors_vga6 }, m_record);
    deflate_from(m_record, Z_NO_FLUSH);
}

std::string const& PictureFileWriter::finish()
{
    // No new input: this drains what zlib still holds and writes the gzip trailer.
    deflate_from({}, Z_FINISH);
    return m_out;
}

bool ReadPictureOfFrame(std::string const& path, std::uint64_t number, Picture& picture, std::string& error)
{
    std::string const shown = QuotedName(path);
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot read pictures " + shown;
        return false;
    }
    bool found = false;
    std::uint64_t seen = 0;
    platform::ScreenBuffer screen {};
    platform::FrameStreamReader reader({ [&](platform::Frame const& frame) {
                                            // Runs for each frame, wanted or not, because the next
                                            // difference builds on this screen.
                                            for (std::size_t i = 0; i < screen.size(); ++i)
                                                screen[i] = static_cast<std::uint8_t>(screen[i] ^ frame.screen[i]);
                                            if (seen++ == number && !found) {
                                                // A copy, since frames left in the same chunk still
                                                // change screen after the match.
                                                picture.screen = screen;
                                                picture.colors_vga6 = frame.colors_vga6;
                                                found = true;
                                            }
                                        },
        {} });
    std::vector<std::uint8_t> chunk(1 << 16);
    int got = 0;
    while (!found && (got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0)
        if (!reader.feed(std::span<std::uint8_t const>(chunk.data(), static_cast<std::size_t>(got))))
            break;
    // Asked before gzclose, which frees the state the error is kept in. A file cut short shows up
    // here even when gzread gave no negative count.
    int zlib_error = Z_OK;
    gzerror(file, &zlib_error);
    gzclose(file);
    if (found)
        return true;
    if (reader.failed() || got < 0 || (zlib_error != Z_OK && zlib_error != Z_STREAM_END))
        error = "pictures " + shown + " are damaged" + (reader.failed() ? ": " + reader.error() : std::string());
    else
        error = "pictures " + shown + " hold " + std::to_string(seen) + " frames, not frame " + std::to_string(number);
    return false;
}

}
