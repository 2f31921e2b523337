/*
 * Holds the colour arithmetic and pixel painting the library's frames use: scaling and blending
 * colours, converting RGB to and from HLS and HSV (hue as a fraction of a turn or in degrees), and
 * painting into a device context. AreaPixels copies a rectangle of a DC into a 32-bit DIB, lets
 * the code change its pixels in memory, and blits the whole rectangle back. HighlightRect and
 * GrayRect share RecolourArea, which recolours each pixel through a small cache. FillGradient
 * paints 64 solid bands, and FillGradientAngle builds one row pattern of the same 64 colours and
 * slides it from row to row. DrawGradientRing and DrawShadow plot directly into copied pixels, and
 * everything draws on the DC in m_dc.
 */
#include "ui/frames/KtvPDrawManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "ui/frames/KtvPGlobalData.h"

namespace ktvdm {

// Approximation of pi that FillGradientAngle and DrawGradientRing use to turn degrees into
// radians.
constexpr double kPi = 3.1415926;
// A COLORREF with every bit set, which RGB can never produce because RGB leaves the high byte
// zero; callers pass it to mean no transparent colour, no face, no border or no base colour.
constexpr COLORREF kNoColor = (COLORREF)-1;

// A 32-bit bottom-up copy of an area of a DC, written back on request. Pixels
// are 0x00RRGGBB.
class AreaPixels {
public:
    // If no memory DC or DIB can be made, bits_ stays null and Ok() is false, and the destructor
    // then frees only what was made. The positive height makes the DIB bottom-up, so Bits()[0] is
    // the bottom-left pixel of the area.
    AreaPixels(HDC target, int left, int top, int width, int height)
        : target_(target), left_(left), top_(top), width_(width), height_(height)
    {
        memDc_ = CreateCompatibleDC(target);
        if (memDc_ == nullptr)
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biSizeImage = DWORD(width * height);
        void* raw = nullptr;
        dib_ = CreateDIBSection(memDc_, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        if (dib_ == nullptr)
            return;
        bits_ = static_cast<DWORD*>(raw);
        oldBitmap_ = SelectObject(memDc_, dib_);
        // The copy starts from what is on the target, so pixels the caller leaves alone go back
        // unchanged when WriteBack blits the whole area.
        BitBlt(memDc_, 0, 0, width, height, target, left, top, SRCCOPY);
    }
    // Selects the old bitmap back before deleting the DIB, because GDI does not delete a bitmap
    // that is still selected into a DC.
    ~AreaPixels()
    {
        if (oldBitmap_ != nullptr)
            SelectObject(memDc_, oldBitmap_);
        if (dib_ != nullptr)
            DeleteObject(dib_);
        if (memDc_ != nullptr)
            DeleteDC(memDc_);
    }
    AreaPixels(const AreaPixels&) = delete;
    AreaPixels& operator=(const AreaPixels&) = delete;

    // Every user checks this before touching Bits() or At(), since a failed constructor leaves no
    // pixel memory.
    bool Ok() const { return bits_ != nullptr; }
    DWORD* Bits() { return bits_; }
    // (x, y) from the area's top-left corner.
    DWORD& At(int x, int y) { return bits_[(height_ - 1 - y) * width_ + x]; }
    // Rewrites every pixel of the area, changed or not, in one blit.
    void WriteBack() { BitBlt(target_, left_, top_, width_, height_, memDc_, 0, 0, SRCCOPY); }

private:
    HDC target_;
    int left_, top_, width_, height_;
    HDC memDc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    DWORD* bits_ = nullptr;
};

// The DIB keeps blue in the low byte, while COLORREF keeps red there, so the channels swap:
// RGB(0x12, 0x34, 0x56) becomes the pixel 0x00123456. The high byte is always zero.
DWORD ToPixel(COLORREF clr)
{
    return (DWORD(GetRValue(clr)) << 16) | (DWORD(GetGValue(clr)) << 8) | GetBValue(clr);
}

// The inverse of ToPixel; the pixel's high byte is ignored.
COLORREF FromPixel(DWORD pixel)
{
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// The two lightening rules of HighlightRect and GrayRect, on one COLORREF.
COLORREF Lighten(COLORREF clr, int nPercentage)
{
    // Any value but -1 scales each channel by the percentage through ScaleColorChannels. With 150,
    // a channel of 100 becomes 150, one of 200 is capped at 255, and a zero channel becomes 128,
    // because ScaleColorChannels raises a zero channel to (1.5 - 1) * 255 + 0.5.
    if (nPercentage != -1) {
        const double p = nPercentage * 0.01;
        return CKtvPDrawManager::ScaleColorChannels(clr, p, p, p);
    }
    // With -1, each channel moves halfway to the button highlight colour, using integer division:
    // a channel of 100 moving towards 255 becomes 100 + 155 / 2 = 177.
    auto halfway = [](int c, int h) { return std::min(255, c + (h - c) / 2); };
    const COLORREF hilite = globalData.clrBtnHilite;
    return RGB(halfway(GetRValue(clr), GetRValue(hilite)), halfway(GetGValue(clr), GetGValue(hilite)),
               halfway(GetBValue(clr), GetBValue(hilite)));
}

// Band i of 64 mixes the two colours in the ratio (64 - i) : i and shifts right by 6. Band 0 is
// exactly the start colour, and band 63 stops one step short of the finish: a start of 0 and a
// finish of 255 give (255 * 63) >> 6 = 251.
COLORREF BandColor(COLORREF start, COLORREF finish, int i)
{
    auto channel = [i](int s, int f) { return (s * (64 - i) + f * i) >> 6; };
    return RGB(channel(GetRValue(start), GetRValue(finish)), channel(GetGValue(start), GetGValue(finish)),
               channel(GetBValue(start), GetBValue(finish)));
}

// Creates and deletes a brush on each call, so no GDI object outlives it.
void FillSolid(HDC hdc, const RECT& rect, COLORREF clr)
{
    HBRUSH brush = CreateSolidBrush(clr);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// Clamps to 0..255 and then truncates, so 255.9 gives 255 and -3 gives 0.
int ClampByte(double v)
{
    return int(std::clamp(v, 0.0, 255.0));
}

}  // namespace ktvdm

// --- colour arithmetic -----------------------------------------------------------------------------

COLORREF CKtvPDrawManager::ScaleColor(COLORREF clr, int nPercent)
{
    // Uses an integer percentage per channel, rounding down and capping at 255: 200 percent turns
    // 100 into 200 and turns 200 into 255.
    auto scale = [nPercent](int c) { return std::min(255, c * nPercent / 100); };
    return RGB(scale(GetRValue(clr)), scale(GetGValue(clr)), scale(GetBValue(clr)));
}

COLORREF CKtvPDrawManager::ScaleColorChannels(COLORREF clr, double dRed, double dGreen, double dBlue)
{
    // Rounds to nearest. Multiplying cannot lift a zero channel, so a factor above 1 instead sets
    // that channel to (d - 1) * 255: a factor of 1.2 gives int(51.5) = 51.
    auto scale = [](int c, double d) {
        const int v = (c == 0 && d > 1.0) ? int((d - 1.0) * 255 + 0.5) : int(c * d + 0.5);
        return std::min(255, v);
    };
    return RGB(scale(GetRValue(clr), dRed), scale(GetGValue(clr), dGreen), scale(GetBValue(clr), dBlue));
}

COLORREF CKtvPDrawManager::ScaleColorChannels(COLORREF clr, double dFactor)
{
    return ScaleColorChannels(clr, dFactor, dFactor, dFactor);
}

// nPercent1 is clr1's weight out of 100, and the result is truncated: 25 percent of white against
// black gives 255 * 25 / 100 = 63 in each channel.
COLORREF CKtvPDrawManager::BlendColors(COLORREF clr1, COLORREF clr2, int nPercent1)
{
    auto blend = [nPercent1](int c1, int c2) { return (c1 * nPercent1 + c2 * (100 - nPercent1)) / 100; };
    return RGB(blend(GetRValue(clr1), GetRValue(clr2)), blend(GetGValue(clr1), GetGValue(clr2)),
               blend(GetBValue(clr1), GetBValue(clr2)));
}

// Returns hue, saturation and lightness, each in 0..1, with hue as a fraction of a turn. Greys
// (equal channels) get hue 0 and saturation 0. Pure red gives lightness 0.5, saturation 1 and hue
// 0.
void CKtvPDrawManager::RgbToHls(COLORREF clr, double* pHue, double* pSaturation, double* pLightness)
{
    // One over 255, which brings each channel into 0..1.
    const double unit = 0.00392156862745098;
    const double r = GetRValue(clr) * unit, g = GetGValue(clr) * unit, b = GetBValue(clr) * unit;
    const double maxC = std::max({r, g, b}), minC = std::min({r, g, b});
    const double l = (maxC + minC) * 0.5;
    *pLightness = l;
    if (maxC == minC) {
        *pSaturation = 0;
        *pHue = 0;
        return;
    }
    const double delta = maxC - minC;
    *pSaturation = l < 0.5 ? delta / (maxC + minC) : delta / (2 - maxC - minC);
    double h;
    if (r == maxC)
        h = (g - b) / delta;
    else if (g == maxC)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    // Divides the sector value, which runs over 0..6, by six to get a fraction of a turn. When red
    // is the largest channel and blue exceeds green the value is negative, and adding 1 wraps it
    // into range.
    h *= 1.0 / 6;
    if (h < 0)
        h += 1;
    *pHue = h;
}

// Gives one channel of an HLS colour as a piecewise linear function of the hue between the helper
// values m1 and m2. The hue is wrapped once into 0..1, so callers may pass hue plus or minus a
// third.
double CKtvPDrawManager::HueToRgb(double m1, double m2, double h)
{
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    if (6 * h < 1)
        return m1 + (m2 - m1) * h * 6;
    if (2 * h < 1)
        return m2;
    if (3 * h < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
    return m1;
}

// Takes hue, lightness, saturation in that order, which differs from the order of RgbToHls's
// outputs. Channels are truncated, not rounded, so a grey with lightness 0.5 gives 127.
COLORREF CKtvPDrawManager::HlsToRgb(double hue, double lightness, double saturation)
{
    if (saturation == 0) {
        const int v = int(lightness * 255);
        return RGB(v, v, v);
    }
    const double third = 0.3333333333333333;
    // With lightness 0.5 and saturation 1, m2 is 1 and m1 is 0. Hue 0 then gives red HueToRgb(0,
    // 1, 1/3) = 1, green at h = 0 gives 0, and blue at h = -1/3, wrapped to 2/3, gives m1 = 0:
    // pure red.
    const double m2 = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    return RGB(int(HueToRgb(m1, m2, hue + third) * 255), int(HueToRgb(m1, m2, hue) * 255),
               int(HueToRgb(m1, m2, hue - third) * 255));
}

// Follows the same curve as HueToRgb, but with the hue in degrees and wrapped once into 0..360.
// The constant is 1/60 per degree. The result is already scaled to a 0..255 byte and truncated.
BYTE CKtvPDrawManager::HueToRgbDegrees(float m1, float m2, float h)
{
    if (h > 360)
        h -= 360;
    else if (h < 0)
        h += 360;
    float v;
    if (h < 60)
        v = (m1 + (m2 - m1) * h * 0.016666668f) * 255;
    else if (h < 180)
        v = m2 * 255;
    else if (h < 240)
        v = (m1 + (m2 - m1) * (240 - h) * 0.016666668f) * 255;
    else
        v = m1 * 255;
    return BYTE(v);
}

// Same as HlsToRgb, but with the hue in degrees and computed in float: red samples 120 degrees
// ahead, green at the hue itself, and blue 120 degrees behind.
COLORREF CKtvPDrawManager::HlsToRgbDegrees(double hue, double lightness, double saturation)
{
    if (saturation == 0) {
        const int v = int(lightness * 255);
        return RGB(v, v, v);
    }
    const float l = float(lightness), s = float(saturation), h = float(hue);
    const float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
    const float m1 = 2 * l - m2;
    return RGB(HueToRgbDegrees(m1, m2, h + 120), HueToRgbDegrees(m1, m2, h), HueToRgbDegrees(m1, m2, h - 120));
}

// Value is the largest channel in 0..1, saturation is (max - min) / max, and hue is in degrees
// 0..360. Black returns saturation 0 and hue -1.
void CKtvPDrawManager::RgbToHsv(COLORREF clr, double* pHue, double* pSaturation, double* pValue)
{
    const double unit = 0.00392156862745098;
    const double r = GetRValue(clr) * unit, g = GetGValue(clr) * unit, b = GetBValue(clr) * unit;
    const double maxC = std::max({r, g, b}), minC = std::min({r, g, b});
    *pValue = maxC;
    if (maxC == 0) {
        *pSaturation = 0;
        *pHue = -1;
        return;
    }
    const double delta = maxC - minC;
    *pSaturation = delta / maxC;
    double h;
    if (maxC == minC)
        h = 1;
    else if (r == maxC)
        h = (g - b) / delta;
    else if (g == maxC)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    h *= 60;
    if (h < 0)
        h += 360;
    *pHue = h;
}

// Expects hue in degrees and saturation and value in 0..1, and rounds each channel to nearest. For
// hue 90, saturation 1 and value 1: h = 1.5, i = 1, f = 0.5, q = 0.5 and p = 0, which gives
// RGB(128, 255, 0).
COLORREF CKtvPDrawManager::HsvToRgb(double hue, double saturation, double value)
{
    auto byte = [](double x) { return int(x * 255 + 0.5); };
    if (saturation == 0)
        return RGB(byte(value), byte(value), byte(value));
    // Hues outside one turn would pick no sector: wrap them first.
    hue = std::fmod(hue, 360.0);
    if (hue < 0)
        hue += 360.0;
    const double h = hue * (1.0 / 60);
    // fmod leaves the hue below 360, but a tiny negative hue plus 360 can round to exactly 360.0,
    // which would make the sector 6; the clamp keeps the switch within its six cases.
    const int i = std::clamp(int(std::floor(h)), 0, 5);
    const double f = h - i;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    double r, g, b;
    switch (i) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;
    }
    return RGB(byte(r), byte(g), byte(b));
}

// Mixes the two colours channel by channel with weights k1 : k2. It keeps the mix's hue, takes
// clr2's value, and weights saturation as k2 * s2 + k1 * sMix, divided by the total weight. A
// ratio other than 1 then scales the HLS lightness, capped at 1. A total weight of zero returns
// black rather than dividing by it.
COLORREF CKtvPDrawManager::SmartMixColors(COLORREF clr1, COLORREF clr2, double dblLumRatio, int k1, int k2)
{
    if (k1 + k2 == 0)
        return RGB(0, 0, 0);
    const int k = k1 + k2;
    auto mixChannel = [&](int c1, int c2) { return (c1 * k1 + c2 * k2) / k; };
    const COLORREF mix = RGB(mixChannel(GetRValue(clr1), GetRValue(clr2)), mixChannel(GetGValue(clr1), GetGValue(clr2)),
                             mixChannel(GetBValue(clr1), GetBValue(clr2)));
    double hMix, sMix, vMix, h2, s2, v2;
    RgbToHsv(mix, &hMix, &sMix, &vMix);
    RgbToHsv(clr2, &h2, &s2, &v2);
    const COLORREF result = HsvToRgb(hMix, (k2 * s2 + k1 * sMix) / k, v2);
    if (dblLumRatio == 1.0)
        return result;
    double h, s, l;
    RgbToHls(result, &h, &s, &l);
    return HlsToRgb(h, std::min(1.0, l * dblLumRatio), s);
}

// x and y count from the top-left corner of a bottom-up cx by cy pixel array. Points outside it,
// or a null array, are dropped silently, so the ring plotter may overshoot the edges.
void CKtvPDrawManager::SetBitmapPixel(DWORD* pBits, int cx, int cy, int x, int y, COLORREF clr)
{
    if (pBits == nullptr || x < 0 || y < 0 || x >= cx || y >= cy)
        return;
    pBits[(cy - 1 - y) * cx + x] = ktvdm::ToPixel(clr);
}

// --- pixel operations ------------------------------------------------------------------------------

namespace ktvdm {

// Gives each pixel of the rectangle but those of the transparent colour the
// colour recolour(colour) makes of it; a palette display gets the light
// global brush instead. FALSE when the pixels cannot be read.
template <class Recolour>
BOOL RecolourArea(CDC& dc, const CRect& rect, COLORREF clrTransparent, Recolour&& recolour)
{
    // At 8 bits per pixel or fewer no pixels are read: the area gets the light global brush, and
    // the call counts as done.
    if (globalData.m_nBitsPerPixel <= 8) {
        FillWithGlobalBrush(&dc, rect);
        return TRUE;
    }
    AreaPixels area(dc.GetSafeHdc(), rect.left, rect.top, rect.Width(), rect.Height());
    if (!area.Ok())
        return FALSE;
    // With no transparent colour given, DWORD(-1) is used, which no pixel masked to 24 bits can
    // equal, so no pixel is skipped.
    const DWORD transparent = clrTransparent == kNoColor ? DWORD(-1) : ToPixel(clrTransparent);
    // Button strips hold few colours over many pixels: each colour met is
    // worked out once and kept in a small table by its value (a slot taken
    // by another colour is worked out again).
    struct Recoloured {
        DWORD from = DWORD(-1);  // never a pixel: pixels have no high byte
        DWORD to = 0;
    };
    std::array<Recoloured, 256> known{};
    DWORD* bits = area.Bits();
    const int count = rect.Width() * rect.Height();
    for (int i = 0; i < count; i++) {
        // Pixels are compared without their high byte, matching the values ToPixel produces.
        const DWORD pixel = bits[i] & 0xFFFFFF;
        if (pixel == transparent)
            continue;
        // The slot index is the XOR of the three channel bytes. 0x102030 lands in slot 0x10 ^ 0x20
        // ^ 0x30 = 0x00, and a different colour with the same XOR evicts it.
        Recoloured& slot = known[(pixel ^ (pixel >> 8) ^ (pixel >> 16)) & 0xFF];
        if (slot.from != pixel) {
            slot.from = pixel;
            slot.to = ToPixel(recolour(FromPixel(pixel)));
        }
        // Writes a value that came from ToPixel, so the pixel's high byte becomes zero.
        bits[i] = slot.to;
    }
    area.WriteBack();
    return TRUE;
}

}  // namespace ktvdm

// 100 percent would change nothing, and an empty rectangle has no pixels, so both return TRUE
// without touching the DC. An nPercentage of -1 selects the halfway-to-highlight rule in Lighten.
BOOL CKtvPDrawManager::HighlightRect(CRect rect, int nPercentage, COLORREF clrTransparent)
{
    if (nPercentage == 100 || rect.Width() <= 0 || rect.Height() <= 0)
        return TRUE;
    return ktvdm::RecolourArea(m_dc, rect, clrTransparent,
                               [nPercentage](COLORREF clr) { return ktvdm::Lighten(clr, nPercentage); });
}

// Turns each pixel into a grey of its own HLS lightness, then lightens it as HighlightRect would;
// at 100 percent the grey stays as computed.
BOOL CKtvPDrawManager::GrayRect(CRect rect, int nPercentage, COLORREF clrTransparent)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return TRUE;
    return ktvdm::RecolourArea(m_dc, rect, clrTransparent, [nPercentage](COLORREF clr) {
        double h, s, l;
        RgbToHls(clr, &h, &s, &l);
        return ktvdm::Lighten(HlsToRgb(h, l, 0), nPercentage);
    });
}

// With bHorz the bands stack from the bottom edge upward, starting with the start colour;
// otherwise they run left to right. Band edges fall at i * extent >> 6, so an extent under 64
// pixels leaves some bands empty: at a height of 32 only the odd-numbered bands get a row, and the
// empty ones are skipped.
void CKtvPDrawManager::FillGradient(CRect rect, COLORREF colorStart, COLORREF colorFinish, BOOL bHorz)
{
    HDC hdc = m_dc.GetSafeHdc();
    if (colorStart == colorFinish) {
        ktvdm::FillSolid(hdc, rect, colorStart);
        return;
    }
    for (int i = 0; i < 64; i++) {
        RECT band = rect;
        if (bHorz) {
            band.top = rect.bottom - ((rect.bottom - rect.top) * (i + 1) >> 6);
            band.bottom = rect.bottom - ((rect.bottom - rect.top) * i >> 6);
        } else {
            band.left = rect.left + ((rect.right - rect.left) * i >> 6);
            band.right = rect.left + ((rect.right - rect.left) * (i + 1) >> 6);
        }
        if (band.top >= band.bottom || band.left >= band.right)
            continue;
        ktvdm::FillSolid(hdc, band, ktvdm::BandColor(colorStart, colorFinish, i));
    }
}

// Multiples of 90 degrees fall back to FillGradient, swapping the colours for 180 and 270 degrees.
// Any other angle paints pixel by pixel through a copy of the DC. Equal colours always become one
// solid fill.
void CKtvPDrawManager::FillGradientAngle(CRect rect, COLORREF colorStart, COLORREF colorFinish, int nAngle)
{
    if (colorStart == colorFinish) {
        ktvdm::FillSolid(m_dc.GetSafeHdc(), rect, colorStart);
        return;
    }
    switch (nAngle) {
    case 0:
    case 360: FillGradient(rect, colorStart, colorFinish, FALSE); return;
    case 90: FillGradient(rect, colorStart, colorFinish, TRUE); return;
    case 180: FillGradient(rect, colorFinish, colorStart, FALSE); return;
    case 270: FillGradient(rect, colorFinish, colorStart, TRUE); return;
    default: break;
    }
    const int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0)
        return;
    HDC target = m_dc.GetSafeHdc();

    // 64 slanted strips, strip i starting `(i * span) >> 6` along the top edge
    // and leaning by `offset` down to the bottom edge. On row y a strip's edge
    // at column c crosses the row's centre at c + (y + 0.5) * offset / h, and
    // the pixels from the first centre right of that crossing belong to it: the
    // whole row is the strip pattern moved by one whole number of columns.
    const int offset = int(std::cos((nAngle + 180) * ktvdm::kPi * (1.0 / 180)) * h);
    // The pattern is as wide as the rectangle plus the lean, so each row's window over it stays
    // inside the pattern.
    const int span = std::abs(offset) + w;
    // For a rightward lean the pattern starts offset columns to the left, so the top row reads it
    // from about offset onward and the bottom row from about 0. For a leftward lean it is not
    // shifted.
    const int shift = offset < 1 ? 0 : -offset;
    std::vector<DWORD> pattern(size_t(span), DWORD(-1));  // DWORD(-1): no strip, the pixel keeps what was there
    for (int i = 0; i < 64; i++) {
        const DWORD pixel = ktvdm::ToPixel(ktvdm::BandColor(colorStart, colorFinish, i));
        // Strip i covers columns (i * span) >> 6 up to ((i + 1) * span) >> 6. Strip 63 ends at
        // span, so the columns 0..span-1 are covered without gaps; below 64 columns, some strips
        // get none.
        for (int c = (i * span) >> 6; c < ((i + 1) * span) >> 6; c++)
            pattern[size_t(c)] = pixel;
    }
    // Gives the pattern column where row y starts, relative to the rectangle's left edge. With
    // offset 30 and h 10, row 0 gives ceil(20 / 20) = 1 and row 1 gives ceil(80 / 20) = 4, before
    // the shift is added.
    auto rowStart = [&](int y) {
        // ceil(((2y + 1) * offset - h) / 2h), exactly.
        const long long n = (2LL * y + 1) * offset - h, d = 2LL * h;
        long long q = n / d;
        // C++ division truncates towards zero, which is already the ceiling for a negative
        // quotient, so only a positive n with a remainder steps up by one.
        if (n % d != 0 && n > 0)
            q++;
        return shift + int(q);
    };

    // A tab window's frame is as large as the window while its clip holds the
    // strip and the borders: only the parts the clip lets through are read,
    // painted and written back.
    CRect rectVisible;
    // Nothing is drawn when the clip box leaves no part of the rectangle.
    if (GetClipBox(target, &rectVisible) == ERROR || !rectVisible.IntersectRect(rectVisible, rect))
        return;
    std::vector<CRect> parts;
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the DC has an explicit clip region. Without one, or on error,
    // the visible part of the rectangle is painted as a single piece.
    if (clip != nullptr && GetClipRgn(target, clip) == 1) {
        // The first call returns the needed size in bytes; the second fills the buffer. A size of
        // zero or a short read falls back to painting the visible part as one piece.
        const DWORD size = GetRegionData(clip, 0, nullptr);
        std::vector<char> data(size);
        auto* region = reinterpret_cast<RGNDATA*>(data.data());
        if (size != 0 && GetRegionData(clip, size, region) == size) {
            const RECT* rects = reinterpret_cast<const RECT*>(region->Buffer);
            for (DWORD k = 0; k < region->rdh.nCount; k++) {
                POINT corners[2] = {{rects[k].left, rects[k].top}, {rects[k].right, rects[k].bottom}};
                // The region's rectangles are in device units; DPtoLP converts them to the logical
                // units of rect, and NormalizeRect undoes axes that the mapping mode flips.
                DPtoLP(target, corners, 2);
                CRect part(corners[0], corners[1]);
                part.NormalizeRect();
                if (part.IntersectRect(part, rectVisible))
                    parts.push_back(part);
            }
        } else {
            parts.push_back(rectVisible);
        }
    } else {
        parts.push_back(rectVisible);
    }
    if (clip != nullptr)
        DeleteObject(clip);

    for (const CRect& part : parts) {
        ktvdm::AreaPixels area(target, part.left, part.top, part.Width(), part.Height());
        // A part whose pixels cannot be copied ends the whole fill; parts already written back
        // stay painted.
        if (!area.Ok())
            return;
        for (int y = part.top; y < part.bottom; y++) {
            const int start = rowStart(y - rect.top);
            DWORD* row = &area.At(0, y - part.top);
            for (int x = part.left; x < part.right; x++) {
                // Gives the pixel's column in the pattern; columns outside the pattern, or with no
                // strip colour, keep the pixel as copied.
                const int c = x - rect.left - start;
                if (c < 0 || c >= span || pattern[size_t(c)] == DWORD(-1))
                    continue;
                row[x - part.left] = pattern[size_t(c)];
            }
        }
        area.WriteBack();
    }
}

// Plots nWidth elliptical outlines, one pixel thick, each one pixel inside the last, as one point
// per degree. The colour starts at colorStart at nAngle, reaches colorFinish half a turn on, and
// comes back, so the two halves mirror each other. Returns FALSE for rectangles 4 pixels or
// smaller in either direction, or when the pixels cannot be copied.
BOOL CKtvPDrawManager::DrawGradientRing(CRect rect, COLORREF colorStart, COLORREF colorFinish, COLORREF colorBorder,
                                        int nAngle, int nWidth, COLORREF clrFace)
{
    const int cx = rect.Width(), cy = rect.Height();
    if (cx <= 4 || cy <= 4)
        return FALSE;
    ktvdm::AreaPixels area(m_dc.GetSafeHdc(), rect.left, rect.top, cx, cy);
    if (!area.Ok())
        return FALSE;
    DWORD* bits = area.Bits();
    CRect ring(0, 0, cx, cy);
    const CPoint centre(cx / 2, cy / 2);

    // The change per degree is (finish - start + 0.5) / 180, so red running from 0 to 255 adds
    // about 1.42 per degree.
    const double stepR = (GetRValue(colorFinish) + 0.5 - GetRValue(colorStart)) * (1.0 / 180);
    const double stepG = (GetGValue(colorFinish) + 0.5 - GetGValue(colorStart)) * (1.0 / 180);
    const double stepB = (GetBValue(colorFinish) + 0.5 - GetBValue(colorStart)) * (1.0 / 180);

    for (int k = 0; k < nWidth && ring.Width() > 0 && ring.Height() > 0; k++) {
        // Only on the first pass, and only when a face colour is given, every pixel inside the
        // outer ellipse gets the face colour. The test is the normalised distance from the centre
        // being at most 1.
        if (k == 0 && clrFace != ktvdm::kNoColor) {
            const double rx = ring.Width() / 2.0, ry = ring.Height() / 2.0;
            for (int y = 0; y < cy; y++)
                for (int x = 0; x < cx; x++) {
                    const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
                    if (dx * dx + dy * dy <= 1.0)
                        SetBitmapPixel(bits, cx, cy, x, y, clrFace);
                }
        }
        const int radius = std::min(ring.Width(), ring.Height()) / 2;
        const int halfDiffX = std::max(0, ring.Width() - ring.Height()) / 2;
        const int halfDiffY = std::max(0, ring.Height() - ring.Width()) / 2;
        const double theta0 = nAngle * ktvdm::kPi * (1.0 / 180);
        int n = 0;
        for (double theta = theta0; theta < theta0 + 6.2831852; theta += 0.017453292222222222, n++) {
            // t counts degrees from nAngle up to 180 and then back down, so 270 degrees past the
            // start gets t = 90, the same colour as 90 degrees.
            const int t = theta <= theta0 + ktvdm::kPi ? n : 360 - n;
            COLORREF clr = RGB(ktvdm::ClampByte(GetRValue(colorStart) + t * stepR + 0.5),
                               ktvdm::ClampByte(GetGValue(colorStart) + t * stepG + 0.5),
                               ktvdm::ClampByte(GetBValue(colorStart) + t * stepB + 0.5));
            // The outermost outline takes the border colour instead of the gradient when a border
            // colour is given.
            if (k == 0 && colorBorder != ktvdm::kNoColor)
                clr = colorBorder;
            // Plots a circle with radius half the smaller side. Points right of the centre then
            // move right by half the width difference and the rest move left (likewise
            // vertically), so the circle's two halves reach the ends of the longer side.
            int x = centre.x + int(radius * std::cos(theta));
            int y = centre.y + int(radius * std::sin(theta));
            x += x > centre.x ? halfDiffX : -halfDiffX;
            y += y > centre.y ? halfDiffY : -halfDiffY;
            SetBitmapPixel(bits, cx, cy, x, y, clr);
        }
        // Each pass moves one pixel inwards, and the loop also ends once the ring has no width or
        // height left.
        ring.DeflateRect(1, 1);
    }
    area.WriteBack();
    return TRUE;
}

// Scales the pixels in a band d pixels wide along the right of and below rect. When both save
// bitmaps already hold images, those are drawn there instead and nothing is computed. Otherwise
// the band is computed, and the strips as they then stand on screen are copied into whichever save
// bitmaps were passed. A depth of zero or an empty rect does nothing and returns TRUE.
BOOL CKtvPDrawManager::DrawShadow(CRect rect, int nDepth, int nMinBrightness, int nMaxBrightness,
                                  CBitmap* pBmpSaveBottom, CBitmap* pBmpSaveRight, COLORREF clrBase)
{
    const int d = nDepth, w = rect.Width(), h = rect.Height();
    if (d == 0 || w <= 0 || h <= 0)
        return TRUE;
    HDC hdc = m_dc.GetSafeHdc();
    if (pBmpSaveBottom != nullptr && pBmpSaveRight != nullptr && pBmpSaveBottom->GetSafeHandle() != nullptr &&
        pBmpSaveRight->GetSafeHandle() != nullptr) {
        DrawState(hdc, nullptr, nullptr, LPARAM(pBmpSaveRight->GetSafeHandle()), 0, rect.right, rect.top, d, h + d,
                  DST_BITMAP);
        DrawState(hdc, nullptr, nullptr, LPARAM(pBmpSaveBottom->GetSafeHandle()), 0, rect.left, rect.bottom, w + d, d,
                  DST_BITMAP);
        return TRUE;
    }

    {
        ktvdm::AreaPixels area(hdc, rect.left, rect.top, w + d, h + d);
        if (!area.Ok())
            return FALSE;
        // Each pixel is scaled to nMaxBrightness - level * f percent, where level is its distance
        // in steps. With a range from 100 down to 50 over 5 pixels, f = 10, so the levels 0..4
        // give 100, 90, 80, 70 and 60 percent.
        const int f = (nMaxBrightness - nMinBrightness) / d;
        auto shade = [&](int x, int y, int level) {
            DWORD& pixel = area.At(x, y);
            COLORREF clr = ScaleColor(ktvdm::FromPixel(pixel), nMaxBrightness - level * f);
            // A base colour, when given, is mixed in with a quarter of the weight.
            if (clrBase != ktvdm::kNoColor)
                clr = RGB((GetRValue(clrBase) + 3 * GetRValue(clr)) >> 2, (GetGValue(clrBase) + 3 * GetGValue(clr)) >> 2,
                          (GetBValue(clrBase) + 3 * GetBValue(clr)) >> 2);
            pixel = ktvdm::ToPixel(clr);
        };
        // The corner square below and to the right: the level is the larger of the two distances
        // from the rectangle's edges.
        for (int x = w; x < w + d; x++)
            for (int y = h - 1; y < h + d - 1; y++)
                shade(x, y, std::max(x - w, y - h + 1));
        // The right-hand strip. Near its top the level is 2d - 1 - y, which is d at y = d - 1 and
        // falls to 0 by y = 2d - 1, so the top end is scaled by the lowest percentages.
        for (int x = w; x < w + d; x++)
            for (int y = d - 1; y < h - 1; y++)
                shade(x, y, std::max(x - w, 2 * d - 1 - y));
        // The bottom strip, built the same way: near its left end the level 2d - x takes over.
        for (int y = h - 1; y < h + d - 1; y++)
            for (int x = d; x < w; x++)
                shade(x, y, std::max(y - h + 1, 2 * d - x));
        area.WriteBack();
    }

    // Replaces whatever the bitmap held with a new bitmap compatible with the DC, then copies the
    // given screen strip into it through a temporary memory DC.
    auto save = [&](CBitmap* bitmap, int cx, int cy, int x, int y, int copyCx, int copyCy) {
        bitmap->DeleteObject();
        bitmap->Attach(CreateCompatibleBitmap(hdc, cx, cy));
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, bitmap->GetSafeHandle());
        BitBlt(mem, 0, 0, copyCx, copyCy, hdc, x, y, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    };
    if (pBmpSaveRight != nullptr)
        save(pBmpSaveRight, d + 1, h + d, rect.right, rect.top, d, h + d);
    if (pBmpSaveBottom != nullptr)
        save(pBmpSaveBottom, w + d, d + 1, rect.left, rect.bottom, w + d, d);
    return TRUE;
}

// Does nothing for a null DC or a null rectangle.
void FillWithGlobalBrush(CDC* pDC, LPCRECT rect)
{
    if (pDC == nullptr || rect == nullptr)
        return;
    FillRect(pDC->GetSafeHdc(), rect, static_cast<HBRUSH>(globalData.brLight.GetSafeHandle()));
}
