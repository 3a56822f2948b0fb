/*
 * Turns the drawn frame into PNG files, and a run of pictures into one animated PNG. SaveFramePng
 * only queues a Shot; TakeRequests hands the queue over, and WriteBackBufferPng then does the work
 * while the GL context holds the drawn frame. There the pixels pass from glReadPixels through
 * ShotPixels, which cuts, shrinks and grows them with the bottom row first, then FlipRows, then
 * WritePng. Animation takes pictures that are already top row first, keeps just their compressed
 * data, and lays out the chunks when Encode is called.
 */
#include "engine/render/capture.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/render/gl_api.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/screen.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::Capture {

namespace {
bool g_windowOpen = false;
// True only while a window is open, because SetWindowOpen combines the two flags.
bool g_frameAlpha = false;
// Filled only while a window is open and dropped when it closes, so no request carries over into a
// later window.
std::vector<Shot> g_requests;

std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// One pixel of the picture: the mean of a shrink x shrink block of the frame.
void ShrinkPixel(const ImagePixels& frame, int left, int bottom, int shrink, bool alpha, std::uint8_t* out) {
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (int y = bottom; y < bottom + shrink; ++y) {
        // Rows are packed without padding, four bytes a pixel, so row y begins at y * width * 4.
        const std::uint8_t* in = frame.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                                         static_cast<std::size_t>(left)) * 4;
        for (int x = 0; x < shrink; ++x, in += 4)
            for (int c = 0; c < 4; ++c) sum[c] += in[c];
    }
    const std::uint32_t count = static_cast<std::uint32_t>(shrink * shrink);
    // Adding half the divisor rounds to the nearest value instead of down: a sum of 10 over 4
    // pixels gives (10 + 2) / 4 = 3.
    auto rounded = [](std::uint32_t value, std::uint32_t by) { return static_cast<std::uint8_t>((value + by / 2) / by); };
    // An opaque picture has three bytes a pixel, so writing a fourth here would spill into the
    // next pixel.
    if (!alpha) {
        for (int c = 0; c < 3; ++c) out[c] = rounded(sum[c], count);
        return;
    }
    // Straight colour from premultiplied sums: sum(c * a) / sum(a), back on 0..255.
    for (int c = 0; c < 3; ++c)
        out[c] = sum[3] == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum[c] * 255 + sum[3] / 2) / sum[3]));
    // Alpha is a plain mean, so partial coverage shows here and not in the colour. One pixel of
    // red 128, alpha 128 among three clear ones gives red (128 * 255 + 64) / 128 = 255 and alpha
    // (128 + 2) / 4 = 32.
    out[3] = rounded(sum[3], count);
}
// Each pixel of a picture as a grow x grow block of the same colour.
ImagePixels Grown(const ImagePixels& picture, int grow) {
    const std::size_t channels = static_cast<std::size_t>(picture.channels);
    ImagePixels grown{picture.width * grow, picture.height * grow, picture.channels, {}};
    grown.pixels.resize(static_cast<std::size_t>(grown.width) * static_cast<std::size_t>(grown.height) * channels);
    std::uint8_t* out = grown.pixels.data();
    for (int y = 0; y < grown.height; ++y) {
        // Integer division repeats the source row: with grow 2, output rows 0 and 1 both read row
        // 0, rows 2 and 3 read row 1. Columns work the same way below. ShotPixels has already
        // refused a grow below 1, which would divide by zero here.
        const std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y / grow) *
                                                             static_cast<std::size_t>(picture.width) * channels;
        for (int x = 0; x < grown.width; ++x, out += channels)
            std::memcpy(out, row + static_cast<std::size_t>(x / grow) * channels, channels);
    }
    return grown;
}

// The PNG's own checksum (CRC-32, polynomial 0xedb88320) over a chunk's type and data.
std::uint32_t Crc32(const std::byte* data, std::size_t size, std::uint32_t crc = 0xffffffffu) {
    // Built once, on the first call; each entry is the effect of one whole byte, so the loop below
    // takes a byte at a step instead of a bit.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ std::to_integer<std::uint32_t>(data[i])) & 0xffu] ^ (crc >> 8);
    // Returned without the closing inversion, which PutChunk applies.
    return crc;
}

// Highest byte first, the order PNG uses for its numbers: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<std::byte>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::byte>((value >> shift) & 0xffu));
}
void PutU16(std::vector<std::byte>& out, std::uint16_t value) {
    out.push_back(static_cast<std::byte>(value >> 8));
    out.push_back(static_cast<std::byte>(value & 0xffu));
}
// Reads four bytes without a check; the loop condition in EncodedChunks makes sure they are there.
std::uint32_t GetU32(const std::byte* in) {
    return (std::to_integer<std::uint32_t>(in[0]) << 24) | (std::to_integer<std::uint32_t>(in[1]) << 16) |
           (std::to_integer<std::uint32_t>(in[2]) << 8) | std::to_integer<std::uint32_t>(in[3]);
}

// A chunk: length, type, data, checksum of type and data.
void PutChunk(std::vector<std::byte>& out, const char (&type)[5], const std::vector<std::byte>& data) {
    // The length counts the data alone, not the type or the checksum.
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // An index rather than a pointer, since the appends below may move the vector's storage.
    const std::size_t typeAt = out.size();
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(type[i]));
    out.insert(out.end(), data.begin(), data.end());
    // The checksum begins at the type and leaves the length out; the xor is the inversion that
    // finishes the CRC.
    PutU32(out, Crc32(out.data() + typeAt, out.size() - typeAt) ^ 0xffffffffu);
}

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// stb's PNG of a picture, its chunks read back: the IHDR data and the IDATs' data joined.
bool EncodedChunks(const ImagePixels& picture, std::vector<std::byte>& header, std::vector<std::byte>& data) {
    std::vector<std::byte> png;
    // The encoder hands its output to this callback, with the context pointer naming the vector to
    // append to.
    auto append = [](void* context, void* bytes, int size) {
        auto* out = static_cast<std::vector<std::byte>*>(context);
        const auto* in = static_cast<const std::byte*>(bytes);
        out->insert(out->end(), in, in + size);
    };
    if (!stbi_write_png_to_func(append, &png, picture.width, picture.height, picture.channels, picture.pixels.data(),
                                picture.width * picture.channels))
        return false;
    // The 12 bytes are a chunk's length, type and checksum, four each, and so the smallest chunk
    // possible. An IHDR at 8 with 13 bytes of data puts the next chunk at 8 + 12 + 13 = 33.
    for (std::size_t at = kPngSignature.size(); at + 12 <= png.size();) {
        const std::uint32_t length = GetU32(&png[at]);
        // A length reaching past the end would make the copies below read outside the buffer.
        if (at + 12 + length > png.size()) return false;
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const std::byte* body = &png[at + 8];
        if (type == "IHDR") header.assign(body, body + length);
        // PNG lets one compressed stream be split over several IDAT chunks, so their data joined
        // in order is the same stream.
        if (type == "IDAT") data.insert(data.end(), body, body + length);
        at += 12 + length;
    }
    return header.size() == 13 && !data.empty();
}

}  // namespace

// The clamp keeps the delay's denominator in Encode above zero and within its 16 bits.
Animation::Animation(int fps) : _fps(std::clamp(fps, 1, 60)) {}

// Encodes at once, so the raw pixels need not be kept. Members change only after every check has
// passed, which leaves the recording as it was when a frame is refused.
bool Animation::AddFrame(const ImagePixels& picture, const std::string& path) {
    // Negative sizes count as 0, because cast directly they would wrap to huge values.
    const std::size_t needed = static_cast<std::size_t>(std::max(picture.width, 0)) *
                               static_cast<std::size_t>(std::max(picture.height, 0)) *
                               static_cast<std::size_t>(std::max(picture.channels, 0));
    if (picture.width <= 0 || picture.height <= 0 || picture.channels < 3 || picture.channels > 4 ||
        picture.pixels.size() < needed) {
        Log::Error("Could not record " + path + ": no picture for frame " + std::to_string(FrameCount() + 1));
        return false;
    }
    // The file carries a single IHDR for all its frames, so a later frame must match the first in
    // size and channels.
    if (!_frames.empty() && (picture.width != _width || picture.height != _height || picture.channels != _channels)) {
        Log::Error("Could not record " + path + ": frame " + std::to_string(FrameCount() + 1) + " is " +
                   Size(picture.width, picture.height) + " pixels, the first was " + Size(_width, _height));
        return false;
    }
    std::vector<std::byte> header, data;
    if (!EncodedChunks(picture, header, data)) {
        Log::Error("Could not record " + path + ": frame " + std::to_string(FrameCount() + 1) + " could not be encoded");
        return false;
    }
    // The first accepted frame fixes the header, size and channels for the rest of the recording.
    if (_frames.empty()) {
        _header = std::move(header);
        _width = picture.width;
        _height = picture.height;
        _channels = picture.channels;
    }
    _frames.push_back(std::move(data));
    return true;
}

std::vector<std::byte> Animation::Encode() const {
    std::vector<std::byte> out;
    if (_frames.empty()) return out;
    for (unsigned char c : kPngSignature) out.push_back(static_cast<std::byte>(c));
    PutChunk(out, "IHDR", _header);
    std::vector<std::byte> control;
    PutU32(control, static_cast<std::uint32_t>(_frames.size()));  // frames
    PutU32(control, 0);                                            // plays: 0 loops without end
    PutChunk(out, "acTL", control);
    // fcTL and fdAT share one sequence of numbers, in file order.
    std::uint32_t sequence = 0;
    // Each frame's control comes right before its data. Three frames give fcTL 0, IDAT, fcTL 1,
    // fdAT 2, fcTL 3, fdAT 4.
    for (std::size_t i = 0; i < _frames.size(); ++i) {
        std::vector<std::byte> frame;
        PutU32(frame, sequence++);
        PutU32(frame, static_cast<std::uint32_t>(_width));
        PutU32(frame, static_cast<std::uint32_t>(_height));
        PutU32(frame, 0);  // x offset
        PutU32(frame, 0);  // y offset
        PutU16(frame, 1);  // delay: 1 / fps seconds
        PutU16(frame, static_cast<std::uint16_t>(_fps));
        frame.push_back(std::byte{0});  // dispose: none (each frame covers the whole picture)
        frame.push_back(std::byte{0});  // blend: source (it replaces what was there)
        PutChunk(out, "fcTL", frame);
        // The first frame goes in a plain IDAT, which has no sequence number, so the counter does
        // not advance for it.
        if (i == 0) {
            PutChunk(out, "IDAT", _frames[i]);
            continue;
        }
        std::vector<std::byte> data;
        // The extra four bytes hold the sequence number that precedes the image data in an fdAT.
        data.reserve(_frames[i].size() + 4);
        PutU32(data, sequence++);
        data.insert(data.end(), _frames[i].begin(), _frames[i].end());
        PutChunk(out, "fdAT", data);
    }
    PutChunk(out, "IEND", {});
    return out;
}

// Leaves the recording unchanged, so more frames can be added and the whole written again.
bool Animation::Write(const std::string& path) const {
    if (_frames.empty()) {
        Log::Error("Could not write " + path + ": no frame was recorded");
        return false;
    }
    if (WriteResult result = WriteFileAtomic(path, Encode()); !result) {
        Log::Error("Could not save the recording: " + result.error);
        return false;
    }
    return true;
}

bool SaveFramePng(const std::string& path) { return SaveFramePng(Shot{.path = path}); }

// True means the shot was queued, not that a file exists; whether its part, shrink and grow fit
// the frame is checked later, in ShotPixels.
bool SaveFramePng(const Shot& shot) {
    if (!g_windowOpen) {
        Log::Warning("A screenshot needs a window: " + shot.path + " is not written");
        return false;
    }
    if (shot.alpha && !g_frameAlpha) {
        Log::Warning("A see-through picture needs a window with an alpha channel: " + shot.path + " is not written");
        return false;
    }
    g_requests.push_back(shot);
    return true;
}

bool FrameHasAlpha() { return g_windowOpen && g_frameAlpha; }

void SetWindowOpen(bool open, bool frameAlpha) {
    g_windowOpen = open;
    g_frameAlpha = open && frameAlpha;
    // Requests still waiting have no frame left to be read from.
    if (!open) g_requests.clear();
}

bool WindowOpen() { return g_windowOpen; }

std::vector<Shot> TakeRequests() {
    std::vector<Shot> taken;
    // The swap empties the queue in one step, so a shot requested while the taken ones are being
    // written waits for the next call.
    taken.swap(g_requests);
    return taken;
}

bool WriteBackBufferPng(const Shot& shot) {
    std::optional<ImagePixels> picture = BackBufferPicture(shot);
    if (!picture) return false;
    return WritePng(shot.path, picture->width, picture->height, picture->channels, picture->pixels);
}

std::optional<ImagePixels> BackBufferPicture(const Shot& shot) {
    ImagePixels frame{Screen::Width(), Screen::Height(), 4, {}};
    // A window of zero size gives an empty buffer here, and ShotPixels then refuses the shot.
    frame.pixels.resize(static_cast<std::size_t>(std::max(frame.width, 0)) * static_cast<std::size_t>(std::max(frame.height, 0)) * 4);
    // Makes GL write rows without padding, as the pixel arithmetic here expects, whatever
    // alignment was set before. An alignment of 8 would pad a row 3 pixels wide from 12 to 16
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("Could not read the frame for " + shot.path + " (GL error " + std::to_string(error) + ")");
        return std::nullopt;
    }
    // Cut before the flip, because shot.y counts from the bottom, as the rows from GL do; the flip
    // then also has fewer rows to move when only a part is kept.
    std::optional<ImagePixels> picture = ShotPixels(frame, shot);
    if (picture) FlipRows(picture->pixels, picture->width, picture->height, picture->channels);
    return picture;
}

std::optional<ImagePixels> ShotPixels(const ImagePixels& frame, const Shot& shot) {
    // Both sides must be 0 to mean the whole frame, and x and y are then ignored. With just one
    // side 0 the shot fails the check below.
    const bool whole = shot.width == 0 && shot.height == 0;
    const int left = whole ? 0 : shot.x, bottom = whole ? 0 : shot.y;
    const int width = whole ? frame.width : shot.width, height = whole ? frame.height : shot.height;
    const bool inside = left >= 0 && bottom >= 0 && width > 0 && height > 0 && left + width <= frame.width &&
                        bottom + height <= frame.height;
    if (!inside || frame.channels != 4 ||
        frame.pixels.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4) {
        Log::Error("Could not write " + shot.path + ": the part " + Size(width, height) + " at " + std::to_string(left) +
                   ", " + std::to_string(bottom) + " is not inside the frame of " + Size(frame.width, frame.height) + " pixels");
        return std::nullopt;
    }
    // Only whole blocks are averaged: 128 pixels shrink by 4 into 32, while 130 are refused. This
    // also keeps ShrinkPixel from reading beyond the part kept.
    if (shot.shrink < 1 || width % shot.shrink != 0 || height % shot.shrink != 0) {
        Log::Error("Could not write " + shot.path + ": " + Size(width, height) + " pixels do not shrink by " +
                   std::to_string(shot.shrink) + " into whole pixels");
        return std::nullopt;
    }
    if (shot.grow < 1) {
        Log::Error("Could not write " + shot.path + ": a picture cannot grow by " + std::to_string(shot.grow));
        return std::nullopt;
    }
    ImagePixels picture{width / shot.shrink, height / shot.shrink, shot.alpha ? 4 : 3, {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                          static_cast<std::size_t>(picture.channels));
    std::uint8_t* out = picture.pixels.data();
    // Each output pixel takes its own block of the frame: with left 10 and shrink 4, pixel x = 3
    // averages columns 22 to 25.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x, out += picture.channels)
            ShrinkPixel(frame, left + x * shot.shrink, bottom + y * shot.shrink, shot.shrink, shot.alpha, out);
    // Growing comes last, on the averaged pixels: a part 64 wide with shrink 2 and grow 3 becomes
    // 32, then 96.
    return shot.grow == 1 ? picture : Grown(picture, shot.grow);
}

void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // A buffer too small for the stated size is left untouched, without a log line.
    if (row == 0 || pixels.size() < row * static_cast<std::size_t>(height)) return;
    std::vector<std::uint8_t> scratch(row);
    // Swaps rows from both ends inwards. With 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // row stays in place.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = pixels.data() + row * static_cast<std::size_t>(top);
        std::uint8_t* b = pixels.data() + row * static_cast<std::size_t>(bottom);
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
}

bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    const std::size_t needed = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) *
                               static_cast<std::size_t>(std::max(channels, 0));
    // Extra bytes beyond the needed size are allowed and ignored; too few would make the encoder
    // read past the buffer.
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 || pixels.size() < needed) {
        Log::Error("Could not write " + path + ": no picture to write (" + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels)");
        return false;
    }
    // Encoded in memory, then saved the one crash-safe way every file of the game is saved.
    std::vector<std::byte> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::byte>*>(context);
        const auto* bytes = static_cast<const std::byte*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    // The last argument is the distance between row starts in bytes, so rows must be packed
    // without gaps.
    if (!stbi_write_png_to_func(append, &png, width, height, channels, pixels.data(), width * channels)) {
        Log::Error("Could not write " + path + ": the picture could not be encoded");
        return false;
    }
    if (WriteResult result = WriteFileAtomic(path, png); !result) {
        Log::Error("Could not save the picture: " + result.error);
        return false;
    }
    return true;
}

}  // namespace engine::Capture
