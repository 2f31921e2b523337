/*
 * Implements the device contexts for a GDI layer, either drawing to the shared display screen or
 * to a bitmap selected into a memory DC. Each DeviceContext holds its selected objects and mapping
 * state and a screen origin, plus an optional visible region for screen DCs. Drawing code calls
 * OpenTarget to get a surface, screen lock, clip rectangles and mono flag, then maps logical
 * coordinates with ToSurface and the Length helpers. It turns the selected brush into a BrushPaint
 * with PaintOfBrush. The free functions at the end find, create and update DCs by handle while
 * holding GdiLock.
 */
#include "platform/win32/gdi/DeviceContext.h"

#include "platform/display/Display.h"
#include "platform/win32/gdi/ScreenDC.h"
#include "platform/win32/gdi/SystemColors.h"

namespace tw::gdi {

namespace {

// The 8x8 hatch patterns, one byte per row, bit 7 leftmost.
constexpr uint8_t kDcHatchRows[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

}  // namespace

DeviceContext::DeviceContext(Kind dcKind) : GdiObject(dcKind == Kind::Memory ? OBJ_MEMDC : OBJ_DC), kind(dcKind)
{
    // Every new DC starts from the stock objects and an empty save stack.
    ResetState();
}

void DeviceContext::ResetState()
{
    // The fresh state is built beside the old one so that a memory DC can keep its current bitmap,
    // or get the stock bitmap if none is selected, before the old state is replaced.
    DcState fresh;
    fresh.pen = std::static_pointer_cast<PenObject>(StockObject(BLACK_PEN));
    fresh.brush = std::static_pointer_cast<BrushObject>(StockObject(WHITE_BRUSH));
    fresh.font = std::static_pointer_cast<FontObject>(StockObject(SYSTEM_FONT));
    fresh.palette = std::static_pointer_cast<PaletteObject>(StockObject(DEFAULT_PALETTE));
    if (kind == Kind::Memory)
        fresh.bitmap = state.bitmap ? state.bitmap : StockBitmap();
    state = std::move(fresh);
    // The saved states are dropped as well, so a later restore has nothing left to return to.
    saved.clear();
}

void DeviceContext::Target::Touch(const RECT& changed)
{
    // Only screen targets track damage, and empty rectangles are skipped so they never reach
    // MarkDirty.
    if (screen && !RectIsEmpty(changed))
        screen->MarkDirty(changed);
}

Surface DeviceContext::CurrentSurface()
{
    // A memory DC without a bitmap yields an empty Surface, and OpenTarget rejects that through
    // its null base check.
    if (kind == Kind::Memory)
        return state.bitmap ? state.bitmap->GetSurface() : Surface{};
    // Screen DCs all share the one display screen, so the surface spans the whole screen and not
    // only this DC's area.
    tw::display::Screen& screen = tw::display::Display::Instance().GetScreen();
    Surface surface;
    surface.base = screen.Data();
    surface.width = screen.Width();
    surface.height = screen.Height();
    surface.stride = screen.Stride();
    return surface;
}

bool DeviceContext::OpenTarget(Target& target)
{
    if (kind == Kind::Screen) {
        target.screen = &tw::display::Display::Instance().GetScreen();
        // The lock is stored in the target so it is held for as long as the caller keeps the
        // Target.
        target.screenLock = target.screen->Lock();
    }
    target.surface = CurrentSurface();
    // On failure, a screen target may already hold the lock, which is released along with the
    // Target.
    if (!target.surface.base || target.surface.width <= 0 || target.surface.height <= 0)
        return false;
    target.mono = IsMono();
    // A memory DC with no clip selected draws on its whole bitmap: no region
    // is made for that, as every GetPixel and BitBlt on an image would.
    if (!visible && !state.clip)
        target.clip = ClipArea(std::vector<RECT>{target.surface.Bounds()});
    else
        target.clip = ClipArea(EffectiveClip()->Rects());
    return true;
}

std::shared_ptr<RegionObject> DeviceContext::EffectiveClip()
{
    // The clip starts as the full surface and is narrowed in turn, so neither region can reach
    // outside the surface.
    auto clip = MakeRegion();
    clip->SetRect(CurrentSurface().Bounds());
    if (visible)
        clip->Combine(*clip, *visible, RGN_AND);
    if (state.clip) {
        auto selected = MakeRegion();
        selected->CopyFrom(*state.clip);
        // The selected clip is kept relative to the DC origin, while the visible region is already
        // in surface coordinates, so only the selected clip is shifted.
        selected->Offset(origin.x, origin.y);
        clip->Combine(*clip, *selected, RGN_AND);
    }
    return clip;
}

namespace dc_transform_detail {

// value * to / from, rounded half away from zero, in 64 bits.
LONG ScaleUnits(LONG value, LONG to, LONG from)
{
    // A zero source extent returns the value unscaled and so avoids dividing by zero. Worked
    // example: value 5, to 3, from 2 gives num 15, den 2, half 1, so (15+1)/2 = 8. Value -5 gives
    // -8.
    if (to == from || from == 0)
        return value;
    long long num = static_cast<long long>(value) * to;
    long long den = from;
    // Flipping both signs keeps the divisor positive, so the rounding branch depends only on the
    // sign of num.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const long long half = den / 2;
    return static_cast<LONG>(num >= 0 ? (num + half) / den : -((-num + half) / den));
}

}  // namespace dc_transform_detail

POINT DeviceContext::ToSurface(int x, int y) const
{
    using dc_transform_detail::ScaleUnits;
    // Example: windowOrg.x 10, windowExt.cx 1, viewportExt.cx 2, viewportOrg.x 0 and origin.x 100
    // map x 15 to (15-10)*2 = 10, plus 100, giving 110.
    const LONG dx = ScaleUnits(x - state.windowOrg.x, state.viewportExt.cx, state.windowExt.cx);
    const LONG dy = ScaleUnits(y - state.windowOrg.y, state.viewportExt.cy, state.windowExt.cy);
    return POINT{dx + state.viewportOrg.x + origin.x, dy + state.viewportOrg.y + origin.y};
}

POINT DeviceContext::ToLogical(int sx, int sy) const
{
    using dc_transform_detail::ScaleUnits;
    // This undoes ToSurface step by step in reverse order: it removes the origin and viewport
    // origin, scales back by window/viewport, then adds the window origin. It matches exactly only
    // up to rounding.
    const LONG lx = ScaleUnits(sx - origin.x - state.viewportOrg.x, state.windowExt.cx, state.viewportExt.cx);
    const LONG ly = ScaleUnits(sy - origin.y - state.viewportOrg.y, state.windowExt.cy, state.viewportExt.cy);
    return POINT{lx + state.windowOrg.x, ly + state.windowOrg.y};
}

RECT DeviceContext::RectToSurface(int left, int top, int right, int bottom) const
{
    const POINT a = ToSurface(left, top);
    const POINT b = ToSurface(right, bottom);
    // The corners are mapped as given and not reordered, so a flipped extent can yield a rectangle
    // with left greater than right.
    return RECT{a.x, a.y, b.x, b.y};
}

namespace dc_transform_detail {

LONG ScaleLength(LONG length, LONG to, LONG from)
{
    // Both extents are taken as absolute values, so a mirrored axis scales a length without
    // changing its sign.
    return ScaleUnits(length, to < 0 ? -to : to, from < 0 ? -from : from);
}

}  // namespace dc_transform_detail

int DeviceContext::LengthToDeviceX(int length) const
{
    return dc_transform_detail::ScaleLength(length, state.viewportExt.cx, state.windowExt.cx);
}

int DeviceContext::LengthToDeviceY(int length) const
{
    return dc_transform_detail::ScaleLength(length, state.viewportExt.cy, state.windowExt.cy);
}

int DeviceContext::LengthToLogicalX(int length) const
{
    return dc_transform_detail::ScaleLength(length, state.windowExt.cx, state.viewportExt.cx);
}

int DeviceContext::LengthToLogicalY(int length) const
{
    return dc_transform_detail::ScaleLength(length, state.windowExt.cy, state.viewportExt.cy);
}

bool DeviceContext::IsMono() const { return kind == Kind::Memory && state.bitmap && state.bitmap->IsMono(); }

BrushPaint DeviceContext::PaintOfColor(COLORREF color) const
{
    BrushPaint paint;
    paint.none = false;
    paint.solid = true;
    paint.color = ColorToPixel(color);
    // On a monochrome bitmap every colour is snapped to one of its two pixel values.
    if (IsMono())
        paint.color = NearestMonoPixel(paint.color);
    return paint;
}

COLORREF DeviceContext::PenColor() const
{
    if (!state.pen)
        return 0;
    // A DC pen takes its colour from the DC's own pen colour and not from the pen object.
    return state.pen->dcPen ? state.dcPenColor : state.pen->color;
}

BrushPaint DeviceContext::PaintOfBrush(const BrushObject* brush)
{
    BrushPaint paint;
    // A missing or null-style brush returns a default-constructed BrushPaint.
    if (!brush || brush->style == BS_NULL)
        return paint;
    if (brush->dcBrush)
        return PaintOfColor(state.dcBrushColor);
    // System-colour brushes look up the colour at paint time.
    if (brush->sysColorIndex >= 0)
        return PaintOfColor(GetSysColor(brush->sysColorIndex));
    if (brush->style == BS_SOLID)
        return PaintOfColor(brush->color);
    paint.none = false;
    paint.solid = false;
    // The pattern anchor is the brush origin shifted by the DC origin, so it lines up with the
    // surface.
    paint.origin = POINT{origin.x + state.brushOrg.x, origin.y + state.brushOrg.y};
    const bool mono = IsMono();
    auto fix = [mono](uint32_t pixel) { return mono ? NearestMonoPixel(pixel) : pixel; };
    if (brush->style == BS_HATCHED) {
        paint.tileWidth = paint.tileHeight = 8;
        paint.tile.resize(64);
        const bool opaque = state.bkMode == OPAQUE;
        // In transparent background mode, tileOpaque marks only the set hatch bits as drawn, so
        // the background shows through the unset bits.
        if (!opaque)
            paint.tileOpaque.resize(64);
        const uint32_t fg = fix(ColorToPixel(brush->color));
        const uint32_t bg = fix(ColorToPixel(state.bkColor));
        // A hatch index out of range falls back to the first table row.
        const int hatch = brush->hatch >= 0 && brush->hatch <= HS_DIAGCROSS ? brush->hatch : HS_HORIZONTAL;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Bit 7 is the leftmost pixel. For a row byte 0x08, x 4 gives (0x08 >> 3) & 1 = 1,
                // so only the fifth pixel is set.
                const bool on = (kDcHatchRows[hatch][y] >> (7 - x)) & 1;
                paint.tile[y * 8 + x] = on ? fg : bg;
                if (!opaque)
                    paint.tileOpaque[y * 8 + x] = on ? 1 : 0;
            }
        }
        return paint;
    }
    const auto& pattern = brush->pattern;
    // A missing or zero-sized pattern gives the same result as a null brush.
    if (!pattern || pattern->width <= 0 || pattern->height <= 0)
        return BrushPaint{};
    paint.tileWidth = pattern->width;
    paint.tileHeight = pattern->height;
    paint.tile.resize(size_t(pattern->width) * pattern->height);
    const Surface source = pattern->GetSurface();
    // A monochrome pattern takes the DC's colours: black bits the text colour, white ones the background.
    const uint32_t zeroColor = fix(ColorToPixel(state.textColor));
    const uint32_t oneColor = fix(ColorToPixel(state.bkColor));
    for (int y = 0; y < pattern->height; ++y) {
        for (int x = 0; x < pattern->width; ++x) {
            // The top byte is masked off so the mono test and the tile colours ignore any alpha.
            const uint32_t pixel = source.At(x, y) & 0xFFFFFF;
            uint32_t value = pixel;
            if (pattern->IsMono())
                value = pixel ? oneColor : zeroColor;
            paint.tile[size_t(y) * pattern->width + x] = fix(value);
        }
    }
    return paint;
}

std::shared_ptr<DeviceContext> FindDC(HDC hdc)
{
    auto object = FindObject(hdc);
    // Only handles whose object type is a screen or memory DC are accepted. Any other GDI object
    // yields null.
    if (!object || (object->type != OBJ_DC && object->type != OBJ_MEMDC))
        return nullptr;
    return std::static_pointer_cast<DeviceContext>(object);
}

HDC CreateScreenDC(POINT dcOrigin, HRGN visibleRegion)
{
    std::lock_guard lock(GdiLock());
    auto dc = std::make_shared<DeviceContext>(DeviceContext::Kind::Screen);
    dc->origin = dcOrigin;
    if (visibleRegion) {
        auto region = FindRegion(visibleRegion);
        // A bad region handle fails before the DC is registered, so no handle is created.
        if (!region)
            return nullptr;
        dc->visible = MakeRegion();
        // The region is copied, so the caller keeps ownership of its own region.
        dc->visible->CopyFrom(*region);
    }
    return HDC(AddObject(dc));
}

BOOL SetScreenDCArea(HDC hdc, POINT dcOrigin, HRGN visibleRegion)
{
    std::lock_guard lock(GdiLock());
    auto dc = FindDC(hdc);
    if (!dc || dc->kind != DeviceContext::Kind::Screen)
        return FALSE;
    std::shared_ptr<RegionObject> copy;
    // Validation runs before anything changes, so a FALSE return leaves the DC as it was. A null
    // region clears the visible region, and the clip becomes the whole surface.
    if (visibleRegion) {
        auto region = FindRegion(visibleRegion);
        if (!region)
            return FALSE;
        copy = MakeRegion();
        copy->CopyFrom(*region);
    }
    dc->origin = dcOrigin;
    dc->visible = copy;
    return TRUE;
}

BOOL ResetDCState(HDC hdc)
{
    std::lock_guard lock(GdiLock());
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    dc->ResetState();
    return TRUE;
}

bool IsScreenDC(HDC hdc)
{
    std::lock_guard lock(GdiLock());
    auto dc = FindDC(hdc);
    return dc && dc->kind == DeviceContext::Kind::Screen;
}

}  // namespace tw::gdi
