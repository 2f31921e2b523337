/*
 * Parses device-independent bitmap headers and converts rows between their stored layouts and
 * 0xAARRGGBB pixels or raw palette indices. Parse must run first: it fills width, height, row
 * order, bit depth, channel masks and a colour table padded to full size. RowAt, ReadRow,
 * ReadRowWithAlpha and ReadRowIndices read those fields. WriteRow, WriteIndexedRow and
 * DefaultTable take the format as arguments and encode pixels from the other direction, with
 * indexed output matched to the nearest table entry.
 */
#include "platform/win32/gdi/DibFormat.h"

#include <cstring>
#include <iterator>

namespace tw::gdi {

namespace {

int DibMaskShift(DWORD mask)
{
    int shift = 0;
    // Counts trailing zero bits: 0x03E0 gives shift 5, and the Channel max then becomes 0x3E0 >> 5
    // = 0x1F. A zero mask gives 0.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

DibFormat::Channel::Channel(DWORD m) : mask(m), shift(DibMaskShift(m)), max(m >> DibMaskShift(m)) {}

bool DibFormat::Parse(const BITMAPINFO* info, UINT usage)
{
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A negative height marks top-down row order. Zero height, a non-positive width or more than
    // one plane is rejected.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
        return false;
    width_ = h.biWidth;
    topDown_ = h.biHeight < 0;
    height_ = topDown_ ? -h.biHeight : h.biHeight;
    bitCount_ = h.biBitCount;
    // The masks or colour table begin right after the header, at biSize bytes and not at
    // sizeof(BITMAPINFOHEADER), so larger header versions are skipped correctly.
    const auto* tableStart = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        if (bitCount_ != 16 && bitCount_ != 32)
            return false;
        DWORD masks[3];
        std::memcpy(masks, tableStart, sizeof(masks));
        SetMasks(masks[0], masks[1], masks[2]);
    } else if (h.biCompression != BI_RGB) {
        return false;
    } else if (bitCount_ == 16) {
        SetMasks(0x7C00, 0x03E0, 0x001F);
    } else if (bitCount_ == 32) {
        SetMasks(0xFF0000, 0x00FF00, 0x0000FF);
    }
    colors_.clear();
    if (bitCount_ == 1 || bitCount_ == 4 || bitCount_ == 8) {
        // A biClrUsed of zero means a full table, for example 16 entries at 4 bits.
        const DWORD count = h.biClrUsed ? h.biClrUsed : (1u << bitCount_);
        if (count > (1u << bitCount_))
            return false;
        if (usage != DIB_RGB_COLORS)
            return false;  // palette-index tables only make sense with a realised palette
        const auto* quads = reinterpret_cast<const RGBQUAD*>(tableStart);
        for (DWORD i = 0; i < count; ++i)
            colors_.push_back((uint32_t(quads[i].rgbRed) << 16) | (uint32_t(quads[i].rgbGreen) << 8) |
                              quads[i].rgbBlue);
        // Padding with black to 2^bitCount entries keeps every index that ReadRowWithAlpha can
        // extract inside the table.
        colors_.resize(size_t(1) << bitCount_, 0);
        return true;
    }
    // Other depths, such as 2 bits or 0, fail here, after the masks were already set.
    return bitCount_ == 16 || bitCount_ == 24 || bitCount_ == 32;
}

void DibFormat::SetMasks(DWORD red, DWORD green, DWORD blue)
{
    channels_[0] = Channel(red);
    channels_[1] = Channel(green);
    channels_[2] = Channel(blue);
}

const uint8_t* DibFormat::RowAt(const void* bits, int y) const
{
    // Bottom-up images store the last row first: with height 10, y 0 reads stored row 9.
    const int stored = topDown_ ? y : height_ - 1 - y;
    return static_cast<const uint8_t*>(bits) + size_t(stored) * RowBytes();
}

void DibFormat::ReadRow(const uint8_t* row, uint32_t* out) const
{
    ReadRowWithAlpha(row, out);
    for (int x = 0; x < width_; ++x)
        out[x] &= 0xFFFFFF;
}

void DibFormat::ReadRowWithAlpha(const uint8_t* row, uint32_t* out) const
{
    // The usual 32-bit layout already holds 0xAARRGGBB pixels.
    if (bitCount_ == 32 && channels_[0].mask == 0xFF0000 && channels_[1].mask == 0x00FF00 &&
        channels_[2].mask == 0x0000FF) {
        // The rows are copied whole, alpha byte included, with no per-channel work.
        std::memcpy(out, row, size_t(width_) * 4);
        return;
    }
    for (int x = 0; x < width_; ++x) {
        switch (bitCount_) {
        case 1: out[x] = colors_[(row[x / 8] >> (7 - x % 8)) & 1]; break;
        // The high nibble holds the even pixel and the low nibble the odd one.
        case 4: out[x] = colors_[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
        case 8: out[x] = colors_[row[x]]; break;
        case 16: {
            const uint32_t v = row[2 * x] | (uint32_t(row[2 * x + 1]) << 8);
            out[x] = (channels_[0].Read(v) << 16) | (channels_[1].Read(v) << 8) | channels_[2].Read(v);
            break;
        }
        // Stored bytes run blue, green, red.
        case 24: out[x] = (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x]; break;
        case 32: {
            uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            // The top byte is kept as alpha whatever the masks are.
            out[x] = (channels_[0].Read(v) << 16) | (channels_[1].Read(v) << 8) | channels_[2].Read(v) |
                     (v & 0xFF000000u);
            break;
        }
        default: out[x] = 0;
        }
    }
}

void DibFormat::WriteRow(const uint32_t* pixels, int width, int bitCount, uint8_t* out)
{
    // The row is zeroed first because 1-bit output only ORs bits in, and depths other than 1, 24
    // and 32 write nothing else.
    std::memset(out, 0, RowBytesFor(width, bitCount));
    for (int x = 0; x < width; ++x) {
        const uint32_t p = pixels[x];
        switch (bitCount) {
        case 1:
            // Only pure white sets a bit. Every other colour, including light grey, becomes 0.
            if ((p & 0xFFFFFF) == 0xFFFFFF)
                out[x / 8] |= uint8_t(0x80 >> (x % 8));
            break;
        case 24:
            out[3 * x] = uint8_t(p);
            out[3 * x + 1] = uint8_t(p >> 8);
            out[3 * x + 2] = uint8_t(p >> 16);
            break;
        case 32: std::memcpy(out + 4 * x, &p, 4); break;
        default: break;
        }
    }
}

std::vector<uint32_t> DibFormat::DefaultTable(int bitCount)
{
    static constexpr uint32_t kStandard16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    static constexpr uint32_t kStatic20[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                                               0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
                                               0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (bitCount == 1)
        return {0x000000, 0xFFFFFF};
    if (bitCount == 4)
        return std::vector<uint32_t>(std::begin(kStandard16), std::end(kStandard16));
    // Beyond the 1- and 4-bit tables, the 256-entry table puts the first ten kStatic20 entries at
    // 0–9 and the last ten at 246–255. The colour cube fills 10–225, and 226–245 stay black.
    std::vector<uint32_t> table(256, 0);
    for (int i = 0; i < 10; ++i) {
        table[i] = kStatic20[i];
        table[246 + i] = kStatic20[10 + i];
    }
    int index = 10;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table[index++] = (uint32_t(r * 51) << 16) | (uint32_t(g * 51) << 8) | uint32_t(b * 51);
    return table;
}

void DibFormat::ReadRowIndices(const uint8_t* row, uint8_t* out) const
{
    // Unlike ReadRowWithAlpha, this returns raw table indices without looking up colours, and any
    // non-indexed depth gives 0.
    for (int x = 0; x < width_; ++x) {
        switch (bitCount_) {
        case 1: out[x] = (row[x / 8] >> (7 - x % 8)) & 1; break;
        case 4: out[x] = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF; break;
        case 8: out[x] = row[x]; break;
        default: out[x] = 0;
        }
    }
}

void DibFormat::WriteIndexedRow(const uint32_t* pixels, int width, int bitCount, const std::vector<uint32_t>& table,
                                uint8_t* out, const uint8_t* hints)
{
    std::memset(out, 0, RowBytesFor(width, bitCount));
    uint32_t lastPixel = 0xFFFFFFFF;
    int lastIndex = 0;
    for (int x = 0; x < width; ++x) {
        const uint32_t p = pixels[x] & 0xFFFFFF;
        // An exact hint is used first, so that of two equal table entries the original index is
        // kept. The cache is then cleared because lastIndex no longer belongs to lastPixel.
        if (hints && hints[x] < table.size() && table[hints[x]] == p) {
            lastIndex = hints[x];
            lastPixel = 0xFFFFFFFF;
        } else if (p != lastPixel) {
            long best = -1;
            for (size_t i = 0; i < table.size(); ++i) {
                const long dr = long((table[i] >> 16) & 0xFF) - long((p >> 16) & 0xFF);
                const long dg = long((table[i] >> 8) & 0xFF) - long((p >> 8) & 0xFF);
                const long db = long(table[i] & 0xFF) - long(p & 0xFF);
                // The distance is squared RGB distance: 0x808080 against 0xC0C0C0 gives 3*64*64 =
                // 12288. The strict less-than keeps the first of equally near entries.
                const long distance = dr * dr + dg * dg + db * db;
                if (best < 0 || distance < best) {
                    best = distance;
                    lastIndex = int(i);
                }
            }
            lastPixel = p;
        }
        // The packing follows ReadRowIndices: the most significant bit comes first at 1 bit and
        // the high nibble first at 4 bits, and any depth other than 1 or 8 is packed as 4 bits.
        if (bitCount == 1)
            out[x / 8] |= uint8_t((lastIndex & 1) << (7 - x % 8));
        else if (bitCount == 8)
            out[x] = uint8_t(lastIndex);
        else
            out[x / 2] |= uint8_t((lastIndex & 0xF) << (x % 2 ? 0 : 4));
    }
}

}  // namespace tw::gdi
