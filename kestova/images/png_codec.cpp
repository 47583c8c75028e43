/*
 * Turns PNG bytes into pixel vectors and back, through libpng when KESTOVA_HAVE_PNG is set;
 * otherwise it only writes, through WriteStoredPng. Decoding goes from the signature to the
 * header, then the size limit, and only then to allocating and reading rows in the Layout asked
 * for. Encoding checks the sizes, then has libpng append to a vector. A Session in the frame of
 * decode or encode carries the input position, the output and the error text between them and
 * libpng's callbacks, so it must outlive the libpng structs pointing to it.
 */
#include "kestova/images/png_codec.h"

#include <cstdio>
#include <cstring>
#include <string>

#if KESTOVA_HAVE_PNG
#include <png.h>
#else
#include "kestova/images/png_writer.h"
#endif

namespace kestova {

namespace {

// What keeps a picture from being written: a size a PNG cannot hold, or pixels too few for it.
std::string WriteProblem(int width, int height, std::size_t pixels, std::size_t channels)
{
    // Comes before the product below, which converts the sides to size_t: a negative side would
    // turn into a huge number there.
    if (width < 1 || height < 1 || width > kMaxPngSide || height > kMaxPngSide)
        return std::to_string(width) + "x" + std::to_string(height) + " cannot be written (sides 1 to " + std::to_string(kMaxPngSide) + ")";
    // With both sides at most 16384 the product is at most 805306368 (RGB), so it cannot overflow.
    // A 320 x 200 picture needs 64000 bytes as indices and 192000 as RGB; extra bytes are ignored.
    if (pixels < std::size_t(width) * channels * std::size_t(height))
        return "fewer pixels than " + std::to_string(width) + "x" + std::to_string(height);
    return {};
}

}

bool IsIndexedPng(std::span<std::uint8_t const> bytes)
{
    // The signature, then IHDR: length, type, width, height, bit depth, colour type.
    static constexpr std::uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    // The size test comes first so that the reads stay inside the span. The colour type is at 8
    // (signature) + 4 (length) + 4 (type) + 4 (width) + 4 (height) + 1 (bit depth) = 25. Later
    // damage is left for decode to report.
    return bytes.size() >= 26 && std::memcmp(bytes.data(), kSignature, 8) == 0 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0
        && bytes[25] == 3;
}

#if KESTOVA_HAVE_PNG

namespace {

// libpng reports errors by longjmp. Each function that calls setjmp below holds only plain
// values and pointers to objects of its caller, so the jump skips no destructor.
struct Session {
    std::span<std::uint8_t const> input;
    // Bytes already handed to libpng; never more than input.size(), which read_input relies on.
    std::size_t at = 0;
    // Set by encode alone, and not owned: it points to the vector encode returns.
    std::vector<std::uint8_t>* output = nullptr;
    char error[256] = "";
};

// libpng requires that an error handler does not return. The message is kept in the Session, then
// control goes back to the latest setjmp, whose function returns false.
void on_error(png_structp png, png_const_charp message)
{
    auto* s = static_cast<Session*>(png_get_error_ptr(png));
    // The "%s" keeps a percent sign in the message from being taken as a format; text past 255
    // characters is cut.
    std::snprintf(s->error, sizeof s->error, "%s", message);
    png_longjmp(png, 1);
}

// Given to libpng in place of its default handler, which would print warnings to stderr.
void on_warning(png_structp, png_const_charp) { }

void read_input(png_structp png, png_bytep out, png_size_t count)
{
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    // Written as a subtraction because at + count could wrap. With 100 bytes and at = 90, a
    // request for 16 finds 10 left and fails; png_error does not return, so the copy is not
    // reached.
    if (s->input.size() - s->at < count)
        png_error(png, "file cut short");
    std::memcpy(out, s->input.data() + s->at, count);
    s->at += count;
}

void write_output(png_structp png, png_bytep data, png_size_t count)
{
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    s->output->insert(s->output->end(), data, data + count);
}

// Nothing is buffered here, but a null flush function would make libpng use its own, which takes
// the io pointer for a FILE*.
void flush_output(png_structp) { }

// Copies of what libpng found, in plain fixed arrays. It lives in decode, outside the function
// that calls setjmp, so a jump leaves no destructor unrun.
struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bit_depth = 0;
    int color_type = 0;
    int palette_size = 0;
    png_color palette[256] {};
    int alpha_size = 0;
    png_byte alpha[256] {};
};

// Reads everything before the image data. False means libpng jumped back here, with the reason in
// the Session.
bool read_header(png_structp png, png_infop info, Header* h)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Must be set before png_read_info, which then rejects larger sides itself; decode's later
    // arithmetic relies on this cap.
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    // A chunk's declared length is allocated before its bytes are read, so a few bytes could ask
    // for gigabytes: cap every chunk, and skip the text, profile and metadata chunks, which this
    // loader never uses, without buffering them.
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(png, 64);
    // Each name takes five bytes, four letters and a zero, the last zero being the literal's own
    // terminator: 30 / 5 gives the count of 6 passed below.
    static constexpr char kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
    // A count of 0 sets the default for chunks libpng does not know; the next call names known
    // ones to skip as well.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, reinterpret_cast<png_const_bytep>(kUnused), sizeof kUnused / 5);
    png_read_info(png, info);
    png_get_IHDR(png, info, &h->width, &h->height, &h->bit_depth, &h->color_type, nullptr, nullptr, nullptr);
    png_colorp plte = nullptr;
    int count = 0;
    // An RGB PNG may carry a suggested table too; it is copied here, but decode uses it for
    // indexed output only.
    if (png_get_PLTE(png, info, &plte, &count) && plte && count > 0) {
        h->palette_size = count < 256 ? count : 256;
        std::memcpy(h->palette, plte, sizeof(png_color) * static_cast<std::size_t>(h->palette_size));
    }
    png_bytep trns = nullptr;
    int trns_count = 0;
    // Only in an indexed PNG is tRNS a list of alphas. In grey and RGB ones it names a single
    // transparent colour, which png_set_expand turns into an alpha channel in read_rows.
    if (h->color_type == PNG_COLOR_TYPE_PALETTE && png_get_tRNS(png, info, &trns, &trns_count, nullptr) && trns && trns_count > 0) {
        h->alpha_size = trns_count < 256 ? trns_count : 256;
        std::memcpy(h->alpha, trns, static_cast<std::size_t>(h->alpha_size));
    }
    return true;
}

enum class Layout { Indices, Rgb, Rgba };

std::size_t channels_of(Layout layout) { return layout == Layout::Rgba ? 4 : layout == Layout::Rgb ? 3 : 1; }

// Sets the transforms that give `row_bytes` bytes per row, then reads all rows.
bool read_rows(png_structp png, png_infop info, Layout layout, png_size_t row_bytes, png_bytepp rows)
{
    // A new setjmp is needed because the one in read_header became invalid when that function
    // returned.
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (layout == Layout::Indices) {
        // Spreads 1, 2 and 4 bit indices to a byte each without scaling them: index 5 stays 5, and
        // ten 1-bit pixels grow from 2 bytes to 10.
        png_set_packing(png);
    } else {
        // Looks up indices, widens small grey depths to 8 bits and makes alpha from tRNS, so that
        // the steps below meet only 8 or 16 bit samples.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        // One way or the other every pixel gets the same number of channels; the 0xFF is added
        // only where the picture has no alpha.
        if (layout == Layout::Rgb)
            png_set_strip_alpha(png);
        else
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Has to follow all the transforms: only after it does png_get_rowbytes tell the size of the
    // rows as they will be delivered.
    png_read_update_info(png, info);
    // The caller allocated exactly `row_bytes` per row, and libpng would write past a row if its
    // own figure were larger. 320 pixels as RGBA must give 1280.
    if (png_get_rowbytes(png, info) != row_bytes)
        png_error(png, "unexpected row layout");
    png_read_image(png, rows);
    // Reads on to IEND, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    return true;
}

// Owns libpng's read and info structs, so that each return from decode frees them, those after an
// error jump included: the jump lands in a function decode called, not past this object.
class ReadStruct {
public:
    // The Session serves as both the error pointer and the io pointer, so it must live longer than
    // this object. Check ok() before using png() or info().
    explicit ReadStruct(Session& s)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, on_error, on_warning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (m_png && m_info)
            png_set_read_fn(m_png, &s, read_input);
    }
    ~ReadStruct() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    // A copy would free the same structs twice.
    ReadStruct(ReadStruct const&) = delete;
    ReadStruct& operator=(ReadStruct const&) = delete;
    bool ok() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

Result<PngPicture> decode(std::span<std::uint8_t const> bytes, Layout layout, std::size_t max_pixels)
{
    using R = Result<PngPicture>;
    // png_sig_cmp gives 0 for a match. The signature is only looked at: session.at stays 0, and
    // libpng reads these bytes again.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return R::Failure("not a PNG file");
    // Declared before the reader, so it is destroyed after it.
    Session session;
    session.input = bytes;
    ReadStruct reader(session);
    if (!reader.ok())
        return R::Failure("out of memory");
    Header h;
    if (!read_header(reader.png(), reader.info(), &h))
        return R::Failure(std::string("bad PNG: ") + session.error);
    // Both sides are at most 16384 by now, so the product is at most 268435456. Testing it before
    // the resize below keeps a tiny file from asking for a huge buffer; exactly `max_pixels` still
    // passes.
    if (std::size_t { h.width } * h.height > max_pixels)
        return R::Failure(std::to_string(h.width) + "x" + std::to_string(h.height) + " is too large (at most "
            + std::to_string(max_pixels) + " pixels)");
    std::size_t const row_bytes = h.width * channels_of(layout);
    PngPicture out;
    out.width = static_cast<int>(h.width);
    out.height = static_cast<int>(h.height);
    out.indexed = layout == Layout::Indices;
    out.pixels.resize(row_bytes * h.height);
    // libpng wants a pointer per row; these point into out.pixels, which must not be resized until
    // the rows are read.
    std::vector<png_bytep> rows(h.height);
    for (std::size_t y = 0; y < h.height; ++y)
        rows[y] = out.pixels.data() + y * row_bytes;
    if (!read_rows(reader.png(), reader.info(), layout, row_bytes, rows.data()))
        return R::Failure(std::string("bad PNG: ") + session.error);
    // Entry i lands at 3 * i, so a 16-colour table gives 48 bytes. The alpha list may be shorter
    // than the table.
    if (out.indexed) {
        for (int i = 0; i < h.palette_size; ++i)
            out.palette.insert(out.palette.end(), { h.palette[i].red, h.palette[i].green, h.palette[i].blue });
        out.palette_alpha.assign(h.alpha, h.alpha + h.alpha_size);
    }
    return out;
}

// Holds the only setjmp for writing, apart from encode, whose vectors must be destroyed normally.
// The table and aspect are set before png_write_info, which writes them ahead of the pixels.
bool write_png(png_structp png, png_infop info, int width, int height, bool indexed, png_const_colorp palette, PngAspect aspect,
    png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (indexed)
        png_set_PLTE(png, info, palette, 256);
    // 320 / 6 across to 200 / 5 down is 53.33 to 40, which is 4:3.
    if (aspect == PngAspect::Display)
        png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// A null `table` selects RGB with three bytes per pixel; otherwise each pixel is one index.
Result<std::vector<std::uint8_t>> encode(int width, int height, std::span<std::uint8_t const> pixels, Rgb8Table const* table,
    PngAspect aspect)
{
    using R = Result<std::vector<std::uint8_t>>;
    std::size_t const channels = table ? 1 : 3;
    // Done before any libpng struct exists, so this return has nothing to free.
    if (auto problem = WriteProblem(width, height, pixels.size(), channels); !problem.empty())
        return R::Failure(std::move(problem));
    std::size_t const row_bytes = std::size_t(width) * channels;
    std::vector<std::uint8_t> out;
    Session session;
    session.output = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return R::Failure("out of memory");
    }
    png_set_write_fn(png, &session, write_output, flush_output);

    std::array<png_color, 256> palette {};
    if (table)
        for (std::size_t i = 0; i < 256; ++i)
            palette[i] = { (*table)[3 * i], (*table)[3 * i + 1], (*table)[3 * i + 2] };
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // libpng's interface takes non-const rows, but it copies each one before filtering, so the
    // caller's pixels stay unchanged.
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(pixels.data() + y * row_bytes);
    // The result is kept so that the structs are freed on success and failure alike, before either
    // return.
    bool const ok = write_png(png, info, width, height, table != nullptr, palette.data(), aspect, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok)
        return R::Failure(std::string("PNG encoding failed: ") + session.error);
    return out;
}

}

Result<PngPicture> DecodePng(std::span<std::uint8_t const> bytes, std::size_t max_pixels)
{
    // Bytes that are no PNG at all also take the Rgba way, and decode refuses them.
    return decode(bytes, IsIndexedPng(bytes) ? Layout::Indices : Layout::Rgba, max_pixels);
}

Result<PngPicture> DecodeRgbPng(std::span<std::uint8_t const> bytes, std::size_t max_pixels)
{
    // An indexed PNG comes out as colours here, so `indexed` is false and both palette vectors
    // stay empty.
    return decode(bytes, Layout::Rgb, max_pixels);
}

Result<std::vector<std::uint8_t>> EncodeIndexedPng(int width, int height, std::span<std::uint8_t const> pixels,
    Rgb8Table const& palette, PngAspect aspect)
{
    return encode(width, height, pixels, &palette, aspect);
}

Result<std::vector<std::uint8_t>> EncodeRgbPng(int width, int height, std::span<std::uint8_t const> rgb)
{
    return encode(width, height, rgb, nullptr, PngAspect::Square);
}

#else

// A build without libpng (the browser's, where it would need a download) reads none, and
// writes its pictures uncompressed (png_writer.h).
namespace {
constexpr char kNoPng[] = "this build reads no PNG";
}

Result<PngPicture> DecodePng(std::span<std::uint8_t const>, std::size_t) { return Result<PngPicture>::Failure(kNoPng); }
Result<PngPicture> DecodeRgbPng(std::span<std::uint8_t const>, std::size_t) { return Result<PngPicture>::Failure(kNoPng); }
Result<std::vector<std::uint8_t>> EncodeIndexedPng(int width, int height, std::span<std::uint8_t const> pixels, Rgb8Table const& palette,
    PngAspect aspect)
{
    // WriteStoredPng checks nothing itself, so sizes and pixel count must be settled here, with
    // the same messages as the libpng build.
    if (auto problem = WriteProblem(width, height, pixels.size(), 1); !problem.empty())
        return Result<std::vector<std::uint8_t>>::Failure(std::move(problem));
    return WriteStoredPng(width, height, pixels, &palette, aspect);
}
Result<std::vector<std::uint8_t>> EncodeRgbPng(int width, int height, std::span<std::uint8_t const> rgb)
{
    if (auto problem = WriteProblem(width, height, rgb.size(), 3); !problem.empty())
        return Result<std::vector<std::uint8_t>>::Failure(std::move(problem));
    return WriteStoredPng(width, height, rgb, nullptr, PngAspect::Square);
}

#endif

}
