/*
 * Maps LOGFONTs to installed font families through Pango, measures them, and lays out, measures
 * and rasterizes text runs in them. Resolve turns a LOGFONT into a FontInfo that is never freed: a
 * per-thread last-font check comes first, then a table keyed by the LOGFONT's bytes, then a
 * measuring shared by fonts that draw the same way. Width, Boundaries, Render and Show then take
 * that FontInfo, build a Pango layout through MakeLayout, and keep short widths and rasters in
 * bounded caches keyed by the FontInfo's address. Marlett fonts skip Pango: they have no
 * description, and their cells are em squares.
 */
#include "platform/win32/gdi/TextEngine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <strings.h>
#include <unordered_map>
#include <pango/pangocairo.h>

namespace tw::gdi {

namespace {

// Resolution given to the Pango font map, which all contexts and layouts are made from.
constexpr double kTextDpi = 96.0;
// Height of a face asked for with lfHeight 0.
constexpr int kTextDefaultCellHeight = 16;

// One entry of the alias table: a face name callers ask for and the family drawn for it.
struct FaceAlias {
    const char* name;
    const char* family;
};

constexpr FaceAlias kTextFaceAliases[] = {
    {"MS Sans Serif", "Liberation Sans"},   {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},          {"Arial", "Liberation Sans"},
    {"System", "Liberation Sans"},          {"Helv", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},             {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},         {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},        {"Lucida Console", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
};

// Compares without regard to case, so "arial" and "ARIAL" both match an alias.
bool TextSameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// The key holds the LOGFONT's bytes with the face zeroed, then the lowercased face. Bytes left
// after a face's NUL therefore never split one font in two, and "Arial" and "ARIAL" share an
// entry. The last face byte is cleared first so an unterminated name still ends.
std::string TextLogFontKey(const LOGFONTA& lf)
{
    LOGFONTA copy = lf;
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    std::string face = copy.lfFaceName;
    std::memset(copy.lfFaceName, 0, sizeof(copy.lfFaceName));
    std::string key(reinterpret_cast<const char*>(&copy), sizeof(copy));
    for (char& c : face)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key + face;
}

}  // namespace

// Windows paint the same short runs over and over (captions, cells, labels):
// their widths and rasters are kept by font and text, so a repaint lays
// nothing out again. Each table is emptied whole when full, which bounds it.
template <class Value>
class TextRunCache {
public:
    explicit TextRunCache(size_t limit, size_t longestText) : limit_(limit), longestText_(longestText) {}

    // Texts longer than longestText_ are never kept, so looking them up is skipped without taking
    // the lock.
    bool Find(const FontInfo& font, std::string_view text, Value& value)
    {
        if (text.size() > longestText_)
            return false;
        std::lock_guard lock(mutex_);
        const auto found = runs_.find(Key(font, text));
        if (found == runs_.end())
            return false;
        value = found->second;
        return true;
    }
    void Keep(const FontInfo& font, std::string_view text, const Value& value)
    {
        if (text.size() > longestText_)
            return;
        std::lock_guard lock(mutex_);
        // At the limit the whole table is dropped rather than one entry, so a full table costs one
        // clear and no bookkeeping.
        if (runs_.size() >= limit_)
            runs_.clear();
        runs_.emplace(Key(font, text), value);
    }

private:
    // The address has a fixed size, so it can be followed by any text, NULs included, without two
    // font-and-text pairs making the same key.
    static std::string Key(const FontInfo& font, std::string_view text)
    {
        const auto address = reinterpret_cast<uintptr_t>(&font);
        std::string key(reinterpret_cast<const char*>(&address), sizeof(address));
        key.append(text);
        return key;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Value> runs_;
    const size_t limit_;
    const size_t longestText_;
};

struct TextEngine::Impl {
    // Fonts are never removed, so a font's address names it for good.
    TextRunCache<int> widths{8192, 256};
    // Rasters cost far more memory than widths, so fewer and shorter runs are kept.
    TextRunCache<TextRaster> rasters{2048, 128};
    // Owned here and released in the destructor, after the context made from it.
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    // Owns every FontInfo; Resolve hands out references into these entries.
    std::map<std::string, std::unique_ptr<FontInfo>> fonts;
    // One description per non-Marlett font, owned and freed in the destructor; MakeLayout looks
    // fonts up here.
    std::map<const FontInfo*, PangoFontDescription*> descriptions;
    // The first font measured for each drawn family, style and size, by the
    // parts of the LOGFONT its measures depend on: names and character sets
    // that come to the same family share one measuring.
    std::map<std::string, const FontInfo*> measured;
    std::vector<std::string> families;
    // Raised by MakeLayout and read and reset by TakeLongestLaidOut; atomic because layouts can be
    // made on any thread.
    std::atomic<size_t> longestLaidOut{0};

    // Gray antialiasing, full hinting, hinted metrics and rounded glyph positions make every
    // advance a whole pixel. That way a run's width is the sum of its characters' widths, and each
    // run measures the same every time.
    Impl()
    {
        fontMap = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), kTextDpi);
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, TRUE);
        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(fontMap, &list, &count);
        for (int i = 0; i < count; ++i)
            families.emplace_back(pango_font_family_get_name(list[i]));
        g_free(list);
        std::sort(families.begin(), families.end());
    }

    ~Impl()
    {
        for (auto& [font, description] : descriptions)
            pango_font_description_free(description);
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    // The caller owns the returned layout and must unref it. The font must have a description (any
    // non-Marlett font from ResolveByKey); otherwise at() throws.
    PangoLayout* MakeLayout(const FontInfo& font, std::string_view text)
    {
        size_t longest = longestLaidOut.load();
        // Raises the maximum without a lock. On failure compare_exchange_weak reloads longest, and
        // the loop stops once the stored value is at least this run's size.
        while (longest < text.size() && !longestLaidOut.compare_exchange_weak(longest, text.size())) {
        }
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, descriptions.at(&font));
        // Pango takes no NUL and would end the text there: U+0001 stands in,
        // a byte for a byte, and its box is made to read 0000 below.
        std::string withoutNul;
        if (text.find('\0') != std::string_view::npos) {
            withoutNul.assign(text);
            std::replace(withoutNul.begin(), withoutNul.end(), '\0', '\x01');
        }
        const std::string_view laidOut = withoutNul.empty() ? text : std::string_view(withoutNul);
        pango_layout_set_text(layout, laidOut.data(), int(laidOut.size()));
        PangoAttrList* attributes = pango_attr_list_new();
        // Kerning and ligatures are turned off so each character keeps its own advance, as GDI
        // callers that add widths per character expect.
        pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
        if (font.underline)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.strikeOut)
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
        // Line breaks in the text do not start new lines, so the run stays on one baseline.
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        if (!withoutNul.empty())
            ShowNulsAsCode(layout, text);
        return layout;
    }

    // A NUL shows as a box holding its code, as every other control
    // character does: the stand-in's box gets the code 0.
    static void ShowNulsAsCode(PangoLayout* layout, std::string_view text)
    {
        // Walks every run of the layout. At the end of a line the iterator yields no run, and
        // continue moves on to the next one.
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
            if (run == nullptr)
                continue;
            PangoGlyphString* glyphs = run->glyphs;
            for (int i = 0; i < glyphs->num_glyphs; ++i) {
                // The glyph's byte offset in the whole text. Only glyphs that came from a NUL and
                // that Pango drew as a code box are changed.
                const size_t at = size_t(run->item->offset + glyphs->log_clusters[i]);
                PangoGlyphInfo& glyph = glyphs->glyphs[i];
                if (at < text.size() && text[at] == '\0' && (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0)
                    glyph.glyph = PANGO_GET_UNKNOWN_GLYPH(0);
            }
        } while (pango_layout_iter_next_run(iter));
        pango_layout_iter_free(iter);
    }

    int LayoutWidth(PangoLayout* layout)
    {
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        return logical.width;
    }

    // Sizes the face so that lfHeight holds: negative is the em height,
    // positive the whole cell (ascent and descent).
    void Measure(FontInfo& font, PangoFontDescription* description, LONG lfHeight)
    {
        auto measureAt = [&](double em) {
            pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
            // "Ag" reaches both a tall capital and a descender, so its logical extents give the
            // full cell.
            PangoLayout* layout = MakeLayout(font, "Ag");
            const int baseline = PANGO_PIXELS(pango_layout_get_baseline(layout));
            PangoRectangle logical;
            pango_layout_get_pixel_extents(layout, nullptr, &logical);
            g_object_unref(layout);
            return std::pair<int, int>(baseline, logical.height);
        };
        double em;
        if (lfHeight < 0) {
            em = -lfHeight;
        } else {
            const int wanted = lfHeight == 0 ? kTextDefaultCellHeight : lfHeight;
            const int bigHeight = measureAt(1000).second;
            em = std::max(1.0, std::floor(wanted * 1000.0 / bigHeight + 0.5));
            // Hinting rounds each size differently; step down until the cell fits.
            while (em > 1 && measureAt(em).second > wanted)
                em -= 1;
        }
        const auto [ascent, height] = measureAt(em);
        // The em is kept as a whole pixel size; internal leading is the part of the cell above the
        // em, and never below 0.
        font.em = int(em);
        font.ascent = ascent;
        font.height = height;
        font.descent = height - ascent;
        font.internalLeading = std::max(0, height - font.em);
    }
};

// One engine for the process, made on first use.
TextEngine& TextEngine::Instance()
{
    static TextEngine engine;
    return engine;
}

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}

TextEngine::~TextEngine() = default;

std::vector<std::string> TextEngine::Families() { return impl_->families; }

// exchange returns the maximum and sets it to 0 in one step, so no layout's length is lost between
// the two.
size_t TextEngine::TakeLongestLaidOut() { return impl_->longestLaidOut.exchange(0); }

// Tries the alias table, then an installed family of the same name (an empty name is never
// matched), then the pitch and family bits. Example: an unknown face with FF_ROMAN gets the serif
// family; one with FIXED_PITCH in the low two bits, or FF_MODERN, gets the mono family.
std::string TextEngine::MapFace(const char* face, BYTE pitchAndFamily, const std::vector<std::string>& installed)
{
    const std::string name = face ? face : "";
    for (const FaceAlias& alias : kTextFaceAliases) {
        if (TextSameName(name, alias.name))
            return alias.family;
    }
    for (const std::string& family : installed) {
        if (!name.empty() && TextSameName(family, name.c_str()))
            return family;
    }
    if ((pitchAndFamily & 0x3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN)
        return "Liberation Mono";
    if ((pitchAndFamily & 0xF0) == FF_ROMAN)
        return "Liberation Serif";
    return "Liberation Sans";
}

namespace {

// The font a thread resolved last: text is mostly drawn run after run in one
// font, which then needs no key made and looked up.
struct LastResolved {
    // The engine that made the cached font, so a different engine instance never gets this
    // engine's FontInfo.
    const void* engine = nullptr;
    LOGFONTA asked{};
    const FontInfo* font = nullptr;
};
thread_local LastResolved t_lastResolved;

// Compares only up to the face's NUL, so leftover bytes after it do not cause a miss. Unlike the
// key, case counts here, so a name in another case misses this check but still finds its font by
// key.
bool SameLogFont(const LOGFONTA& a, const LOGFONTA& b)
{
    return std::memcmp(&a, &b, offsetof(LOGFONTA, lfFaceName)) == 0 &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

}  // namespace

// The per-thread check spares building the key and a map lookup for the same LOGFONT twice in a
// row.
const FontInfo& TextEngine::Resolve(const LOGFONTA& lf)
{
    LastResolved& last = t_lastResolved;
    if (last.engine == impl_.get() && last.font != nullptr && SameLogFont(last.asked, lf))
        return *last.font;
    const FontInfo& font = ResolveByKey(lf);
    last.engine = impl_.get();
    last.asked = lf;
    last.font = &font;
    return font;
}

const FontInfo& TextEngine::ResolveByKey(const LOGFONTA& lf)
{
    const std::string key = TextLogFontKey(lf);
    auto found = impl_->fonts.find(key);
    if (found != impl_->fonts.end())
        return *found->second;

    auto font = std::make_unique<FontInfo>();
    char face[LF_FACESIZE];
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    face[LF_FACESIZE - 1] = 0;
    // An empty face is reported as "System". MapFace still gets the empty name, so the pitch and
    // family bits choose its family.
    font->faceName = face[0] ? face : "System";
    font->marlett = TextSameName(font->faceName, "Marlett");
    font->weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : int(lf.lfWeight);
    font->italic = lf.lfItalic != 0;
    font->underline = lf.lfUnderline != 0;
    font->strikeOut = lf.lfStrikeOut != 0;
    font->escapement = int(lf.lfEscapement);
    font->antialiased = lf.lfQuality != NONANTIALIASED_QUALITY;
    font->charSet = font->marlett ? BYTE(SYMBOL_CHARSET) : BYTE(ANSI_CHARSET);

    // Marlett fonts get no Pango description and no measuring: Width, Boundaries and Render treat
    // them as em squares and never call MakeLayout for them.
    if (font->marlett) {
        // Square glyph cells a whole em high.
        font->family = "Marlett";
        font->em = lf.lfHeight < 0 ? int(-lf.lfHeight) : (lf.lfHeight == 0 ? kTextDefaultCellHeight : int(lf.lfHeight));
        font->ascent = font->em;
        font->descent = 0;
        font->height = font->em;
        font->aveCharWidth = font->maxCharWidth = font->em;
        font->fixedPitch = true;
        font->family_bits = FF_DECORATIVE;
        FontInfo& stored = *font;
        impl_->fonts[key] = std::move(font);
        return stored;
    }

    font->family = MapFace(face, lf.lfPitchAndFamily, impl_->families);
    font->fixedPitch = font->family.find("Mono") != std::string::npos;
    // Mono families are FF_MODERN, families with "Serif" but not "Sans" are FF_ROMAN, and all
    // others are FF_SWISS.
    font->family_bits = font->fixedPitch ? FF_MODERN : font->family.find("Serif") != std::string::npos &&
                                                               font->family.find("Sans") == std::string::npos
                                                           ? FF_ROMAN
                                                           : FF_SWISS;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font->family.c_str());
    // Pango weights lie between 100 and 1000, so out-of-range lfWeight values are clamped.
    pango_font_description_set_weight(description, PangoWeight(std::clamp(font->weight, 100, 1000)));
    pango_font_description_set_style(description, font->italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    impl_->descriptions[font.get()] = description;
    // The key holds only what changes the measures. Character set, escapement and quality are left
    // out, so fonts differing only in those measure once.
    const std::string measureKey = font->family + '/' + std::to_string(font->weight) + '/' +
                                   std::to_string(int(font->italic)) + std::to_string(int(font->underline)) +
                                   std::to_string(int(font->strikeOut)) + '/' + std::to_string(lf.lfHeight) + '/' +
                                   std::to_string(lf.lfWidth);
    // A twin's size is set on this font's own description so its layouts match the metrics copied
    // from the twin.
    if (auto twin = impl_->measured.find(measureKey); twin != impl_->measured.end()) {
        const FontInfo& same = *twin->second;
        pango_font_description_set_absolute_size(description, double(same.em) * PANGO_SCALE);
        font->em = same.em;
        font->ascent = same.ascent;
        font->descent = same.descent;
        font->height = same.height;
        font->internalLeading = same.internalLeading;
        font->aveCharWidth = same.aveCharWidth;
        font->maxCharWidth = same.maxCharWidth;
        font->widthScale = same.widthScale;
        FontInfo& stored = *font;
        impl_->fonts[key] = std::move(font);
        return stored;
    }
    // Stored before Measure. The pointer stays good because the unique_ptr is moved into fonts
    // below, not copied.
    impl_->measured[measureKey] = font.get();
    impl_->Measure(*font, description, lf.lfHeight);
    PangoLayout* average = impl_->MakeLayout(*font, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The layout covers 52 letters, so width/26 is two average letters; (that + 1)/2 halves it
    // with rounding. Example: 364 pixels gives 364/26 = 14, then (14+1)/2 = 7.
    font->aveCharWidth = (impl_->LayoutWidth(average) / 26 + 1) / 2;
    g_object_unref(average);
    int widest = 0;
    for (const char* sample : {"W", "M", "@", "m"}) {
        PangoLayout* layout = impl_->MakeLayout(*font, sample);
        widest = std::max(widest, impl_->LayoutWidth(layout));
        g_object_unref(layout);
    }
    font->maxCharWidth = widest;
    // Example: a natural average of 7 and lfWidth 14 give widthScale 2.0, an average of 14, and a
    // doubled maximum.
    if (lf.lfWidth > 0 && font->aveCharWidth > 0) {
        // A given average width stretches or narrows the face across only.
        font->widthScale = double(lf.lfWidth) / font->aveCharWidth;
        font->aveCharWidth = int(lf.lfWidth);
        font->maxCharWidth = font->Scaled(widest);
    }
    FontInfo& stored = *font;
    impl_->fonts[key] = std::move(font);
    return stored;
}

int TextEngine::Width(const FontInfo& font, std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    // Marlett counts UTF-8 characters, each one em wide, and bypasses the cache.
    if (font.marlett)
        return int(g_utf8_strlen(utf8.data(), gssize(utf8.size()))) * font.em;
    int width = 0;
    if (impl_->widths.Find(font, utf8, width))
        return width;
    PangoLayout* layout = impl_->MakeLayout(font, utf8);
    width = font.Scaled(impl_->LayoutWidth(layout));
    g_object_unref(layout);
    impl_->widths.Keep(font, utf8, width);
    return width;
}

// Example: "ab" gives {0, 0}, {1, width of a}, {2, whole width}. The last boundary is always the
// run's full advance, and a run of no bytes gives that one boundary.
std::vector<TextEngine::Boundary> TextEngine::Boundaries(const FontInfo& font, std::string_view utf8)
{
    std::vector<Boundary> boundaries;
    if (font.marlett) {
        int x = 0;
        for (size_t i = 0; i <= utf8.size();) {
            boundaries.push_back(Boundary{i, x});
            if (i == utf8.size())
                break;
            const char* next = g_utf8_find_next_char(utf8.data() + i, utf8.data() + utf8.size());
            // Where no next character is found, the walk jumps to the end, so the loop always
            // ends.
            i = next ? size_t(next - utf8.data()) : utf8.size();
            x += font.em;
        }
        return boundaries;
    }
    PangoLayout* layout = impl_->MakeLayout(font, utf8);
    const int total = font.Scaled(impl_->LayoutWidth(layout));
    for (size_t i = 0; i < utf8.size();) {
        PangoRectangle pos;
        pango_layout_index_to_pos(layout, int(i), &pos);
        boundaries.push_back(Boundary{i, font.Scaled(PANGO_PIXELS(pos.x))});
        const char* next = g_utf8_find_next_char(utf8.data() + i, utf8.data() + utf8.size());
        i = next ? size_t(next - utf8.data()) : utf8.size();
    }
    boundaries.push_back(Boundary{utf8.size(), total});
    g_object_unref(layout);
    return boundaries;
}

// Marlett runs are drawn directly, one em cell per byte, into a raster at least 1 pixel wide and
// high, and are never cached.
TextRaster TextEngine::Render(const FontInfo& font, std::string_view utf8)
{
    TextRaster raster;
    raster.height = font.height;
    if (font.marlett) {
        raster.advance = Width(font, utf8);
        raster.width = std::max(1, raster.advance);
        raster.coverage.assign(size_t(raster.width) * std::max(1, raster.height), 0);
        int x = 0;
        for (size_t i = 0; i < utf8.size(); ++i, x += font.em)
            DrawMarlettGlyph(utf8[i], font.em, x, 0, raster);
        return raster;
    }
    if (impl_->rasters.Find(font, utf8, raster))
        return raster;
    raster = RenderLaidOut(font, utf8);
    impl_->rasters.Keep(font, utf8, raster);
    return raster;
}

TextRaster TextEngine::RenderLaidOut(const FontInfo& font, std::string_view utf8)
{
    TextRaster raster;
    raster.height = font.height;
    // An empty run gets no layout. It still returns a padded, blank raster.
    PangoLayout* layout = utf8.empty() ? nullptr : impl_->MakeLayout(font, utf8);
    raster.advance = layout ? font.Scaled(impl_->LayoutWidth(layout)) : 0;
    // Italic and bold glyphs reach past their advance.
    const int pad = font.em / 3 + 2;
    raster.width = raster.advance + 2 * pad;
    raster.originX = pad;
    // The coverage holds at least one pixel, even for an empty run or a zero height.
    raster.coverage.assign(size_t(std::max(1, raster.width)) * std::max(1, raster.height), 0);
    if (!layout || raster.height <= 0) {
        if (layout)
            g_object_unref(layout);
        return raster;
    }
    // An image surface holds at most 32767 pixels across: a longer run (a
    // message line of thousands of characters) is drawn strip by strip.
    constexpr int kStripWidth = 8192;
    // Each strip draws the whole layout shifted by pad - stripLeft, so only its own slice lands on
    // the surface.
    for (int stripLeft = 0; stripLeft < raster.width; stripLeft += kStripWidth) {
        const int stripWidth = std::min(kStripWidth, raster.width - stripLeft);
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, stripWidth);
        std::vector<uint8_t> buffer(size_t(stride) * raster.height, 0);
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(buffer.data(), CAIRO_FORMAT_A8, stripWidth, raster.height, stride);
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, pad - stripLeft, 0);
        // Scaling across only stretches the glyphs to lfWidth, with the height left as it is.
        cairo_scale(cr, font.widthScale, 1.0);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        // Copied row by row because cairo's stride can be wider than the strip.
        for (int y = 0; y < raster.height; ++y)
            std::memcpy(&raster.coverage[size_t(y) * raster.width + stripLeft], &buffer[size_t(y) * stride],
                        stripWidth);
    }
    g_object_unref(layout);
    // Whole-pixel fonts keep coverage of 128 and up as full and drop the rest.
    if (!font.antialiased) {
        for (uint8_t& c : raster.coverage)
            c = c >= 128 ? 255 : 0;
    }
    return raster;
}

// Marlett and empty runs draw nothing. save and restore keep the translate and scale from reaching
// the caller's context.
void TextEngine::Show(cairo_t* cr, const FontInfo& font, std::string_view utf8)
{
    if (utf8.empty() || font.marlett)
        return;
    PangoLayout* layout = impl_->MakeLayout(font, utf8);
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, font.widthScale, 1.0);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

}  // namespace tw::gdi
