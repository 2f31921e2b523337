/*
 * Maps each handle value, which is the object's own address, to a shared object in one
 * process-wide table. The stock objects are built into that table the first time an object is
 * added or looked up. AddObject, FindObject and RemoveObject take GdiLock(), and the first two
 * call StockObjects() first so stock handles always resolve. The file also converts COLORREF
 * values to 0x00RRGGBB pixels and back, picks black or white for monochrome targets, makes and
 * copies bitmaps, and exposes bitmaps as drawing surfaces.
 */
#include "platform/win32/gdi/GdiObjects.h"

#include <array>
#include <unordered_map>

#include "platform/win32/gdi/SystemColors.h"

namespace tw::gdi {

namespace {

struct GdiHandleTable {
    // The table owns its objects through shared_ptr. Erasing an entry drops only the table's
    // reference, so holders of the shared_ptr keep the object alive.
    std::unordered_map<const void*, std::shared_ptr<GdiObject>> objects;
};

GdiHandleTable& Table()
{
    // A function-local static, created on first use.
    static GdiHandleTable table;
    return table;
}

// The 20 static colours of the default palette.
constexpr std::array<PALETTEENTRY, 20> kObjectsDefaultPalette = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

std::shared_ptr<GdiObject> MakeStockPen(int style, COLORREF color)
{
    auto pen = std::make_shared<PenObject>();
    pen->style = UINT(style);
    pen->color = color;
    pen->stock = true;
    return pen;
}

std::shared_ptr<GdiObject> MakeStockBrush(UINT style, COLORREF color)
{
    auto brush = std::make_shared<BrushObject>();
    brush->style = style;
    brush->color = color;
    brush->stock = true;
    return brush;
}

std::shared_ptr<GdiObject> MakeStockFont(LONG height, LONG weight, BYTE pitch, const char* face)
{
    auto font = std::make_shared<FontObject>();
    font->logFont.lfHeight = height;
    font->logFont.lfWeight = weight;
    font->logFont.lfCharSet = ANSI_CHARSET;
    font->logFont.lfPitchAndFamily = pitch;
    // snprintf cuts a long face name to LF_FACESIZE - 1 characters and always terminates it.
    std::snprintf(font->logFont.lfFaceName, LF_FACESIZE, "%s", face);
    font->stock = true;
    return font;
}

std::array<std::shared_ptr<GdiObject>, DC_PEN + 1> BuildStockObjects()
{
    // Indexed by the stock-object constants up to DC_PEN; any index not filled below stays null.
    std::array<std::shared_ptr<GdiObject>, DC_PEN + 1> stock;
    stock[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
    stock[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
    stock[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
    stock[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
    stock[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
    stock[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
    stock[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
    stock[BLACK_PEN] = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
    stock[NULL_PEN] = MakeStockPen(PS_NULL, 0);
    stock[OEM_FIXED_FONT] = MakeStockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
    stock[ANSI_FIXED_FONT] = MakeStockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    stock[ANSI_VAR_FONT] = MakeStockFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    stock[SYSTEM_FONT] = MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    stock[DEVICE_DEFAULT_FONT] = MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    stock[SYSTEM_FIXED_FONT] = MakeStockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    // A negative height asks for a character height rather than a cell height.
    stock[DEFAULT_GUI_FONT] = MakeStockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    auto palette = std::make_shared<PaletteObject>();
    palette->entries.assign(kObjectsDefaultPalette.begin(), kObjectsDefaultPalette.end());
    palette->stock = true;
    stock[DEFAULT_PALETTE] = palette;
    auto dcBrush = std::make_shared<BrushObject>();
    dcBrush->dcBrush = true;
    dcBrush->color = RGB(255, 255, 255);
    dcBrush->stock = true;
    stock[DC_BRUSH] = dcBrush;
    auto dcPen = std::make_shared<PenObject>();
    dcPen->dcPen = true;
    dcPen->stock = true;
    stock[DC_PEN] = dcPen;
    // Null slots are skipped, so StockObject returns null for those indices.
    for (auto& object : stock) {
        if (object)
            Table().objects[object.get()] = object;
    }
    return stock;
}

const std::array<std::shared_ptr<GdiObject>, DC_PEN + 1>& StockObjects()
{
    // Built once under C++ static initialization, which also registers the objects in the table.
    static const auto stock = BuildStockObjects();
    return stock;
}

}  // namespace

std::recursive_mutex& GdiLock()
{
    static std::recursive_mutex lock;
    return lock;
}

void* AddObject(std::shared_ptr<GdiObject> object)
{
    std::lock_guard lock(GdiLock());
    StockObjects();
    // The handle is the object's address; adding at an address already in the table replaces that
    // entry.
    void* handle = object.get();
    Table().objects[handle] = std::move(object);
    return handle;
}

std::shared_ptr<GdiObject> FindObject(const void* handle)
{
    // A null handle returns null without taking the lock.
    if (!handle)
        return nullptr;
    std::lock_guard lock(GdiLock());
    StockObjects();
    auto it = Table().objects.find(handle);
    return it == Table().objects.end() ? nullptr : it->second;
}

bool RemoveObject(const void* handle)
{
    std::lock_guard lock(GdiLock());
    return Table().objects.erase(handle) > 0;
}

uint32_t ColorToPixel(COLORREF color)
{
    // A top byte of 0x01 is a PALETTEINDEX. The low 16 bits, modulo 20, index the default palette.
    // Example: index 21 gives entry 1, which is 0x800000.
    if ((color >> 24) == 0x01) {
        const auto& palette = kObjectsDefaultPalette;
        const PALETTEENTRY& e = palette[(color & 0xFFFF) % palette.size()];
        return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
    }
    // Swaps 0x00BBGGRR into 0x00RRGGBB and drops the top byte, so a PALETTERGB is treated as plain
    // RGB. Example: RGB(255,0,0) = 0x0000FF gives 0xFF0000.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

COLORREF PixelToColor(uint32_t pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

uint32_t NearestMonoPixel(uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const int toBlack = r * r + g * g + b * b;
    const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    // Compares squared distances, and a tie goes to white. Example: grey 128 has toBlack 49152 and
    // toWhite 48387, so it becomes white.
    return toWhite <= toBlack ? 0xFFFFFF : 0;
}

std::shared_ptr<GdiObject> StockObject(int index)
{
    if (index < 0 || index > DC_PEN)
        return nullptr;
    return StockObjects()[index];
}

std::shared_ptr<BitmapObject> StockBitmap()
{
    // One 1x1 black monochrome bitmap, made and registered once.
    static const std::shared_ptr<BitmapObject> bitmap = [] {
        auto b = MakeBitmap(1, 1, 1);
        b->stock = true;
        b->pixels[0] = 0;
        AddObject(b);
        return b;
    }();
    return bitmap;
}

std::shared_ptr<BrushObject> ResolveBrush(HBRUSH brush)
{
    const auto value = reinterpret_cast<uintptr_t>(brush);
    // Values 1 to kSysColorCount are COLOR_x + 1 and map to that system colour's brush.
    if (value >= 1 && value <= uintptr_t(kSysColorCount))
        return FindObjectAs<BrushObject>(GetSysColorBrush(int(value - 1)), OBJ_BRUSH);
    return FindObjectAs<BrushObject>(brush, OBJ_BRUSH);
}

std::shared_ptr<BitmapObject> MakeBitmap(int width, int height, int bitsPixel)
{
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPixel = bitsPixel;
    bitmap->pixels = ZeroWords(size_t(width) * height);
    return bitmap;
}

std::shared_ptr<BitmapObject> CopyBitmap(const BitmapObject& source)
{
    // Every field is set except stock and selectedInto, so the copy is not stock and is selected
    // into no DC.
    auto copy = std::make_shared<BitmapObject>();
    copy->width = source.width;
    copy->height = source.height;
    copy->bitsPixel = source.bitsPixel;
    copy->isDibSection = source.isDibSection;
    copy->topDown = source.topDown;
    copy->pixels = source.pixels;
    copy->dibBits = source.dibBits;
    copy->dibBitsReported = source.dibBitsReported;
    copy->colorTable = source.colorTable;
    copy->tableIndices = source.tableIndices;
    return copy;
}

Surface BitmapObject::GetSurface()
{
    Surface surface;
    surface.width = width;
    surface.height = height;
    if (!isDibSection) {
        surface.base = pixels.data();
        surface.stride = width;
        return surface;
    }
    // The DIB bytes are read as 32-bit words, one per pixel.
    auto* words = reinterpret_cast<uint32_t*>(dibBits.data());
    if (topDown) {
        surface.base = words;
        surface.stride = width;
    } else {
        // For bottom-up bits, base points at the last stored row with a negative stride, so row 0
        // is the top of the image. Example: width 4, height 3 gives base words + 8 and stride -4.
        // The height > 0 test keeps an empty bitmap from pointing before the buffer.
        surface.base = words + size_t(height > 0 ? height - 1 : 0) * width;
        surface.stride = -ptrdiff_t(width);
    }
    return surface;
}

}  // namespace tw::gdi
