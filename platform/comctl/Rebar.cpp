/*
 * Implements a rebar control whose RebarState holds an ordered vector of bands and the results of
 * the last layout. Band messages reach Handle, which applies or reads REBARBANDINFO fields by mask
 * and, after every change, runs Layout. Layout packs the visible bands into rows, sizes each row
 * in LayoutRow, moves the child windows, repaints, and resizes the window and notifies the owner
 * when the total height changes. StoreBandInfo and LoadBandInfo convert band info to and from a
 * fixed-size little-endian record of four-byte fields, leaving out the fields that hold handles or
 * pointers.
 */
#include "platform/comctl/Rebar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/comctl/ControlClasses.h"
#include "platform/comctl/ControlPaint.h"
#include "platform/win32/controls/ControlSupport.h"

namespace tw::comctl {

namespace rebar_detail {

// HeaderWidth reserves this many pixels for the gripper, and Paint starts the label after them.
constexpr int kGripperWidth = 10;
constexpr int kTextPadding = 4;
constexpr int kBandPadding = 2;  // above and below each child
constexpr int kBorder = 2;       // between bands and rows with RBS_BANDBORDERS
// Bits whose fields hold handles or pointers, never taken from stored bytes.
constexpr UINT kTransientBits = RBBIM_TEXT | RBBIM_CHILD | RBBIM_BACKGROUND | RBBIM_LPARAM;

// Settings of one band as applied from REBARBANDINFO, plus rect and row, which Layout rewrites on
// every pass for visible bands.
struct Band {
    UINT style = 0;
    COLORREF fore = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
    std::string text;
    int image = -1;
    HWND child = nullptr;
    UINT minChildWidth = 0;
    UINT minChildHeight = 0;
    UINT width = 0;  // as asked for: the last band of a row is shown wider
    HBITMAP background = nullptr;
    UINT id = 0;
    // Counts only when both the control and the band allow variable height; otherwise ChildHeight
    // uses minChildHeight alone.
    UINT childHeight = 0;
    UINT maxChildHeight = 0;
    UINT integral = 0;
    UINT idealWidth = 0;
    LPARAM lParam = 0;
    UINT header = 0;
    // Once RBBIM_HEADERSIZE has been applied, header replaces the measured gripper-plus-text width
    // and Paint draws no gripper; no code path clears the flag again.
    bool headerSet = false;
    // Client coordinates from the last layout; a hidden band keeps whatever rect it had before it
    // was hidden.
    RECT rect{};
    // Index into rowHeights_, assigned by Layout; it is meaningful only for visible bands.
    size_t row = 0;

    bool Hidden() const { return (style & RBBS_HIDDEN) != 0; }
};

class RebarState {
public:
    explicit RebarState(HWND hwnd) : hwnd_(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const { return controls::StyleOf(hwnd_); }
    // A window set with RB_SETPARENT takes precedence; with none set, notifications go to the real
    // parent.
    HWND NotifyTarget() const { return notifyParent_ ? notifyParent_ : GetParent(hwnd_); }
    // An out-of-range index yields null, which every band operation treats as failure.
    Band* BandAt(WPARAM index) { return index < bands_.size() ? &bands_[index] : nullptr; }

    bool Insert(WPARAM index, const REBARBANDINFO* info);
    bool SetInfo(WPARAM index, const REBARBANDINFO* info);
    bool GetInfo(WPARAM index, REBARBANDINFO* info);
    bool Move(WPARAM from, LPARAM to);
    bool Delete(WPARAM index);
    bool Show(WPARAM index, bool show);
    void Apply(Band& band, const REBARBANDINFO& info);
    int HeaderWidth(const Band& band) const;
    int ChildHeight(const Band& band) const;
    void Layout();
    void LayoutRow(std::vector<Band*>& row, int top, int width);
    void PlaceChildren();
    void Paint(HDC hdc);

    HWND hwnd_;
    std::vector<Band> bands_;
    // One height per laid-out row, refilled from empty by each Layout; its size is the row count
    // that is reported.
    std::vector<int> rowHeights_;
    HWND notifyParent_ = nullptr;
    HIMAGELIST images_ = nullptr;
    HFONT font_ = nullptr;
    // Total height from the last layout, kept so that the resize and RBN_HEIGHTCHANGE happen only
    // when the height changes.
    int height_ = 0;
    // True while Layout resizes the window, so the WM_SIZE that SetWindowPos sends during the call
    // does not start a nested Layout.
    bool resizing_ = false;
};

// cbSize must match exactly; both smaller and larger structure sizes are rejected.
bool ValidBandInfo(const REBARBANDINFO* info) { return info && info->cbSize == sizeof(REBARBANDINFO); }

// Copies only the groups named in fMask, and every other field keeps its value. The text is copied
// into an owned string, and a null lpText becomes empty text.
void RebarState::Apply(Band& band, const REBARBANDINFO& info)
{
    const UINT mask = info.fMask;
    if (mask & RBBIM_STYLE)
        band.style = info.fStyle;
    if (mask & RBBIM_COLORS) {
        band.fore = info.clrFore;
        band.back = info.clrBack;
    }
    if (mask & RBBIM_TEXT)
        band.text = info.lpText ? info.lpText : "";
    if (mask & RBBIM_IMAGE)
        band.image = info.iImage;
    if (mask & RBBIM_CHILD) {
        // A replaced child is only hidden, not destroyed, and it stays parented to the rebar.
        if (band.child && band.child != info.hwndChild && IsWindow(band.child))
            ShowWindow(band.child, SW_HIDE);
        band.child = info.hwndChild;
        // The child is reparented so that the positions PlaceChildren gives it are in rebar client
        // coordinates.
        if (band.child && GetParent(band.child) != hwnd_)
            SetParent(band.child, hwnd_);
    }
    if (mask & RBBIM_CHILDSIZE) {
        band.minChildWidth = info.cxMinChild;
        band.minChildHeight = info.cyMinChild;
        band.childHeight = info.cyChild;
        band.maxChildHeight = info.cyMaxChild;
        band.integral = info.cyIntegral;
    }
    if (mask & RBBIM_SIZE)
        band.width = info.cx;
    if (mask & RBBIM_BACKGROUND)
        band.background = info.hbmBack;
    if (mask & RBBIM_ID)
        band.id = info.wID;
    if (mask & RBBIM_IDEALSIZE)
        band.idealWidth = info.cxIdeal;
    if (mask & RBBIM_LPARAM)
        band.lParam = info.lParam;
    if (mask & RBBIM_HEADERSIZE) {
        band.header = info.cxHeader;
        band.headerSet = true;
    }
}

bool RebarState::Insert(WPARAM index, const REBARBANDINFO* info)
{
    if (!ValidBandInfo(info))
        return false;
    // Any index past the end, including (WPARAM)-1, appends the band.
    const size_t at = index >= bands_.size() ? bands_.size() : index;
    Band band;
    Apply(band, *info);
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(at), band);
    // Initial visibility follows RBBS_HIDDEN; later changes through Show or SetInfo use their own
    // paths.
    if (band.child && IsWindow(band.child))
        ShowWindow(band.child, band.Hidden() ? SW_HIDE : SW_SHOW);
    Layout();
    return true;
}

bool RebarState::SetInfo(WPARAM index, const REBARBANDINFO* info)
{
    Band* band = BandAt(index);
    if (!band || !ValidBandInfo(info))
        return false;
    Apply(*band, *info);
    Layout();
    return true;
}

bool RebarState::GetInfo(WPARAM index, REBARBANDINFO* info)
{
    const Band* band = BandAt(index);
    if (!band || !ValidBandInfo(info))
        return false;
    const UINT mask = info->fMask;
    if (mask & RBBIM_STYLE)
        info->fStyle = band->style;
    if (mask & RBBIM_COLORS) {
        info->clrFore = band->fore;
        info->clrBack = band->back;
    }
    // Text is copied only when there is a buffer with room. At most cch-1 bytes are copied,
    // adjusted by SnapToCharStart, so the terminator always fits. For example, cch 5 with
    // "Toolbar" copies at most 4 bytes and then a NUL.
    if ((mask & RBBIM_TEXT) && info->lpText && info->cch > 0) {
        const size_t count = controls::SnapToCharStart(band->text, std::min<size_t>(band->text.size(), info->cch - 1));
        std::memcpy(info->lpText, band->text.data(), count);
        info->lpText[count] = '\0';
    }
    if (mask & RBBIM_IMAGE)
        info->iImage = band->image;
    if (mask & RBBIM_CHILD)
        info->hwndChild = band->child;
    if (mask & RBBIM_CHILDSIZE) {
        info->cxMinChild = band->minChildWidth;
        info->cyMinChild = band->minChildHeight;
        info->cyChild = band->childHeight;
        info->cyMaxChild = band->maxChildHeight;
        info->cyIntegral = band->integral;
    }
    if (mask & RBBIM_SIZE)
        info->cx = band->width;
    if (mask & RBBIM_BACKGROUND)
        info->hbmBack = band->background;
    if (mask & RBBIM_ID)
        info->wID = band->id;
    if (mask & RBBIM_IDEALSIZE)
        info->cxIdeal = band->idealWidth;
    if (mask & RBBIM_LPARAM)
        info->lParam = band->lParam;
    // Reports the effective header width: the explicit value if one was set, otherwise the
    // measured gripper and text.
    if (mask & RBBIM_HEADERSIZE)
        info->cxHeader = static_cast<UINT>(HeaderWidth(*band));
    return true;
}

bool RebarState::Move(WPARAM from, LPARAM to)
{
    // Both indices must name existing bands, and to is the position after removal. With 4 bands,
    // Move(0, 3) makes the first band the last one.
    if (from >= bands_.size() || to < 0 || static_cast<size_t>(to) >= bands_.size())
        return false;
    // The band is copied first because erasing invalidates any reference into the vector.
    Band moving = bands_[from];
    bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(from));
    bands_.insert(bands_.begin() + to, moving);
    Layout();
    return true;
}

bool RebarState::Delete(WPARAM index)
{
    Band* band = BandAt(index);
    if (!band)
        return false;
    // The child window is hidden but not destroyed; its parent stays the rebar.
    if (band->child && IsWindow(band->child))
        ShowWindow(band->child, SW_HIDE);
    bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(index));
    Layout();
    return true;
}

bool RebarState::Show(WPARAM index, bool show)
{
    Band* band = BandAt(index);
    if (!band)
        return false;
    // Only the RBBS_HIDDEN bit changes; Layout then skips the band or places it again.
    band->style = show ? (band->style & ~RBBS_HIDDEN) : (band->style | RBBS_HIDDEN);
    if (band->child && IsWindow(band->child))
        ShowWindow(band->child, show ? SW_SHOW : SW_HIDE);
    Layout();
    return true;
}

// --- layout -------------------------------------------------------------------------------------

int RebarState::HeaderWidth(const Band& band) const
{
    if (band.headerSet)
        return static_cast<int>(band.header);
    // A gripper is shown unless RBBS_NOGRIPPER or RBBS_FIXEDSIZE is set, and RBBS_GRIPPERALWAYS
    // overrides both.
    const bool gripper = !(band.style & (RBBS_NOGRIPPER | RBBS_FIXEDSIZE)) || (band.style & RBBS_GRIPPERALWAYS);
    int width = gripper ? kGripperWidth : 0;
    if (!band.text.empty() && !(band.style & RBBS_HIDETITLE)) {
        // The text is measured with the control's font on a fresh window DC on every call, and
        // layout and painting call this repeatedly.
        HDC hdc = GetDC(hwnd_);
        controls::FontScope font(hdc, font_);
        SIZE size{};
        GetTextExtentPoint32(hdc, band.text.c_str(), static_cast<int>(band.text.size()), &size);
        ReleaseDC(hwnd_, hdc);
        width += size.cx + kTextPadding;
    }
    return width;
}

int RebarState::ChildHeight(const Band& band) const
{
    // Variable height needs both RBS_VARHEIGHT on the control and RBBS_VARIABLEHEIGHT on the band;
    // then the larger of childHeight and minChildHeight is used.
    const bool variable = (Style() & RBS_VARHEIGHT) && (band.style & RBBS_VARIABLEHEIGHT);
    return static_cast<int>(variable ? std::max(band.childHeight, band.minChildHeight) : band.minChildHeight);
}

// Bands keep their widths where the row has room; the last takes what is
// left, and when the row is too short the bands give way from the right.
void RebarState::LayoutRow(std::vector<Band*>& row, int top, int width)
{
    // A row is empty only when no band is visible; no height is pushed, so the row count stays
    // zero.
    if (row.empty())
        return;
    const int gap = (Style() & RBS_BANDBORDERS) ? kBorder : 0;
    std::vector<int> widths;
    int used = 0;
    for (const Band* band : row) {
        const int least = HeaderWidth(*band) + static_cast<int>(band->minChildWidth);
        // Each band starts at its requested width, but never below its header plus minimum child
        // width.
        widths.push_back(std::max(least, static_cast<int>(band->width)));
        used += widths.back() + gap;
    }
    // n bands have only n-1 gaps between them, so the trailing gap is removed.
    used -= gap;
    // Bands shrink from the right, each down to its least width, until the row fits. With width
    // 200, gap 0, least 50 and widths 120 and 100, the used width is 220, so the last band gives
    // min(20, 50) = 20 and becomes 80. When the least widths alone exceed the row, the row stays
    // too wide.
    for (size_t i = row.size(); i-- > 0 && used > width;) {
        const int least = HeaderWidth(*row[i]) + static_cast<int>(row[i]->minChildWidth);
        const int give = std::min(used - width, widths[i] - least);
        widths[i] -= give;
        used -= give;
    }
    // Only the last band grows to fill any leftover space.
    if (used < width)
        widths.back() += width - used;
    int height = 0;
    // Row height is the tallest child height plus padding above and below.
    for (const Band* band : row)
        height = std::max(height, ChildHeight(*band) + 2 * kBandPadding);
    int x = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->rect = RECT{x, top, x + widths[i], top + height};
        x += widths[i] + gap;
    }
    rowHeights_.push_back(height);
}

// Every visible band is placed and the child windows are moved, the control is invalidated, and
// then the height is applied if it changed.
void RebarState::Layout()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int width = client.right - client.left;
    rowHeights_.clear();
    std::vector<Band*> row;
    int top = 0;
    int rowUsed = 0;
    const int gap = (Style() & RBS_BANDBORDERS) ? kBorder : 0;
    for (Band& band : bands_) {
        if (band.Hidden())
            continue;
        const int least = HeaderWidth(band) + static_cast<int>(band.minChildWidth);
        // A new row starts on RBBS_BREAK or when the band's least width does not fit. The first
        // band of a row always stays in it, even if it is wider than the control.
        if (!row.empty() && ((band.style & RBBS_BREAK) || rowUsed + least > width)) {
            LayoutRow(row, top, width);
            // The next row starts below the row just laid out, plus the border gap.
            top += rowHeights_.back() + gap;
            row.clear();
            rowUsed = 0;
        }
        // The row index equals the number of rows already laid out, which is the index this row's
        // height will have.
        band.row = rowHeights_.size();
        row.push_back(&band);
        // Rows are filled by least widths, not requested widths; LayoutRow then grows or shrinks
        // the bands within the row.
        rowUsed += least + gap;
    }
    LayoutRow(row, top, width);
    // With no visible bands no row exists and the height is 0.
    const int height = rowHeights_.empty() ? 0 : top + rowHeights_.back();
    PlaceChildren();
    // The whole control is repainted after every layout, even when the height is unchanged.
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (height == height_)
        return;
    height_ = height;
    if (!(Style() & CCS_NORESIZE) && !resizing_) {
        RECT window{};
        GetWindowRect(hwnd_, &window);
        resizing_ = true;
        // The frame size is added back so the client area becomes exactly the new height. For
        // example, with a window 30 high and a client area 26 high, a new height of 50 gives a
        // window height of 54.
        SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left,
                     height + (window.bottom - window.top) - (client.bottom - client.top),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        resizing_ = false;
    }
    NMHDR header{};
    // The notification is sent on each height change, even when CCS_NORESIZE prevented the resize.
    SendNotifyTo(NotifyTarget(), hwnd_, RBN_HEIGHTCHANGE, &header);
}

void RebarState::PlaceChildren()
{
    for (const Band& band : bands_) {
        if (band.Hidden() || !band.child || !IsWindow(band.child))
            continue;
        // The child starts right after the header and reaches the band's right edge, with its
        // width clamped at zero.
        const int left = band.rect.left + HeaderWidth(band);
        const int height = ChildHeight(band);
        // The child is centred vertically: a band 30 high with a child 22 high puts the child 4
        // pixels below the band's top.
        const int top = band.rect.top + (band.rect.bottom - band.rect.top - height) / 2;
        SetWindowPos(band.child, nullptr, left, top, std::max(0, static_cast<int>(band.rect.right) - left), height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void RebarState::Paint(HDC hdc)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    controls::FontScope font(hdc, font_);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    for (const Band& band : bands_) {
        if (band.Hidden())
            continue;
        RECT rect = band.rect;
        // No gripper is drawn once a header width was set explicitly, matching HeaderWidth, which
        // then ignores the gripper.
        const bool gripper = !band.headerSet && (!(band.style & (RBBS_NOGRIPPER | RBBS_FIXEDSIZE)) ||
                                                 (band.style & RBBS_GRIPPERALWAYS));
        if (gripper) {
            // A raised strip 3 pixels wide, inset 2 pixels from the band's left, top and bottom.
            RECT grip{rect.left + 2, rect.top + 2, rect.left + 5, rect.bottom - 2};
            DrawEdge(hdc, &grip, BDR_RAISEDINNER, BF_RECT);
        }
        if (!band.text.empty() && !(band.style & RBBS_HIDETITLE)) {
            // The label spans from after the gripper to the end of the header, so the text is
            // clipped to the header width.
            RECT label{rect.left + (gripper ? kGripperWidth : 0), rect.top, rect.left + HeaderWidth(band), rect.bottom};
            DrawText(hdc, band.text.c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
        if (Style() & RBS_BANDBORDERS) {
            // The etched edge fills the border gap to the right of each band.
            RECT edge{rect.right, rect.top, rect.right + kBorder, rect.bottom};
            DrawEdge(hdc, &edge, EDGE_ETCHED, BF_LEFT);
        }
    }
}

LRESULT RebarState::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case RB_INSERTBANDA: return Insert(wParam, reinterpret_cast<const REBARBANDINFO*>(lParam)) ? TRUE : FALSE;
    case RB_DELETEBAND: return Delete(wParam) ? TRUE : FALSE;
    case RB_SETBANDINFOA: return SetInfo(wParam, reinterpret_cast<const REBARBANDINFO*>(lParam)) ? TRUE : FALSE;
    // The old message form is handled exactly like RB_GETBANDINFOA.
    case RB_GETBANDINFOOLD:
    case RB_GETBANDINFOA: return GetInfo(wParam, reinterpret_cast<REBARBANDINFO*>(lParam)) ? TRUE : FALSE;
    case RB_GETBANDCOUNT: return static_cast<LRESULT>(bands_.size());
    case RB_MOVEBAND: return Move(wParam, lParam) ? TRUE : FALSE;
    case RB_SHOWBAND: return Show(wParam, lParam != 0) ? TRUE : FALSE;
    case RB_GETROWCOUNT: return static_cast<LRESULT>(rowHeights_.size());
    case RB_GETROWHEIGHT: {
        const Band* band = BandAt(wParam);
        // A hidden or unknown band yields 0; for visible bands, row was set by the last Layout.
        return band && !band->Hidden() ? rowHeights_[band->row] : 0;
    }
    case RB_GETBARHEIGHT: return height_;
    // Returns the index of the first band with a matching id, or -1 when none matches.
    case RB_IDTOINDEX:
        for (size_t i = 0; i < bands_.size(); ++i)
            if (bands_[i].id == static_cast<UINT>(wParam))
                return static_cast<LRESULT>(i);
        return -1;
    case RB_GETRECT: {
        const Band* band = BandAt(wParam);
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!band || !rect)
            return FALSE;
        *rect = band->rect;
        return TRUE;
    }
    case RB_GETBANDBORDERS: {
        const Band* band = BandAt(wParam);
        // Left is the header width, top and bottom are the padding, and right is 0; the message
        // returns 0 whether or not a rect was filled.
        if (auto* rect = reinterpret_cast<RECT*>(lParam); band && rect)
            *rect = RECT{HeaderWidth(*band), kBandPadding, 0, kBandPadding};
        return 0;
    }
    case RB_SETPARENT: {
        // Returns the previous effective target; passing null makes the real parent the target
        // again.
        HWND old = NotifyTarget();
        notifyParent_ = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case RB_SETBARINFO: {
        const auto* info = reinterpret_cast<const REBARINFO*>(lParam);
        if (!info || info->cbSize != sizeof(REBARINFO))
            return FALSE;
        if (info->fMask & RBIM_IMAGELIST)
            images_ = info->himl;
        return TRUE;
    }
    case RB_GETBARINFO: {
        auto* info = reinterpret_cast<REBARINFO*>(lParam);
        if (!info || info->cbSize != sizeof(REBARINFO))
            return FALSE;
        if (info->fMask & RBIM_IMAGELIST)
            info->himl = images_;
        return TRUE;
    }
    // The bands' children talk to the rebar's owner, as if it were not there.
    case WM_NOTIFY:
    // Forwarded synchronously, and the owner's result is returned unchanged.
    case WM_COMMAND: return NotifyTarget() ? SendMessage(NotifyTarget(), message, wParam, lParam) : 0;
    case WM_SIZE:
        // Skips the WM_SIZE caused by Layout's own resize and relays out for any other size
        // change.
        if (!resizing_)
            Layout();
        return 0;
    case WM_SETFONT:
        // Layout follows because header widths depend on text measured with this font.
        font_ = reinterpret_cast<HFONT>(wParam);
        Layout();
        return 0;
    default:
        // Every other message goes to PaintOrDefault, which is given Paint as the drawing
        // callback.
        return PaintOrDefault(hwnd_, message, wParam, lParam, &font_, PrintClient::Painted,
                              [this](HDC dc, const RECT&) { Paint(dc); });
    }
}

// --- the stored record ---------------------------------------------------------------------------

constexpr size_t kStoredFields = kStoredBandInfoSize / 4;

// Writes value little-endian into the four bytes at field*4 whatever the host byte order; for
// example, 0x01020304 is stored as 04 03 02 01.
void PutField(BYTE* record, size_t field, UINT value)
{
    for (size_t i = 0; i < 4; ++i)
        record[field * 4 + i] = static_cast<BYTE>(value >> (8 * i));
}

// The inverse of PutField, assembling the four bytes little-endian.
UINT GetField(const BYTE* record, size_t field)
{
    UINT value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<UINT>(record[field * 4 + i]) << (8 * i);
    return value;
}

// Field positions in the stored record, in the structure's order.
enum StoredField : size_t {
    // The order is shared by StoreBandInfo and LoadBandInfo, and the static_assert checks it
    // against the record size.
    kSize, kMask, kStyle, kFore, kBack, kText, kTextLength, kImage, kChild, kMinChildWidth, kMinChildHeight, kWidth,
    kBackground, kId, kChildHeight, kMaxChildHeight, kIntegral, kIdealWidth, kParam, kHeader
};
static_assert(kHeader + 1 == kStoredFields);

}  // namespace rebar_detail

// The record is zero-filled first, so the text, child, background and lParam slots are never
// written and stay zero.
void StoreBandInfo(const REBARBANDINFO& info, BYTE (&record)[kStoredBandInfoSize])
{
    using namespace rebar_detail;
    std::memset(record, 0, sizeof record);
    PutField(record, kSize, kStoredBandInfoSize);
    // The handle and pointer bits are dropped from the mask, so the record never claims those
    // fields.
    PutField(record, kMask, info.fMask & ~kTransientBits);
    PutField(record, kStyle, info.fStyle);
    PutField(record, kFore, info.clrFore);
    PutField(record, kBack, info.clrBack);
    PutField(record, kImage, static_cast<UINT>(info.iImage));
    PutField(record, kMinChildWidth, info.cxMinChild);
    PutField(record, kMinChildHeight, info.cyMinChild);
    PutField(record, kWidth, info.cx);
    PutField(record, kId, info.wID);
    PutField(record, kChildHeight, info.cyChild);
    PutField(record, kMaxChildHeight, info.cyMaxChild);
    PutField(record, kIntegral, info.cyIntegral);
    PutField(record, kIdealWidth, info.cxIdeal);
    PutField(record, kHeader, info.cxHeader);
}

bool LoadBandInfo(const BYTE* record, size_t size, REBARBANDINFO* info)
{
    using namespace rebar_detail;
    // Rejects null pointers, a wrong length, or a size field that does not match.
    if (!record || !info || size != kStoredBandInfoSize || GetField(record, kSize) != kStoredBandInfoSize)
        return false;
    *info = REBARBANDINFO{};
    info->cbSize = sizeof(REBARBANDINFO);
    // The transient bits are cleared again on load, so a loaded record never leads Apply to use a
    // handle or pointer field.
    info->fMask = GetField(record, kMask) & ~kTransientBits;
    info->fStyle = GetField(record, kStyle);
    info->clrFore = GetField(record, kFore);
    info->clrBack = GetField(record, kBack);
    // The image index round-trips through an unsigned field, so -1 comes back as -1.
    info->iImage = static_cast<int>(GetField(record, kImage));
    info->cxMinChild = GetField(record, kMinChildWidth);
    info->cyMinChild = GetField(record, kMinChildHeight);
    info->cx = GetField(record, kWidth);
    info->wID = GetField(record, kId);
    info->cyChild = GetField(record, kChildHeight);
    info->cyMaxChild = GetField(record, kMaxChildHeight);
    info->cyIntegral = GetField(record, kIntegral);
    info->cxIdeal = GetField(record, kIdealWidth);
    info->cxHeader = GetField(record, kHeader);
    return true;
}

// The window procedure passes each message to ObjectWindowProc, instantiated for RebarState under
// the name "tw.rebar".
LRESULT CALLBACK RebarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return tw::ObjectWindowProc<rebar_detail::RebarState>("tw.rebar", hwnd, message, wParam, lParam);
}

}  // namespace tw::comctl
