/*
 * Implements the behaviour of a rich text edit control over byte text, where each byte has an
 * index into an append-only table of character formats and each paragraph has one paragraph
 * format. Messages reach RichEditState::Handle through RichEditProc, and Handle dispatches them to
 * editing, formatting, clipboard, scrolling and painting helpers; after each message it reports
 * any selection change. Every text change goes through Replace, which keeps runs_ at one entry per
 * byte and paras_ at one entry per paragraph. Changes are wrapped in BeginEdit and EndEdit, which
 * take undo snapshots and then lay out, scroll, repaint and notify. Layout turns each paragraph
 * into one unwrapped row with its height, indent, alignment and list label, and painting, hit
 * testing and caret placement all read those rows.
 */
#include "platform/comctl/RichEdit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/comctl/ControlClasses.h"
#include "platform/comctl/ControlPaint.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/EditBuffer.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/user/TypedCharacter.h"

namespace tw::comctl {

namespace richedit_detail {

using controls::EditBuffer;

// limit_ starts at this value; UserInsert counts it in bytes of the stored text, where each line
// break takes two bytes.
constexpr size_t kDefaultLimit = 32767;
// Used in place of a zero passed to EM_LIMITTEXT or EM_EXLIMITTEXT, so a zero limit never blocks
// all input.
constexpr size_t kExDefaultLimit = 65536;
// The number of snapshots kept in undo_ before the oldest is dropped; EM_SETUNDOLIMIT replaces it.
constexpr size_t kDefaultUndoLimit = 100;
// Pixels that TextArea trims from every side of the client rectangle.
constexpr int kMargin = 1;
// Rows scrolled for each full WHEEL_DELTA of mouse wheel movement.
constexpr int kWheelLines = 3;
constexpr int kScrollStep = 8;  // pixels per horizontal scroll-bar arrow
// TwipsToPixels and SetFont convert with these fixed ratios instead of asking the device for its
// resolution.
constexpr int kTwipsPerInch = 1440;
constexpr int kPixelsPerInch = 96;
// The smallest gap in pixels between a list label and the text after it.
constexpr int kLabelGap = 4;
// The label drawn for PFN_BULLET paragraphs in place of a number.
constexpr const char* kBullet = "\xE2\x80\xA2";

// Rounds to the nearest pixel, because adding half of kTwipsPerInch before the division turns
// truncation into rounding: 240 twips gives (23040 + 720) / 1440 = 16. The product is formed in
// long long, so large twip values cannot overflow int.
int TwipsToPixels(LONG twips)
{
    return static_cast<int>((static_cast<long long>(twips) * kPixelsPerInch + kTwipsPerInch / 2) / kTwipsPerInch);
}

// Format 0 of every control: all attributes valid, automatic text and back colours, a fixed height
// in twips and normal weight.
CHARFORMAT2A DefaultCharFormat()
{
    CHARFORMAT2A format{};
    format.cbSize = sizeof(CHARFORMAT2A);
    format.dwMask = CFM_ALL | CFM_WEIGHT | CFM_BACKCOLOR;
    format.dwEffects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;
    format.yHeight = 160;
    format.wWeight = FW_NORMAL;
    format.bPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    std::strcpy(format.szFaceName, "MS Sans Serif");
    return format;
}

// The format of the first paragraph of a new control; apart from the size and left alignment every
// field is zero, so there are no indents, tabs or numbering.
PARAFORMAT2 DefaultParaFormat()
{
    PARAFORMAT2 format{};
    format.cbSize = sizeof(PARAFORMAT2);
    format.wAlignment = PFA_LEFT;
    return format;
}

// Attribute by attribute, so that padding never makes two equal formats differ.
DWORD CharDifferences(const CHARFORMAT2A& a, const CHARFORMAT2A& b)
{
    // Returns a CFM_ mask of the attributes that differ, so zero means equal; both Intern and
    // ReadCharFormat rely on this. Each of these effect bits has the same value as its mask bit,
    // so bits of the XOR of the effects can be copied straight into the mask.
    DWORD differ = 0;
    const DWORD effects = a.dwEffects ^ b.dwEffects;
    for (DWORD bit : {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE, CFM_STRIKEOUT, CFM_PROTECTED, CFM_LINK})
        if (effects & bit)
            differ |= bit;
    // Colours count only while they are not automatic. If both formats set CFE_AUTOCOLOR,
    // different leftover crTextColor values are ignored; if only one sets it, the colour differs
    // whatever the values are. The back colour follows the same rule.
    if (effects & CFE_AUTOCOLOR || (!(a.dwEffects & CFE_AUTOCOLOR) && a.crTextColor != b.crTextColor))
        differ |= CFM_COLOR;
    if (effects & CFE_AUTOBACKCOLOR || (!(a.dwEffects & CFE_AUTOBACKCOLOR) && a.crBackColor != b.crBackColor))
        differ |= CFM_BACKCOLOR;
    if (a.yHeight != b.yHeight)
        differ |= CFM_SIZE;
    if (a.yOffset != b.yOffset)
        differ |= CFM_OFFSET;
    if (a.bCharSet != b.bCharSet)
        differ |= CFM_CHARSET;
    if (a.wWeight != b.wWeight)
        differ |= CFM_WEIGHT;
    // Face and pitch-and-family are compared together because MergeCharFormat sets both of them
    // under CFM_FACE.
    if (std::strncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) != 0 || a.bPitchAndFamily != b.bPitchAndFamily)
        differ |= CFM_FACE;
    return differ;
}

// Face names are fixed arrays that may lack their terminator.
void CopyFace(char* to, const char* from)
{
    // At most LF_FACESIZE - 1 bytes are copied and the rest of the array is zeroed, so the copy
    // always ends in a terminator even when the source fills its whole array.
    const size_t length = strnlen(from, LF_FACESIZE - 1);
    std::memset(to, 0, LF_FACESIZE);
    std::memcpy(to, from, length);
}

void CopyEffect(CHARFORMAT2A& to, const CHARFORMAT& from, DWORD bit)
{
    // Replaces only the chosen bit of to's effects with from's, and leaves every other effect bit
    // as it was.
    to.dwEffects = (to.dwEffects & ~bit) | (from.dwEffects & bit);
}

// The attributes named by the caller's mask, laid over a format.
CHARFORMAT2A MergeCharFormat(CHARFORMAT2A to, const CHARFORMAT& from, bool extended)
{
    // Attributes outside the mask keep to's values. CFM_BOLD also sets the weight to FW_BOLD or
    // FW_NORMAL, which keeps the weight and the bold flag in agreement.
    const DWORD mask = from.dwMask;
    for (DWORD bit : {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE, CFM_STRIKEOUT, CFM_PROTECTED, CFM_LINK})
        if (mask & bit)
            CopyEffect(to, from, bit);
    if (mask & CFM_BOLD)
        to.wWeight = (from.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    if (mask & CFM_COLOR) {
        CopyEffect(to, from, CFE_AUTOCOLOR);
        to.crTextColor = from.crTextColor;
    }
    if (mask & CFM_SIZE)
        to.yHeight = from.yHeight;
    if (mask & CFM_OFFSET)
        to.yOffset = from.yOffset;
    if (mask & CFM_CHARSET)
        to.bCharSet = from.bCharSet;
    if (mask & CFM_FACE) {
        CopyFace(to.szFaceName, from.szFaceName);
        to.bPitchAndFamily = from.bPitchAndFamily;
    }
    // A plain CHARFORMAT ends before the weight and back colour fields, so those fields are read
    // only when the caller reports, from cbSize, that the larger structure was passed.
    if (!extended)
        return to;
    const auto& wide = static_cast<const CHARFORMAT2A&>(from);
    // The weight is applied after the bold bit, so when both masks are set the weight wins:
    // CFE_BOLD together with wWeight 400 ends as normal weight with the bold flag cleared, because
    // 400 is below FW_BOLD.
    if (mask & CFM_WEIGHT) {
        to.wWeight = wide.wWeight;
        to.dwEffects = (to.dwEffects & ~CFE_BOLD) | (wide.wWeight >= FW_BOLD ? CFE_BOLD : 0);
    }
    if (mask & CFM_BACKCOLOR) {
        CopyEffect(to, from, CFE_AUTOBACKCOLOR);
        to.crBackColor = wide.crBackColor;
    }
    return to;
}

// Only the two structure sizes this code knows are accepted; callers reject a request with any
// other cbSize before they read fields.
bool IsCharFormatSize(UINT size) { return size == sizeof(CHARFORMAT) || size == sizeof(CHARFORMAT2A); }
bool IsParaFormatSize(UINT size) { return size == sizeof(PARAFORMAT) || size == sizeof(PARAFORMAT2); }

PARAFORMAT2 MergeParaFormat(PARAFORMAT2 to, const PARAFORMAT& from, bool extended)
{
    const DWORD mask = from.dwMask;
    // PFM_STARTINDENT sets the indent and PFM_OFFSETINDENT adds to it, so a start indent of 720
    // with an offset indent of 360 becomes 1080.
    if (mask & PFM_STARTINDENT)
        to.dxStartIndent = from.dxStartIndent;
    if (mask & PFM_OFFSETINDENT)
        to.dxStartIndent += from.dxStartIndent;
    if (mask & PFM_RIGHTINDENT)
        to.dxRightIndent = from.dxRightIndent;
    if (mask & PFM_OFFSET)
        to.dxOffset = from.dxOffset;
    if (mask & PFM_ALIGNMENT)
        to.wAlignment = from.wAlignment;
    if (mask & PFM_NUMBERING)
        to.wNumbering = from.wNumbering;
    if (mask & PFM_TABSTOPS) {
        // The count is clamped to 0..MAX_TAB_STOPS before copying, so a negative or oversized
        // count never copies past the end of rgxTabs.
        to.cTabCount = std::clamp<SHORT>(from.cTabCount, 0, MAX_TAB_STOPS);
        std::copy_n(from.rgxTabs, to.cTabCount, to.rgxTabs);
    }
    // As with character formats, the numbering fields of PARAFORMAT2 are read only when cbSize
    // shows that the larger structure came in.
    if (!extended)
        return to;
    const auto& wide = static_cast<const PARAFORMAT2&>(from);
    if (mask & PFM_NUMBERINGSTART)
        to.wNumberingStart = wide.wNumberingStart;
    if (mask & PFM_NUMBERINGSTYLE)
        to.wNumberingStyle = wide.wNumberingStyle;
    if (mask & PFM_NUMBERINGTAB)
        to.wNumberingTab = wide.wNumberingTab;
    return to;
}

// Returns a PFM_ mask of the paragraph fields that differ. Tab stops differ when their counts
// differ or when any of the first cTabCount positions differ; entries past the count are ignored.
DWORD ParaDifferences(const PARAFORMAT2& a, const PARAFORMAT2& b)
{
    DWORD differ = 0;
    if (a.dxStartIndent != b.dxStartIndent)
        differ |= PFM_STARTINDENT;
    if (a.dxRightIndent != b.dxRightIndent)
        differ |= PFM_RIGHTINDENT;
    if (a.dxOffset != b.dxOffset)
        differ |= PFM_OFFSET;
    if (a.wAlignment != b.wAlignment)
        differ |= PFM_ALIGNMENT;
    if (a.wNumbering != b.wNumbering)
        differ |= PFM_NUMBERING;
    if (a.cTabCount != b.cTabCount || !std::equal(a.rgxTabs, a.rgxTabs + a.cTabCount, b.rgxTabs))
        differ |= PFM_TABSTOPS;
    if (a.wNumberingStart != b.wNumberingStart)
        differ |= PFM_NUMBERINGSTART;
    if (a.wNumberingStyle != b.wNumberingStyle)
        differ |= PFM_NUMBERINGSTYLE;
    if (a.wNumberingTab != b.wNumberingTab)
        differ |= PFM_NUMBERINGTAB;
    return differ;
}

// The fields ReadParaFormat can report for each structure size. ReadParaFormat takes
// PFM_OFFSETINDENT back out, because it names a relative change rather than a stored field.
constexpr DWORD kParaMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS |
                            PFM_NUMBERING | PFM_OFFSETINDENT;
constexpr DWORD kPara2Mask = kParaMask | PFM_NUMBERINGSTART | PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB;

// Every line break is kept as CR LF, so a paragraph ends at each LF.
std::string NormaliseBreaks(const std::string& text)
{
    // A lone CR, a lone LF and a CR LF pair each become one CR LF, so a CR b LF c CR LF d becomes
    // a CR LF b CR LF c CR LF d. Layout relies on this pairing, because it ends a row at each CR
    // and then skips two bytes.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // A CR followed by an LF is one break, so the LF is skipped instead of producing a
            // second break.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string RomanNumber(unsigned value)
{
    // Works greedily, largest value first, with the subtractive pairs listed so that they win: 14
    // takes x and then iv, giving xiv. Zero yields an empty string.
    static const std::pair<unsigned, const char*> kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                             {100, "c"},   {90, "xc"},  {50, "l"},  {40, "xl"},
                                                             {10, "x"},    {9, "ix"},   {5, "v"},   {4, "iv"},
                                                             {1, "i"}};
    std::string out;
    for (const auto& [amount, digits] : kDigits)
        for (; value >= amount; value -= amount)
            out += digits;
    return out;
}

std::string LetterNumber(unsigned value)
{
    std::string out;
    // A base-26 count with no zero digit: 1 is a, 26 is z and 27 is aa. For 28, (28 - 1) % 26 = 1
    // gives b, then the value becomes 27 / 26 = 1, which puts a in front to give ab. Zero yields
    // an empty string.
    for (; value > 0; value = (value - 1) / 26)
        out.insert(out.begin(), static_cast<char>('a' + (value - 1) % 26));
    return out;
}

std::string NumberText(WORD kind, unsigned value)
{
    // Both letter kinds and both roman kinds build lower case first; arabic and any other kind use
    // decimal digits.
    std::string digits;
    switch (kind) {
    case PFN_LCLETTER: digits = LetterNumber(value); break;
    case PFN_UCLETTER: digits = LetterNumber(value); break;
    case PFN_LCROMAN: digits = RomanNumber(value); break;
    case PFN_UCROMAN: digits = RomanNumber(value); break;
    default: digits = std::to_string(value); break;
    }
    // The upper-case kinds then shift each character from the lower-case range to the upper-case
    // range.
    if (kind == PFN_UCLETTER || kind == PFN_UCROMAN)
        std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) { return c - 'a' + 'A'; });
    return digits;
}

std::string NumberLabel(const PARAFORMAT2& para, unsigned value)
{
    // Bullets ignore the numbering style. For numbers, the high byte of wNumberingStyle picks the
    // punctuation, and any other value, including zero, adds a closing parenthesis, so 3 becomes
    // 3). PFNS_NONUMBER yields an empty label, which Layout treats as no label at all.
    if (para.wNumbering == PFN_BULLET)
        return kBullet;
    const std::string number = NumberText(para.wNumbering, value);
    switch (para.wNumberingStyle & 0xFF00) {
    case PFNS_PARENS: return "(" + number + ")";
    case PFNS_PERIOD: return number + ".";
    case PFNS_PLAIN: return number;
    case PFNS_NONUMBER: return "";
    default: return number + ")";
    }
}

// One paragraph as shown: paragraphs never wrap, so each is one row.
struct Row {
    // start and end are byte offsets into the text. The CR LF after end belongs to no row, and the
    // next row starts two bytes later.
    size_t start = 0;
    size_t end = 0;  // before the line break
    // top is in document pixels measured from the first row; drawing subtracts the top of the
    // first visible row.
    int top = 0;
    int height = 0;
    // The tallest ascent in the row, which gives the shared baseline every piece of text is drawn
    // on.
    int ascent = 0;
    int textX = 0;  // where the text starts, before horizontal scrolling
    int width = 0;  // of the text
    // labelX and textX are measured from the left edge of the text area, before xOffset_ is
    // applied.
    int labelX = 0;
    std::string label;
    // The format the label is measured and drawn in: the format of the first character, or the
    // insertion format for an empty row.
    UINT labelFormat = 0;
};

// A created font and its metrics, cached by format index in fonts_ and deleted by the destructor.
struct FontInfo {
    HFONT font = nullptr;
    int height = 0;
    int ascent = 0;
};

// A full copy of the document and the selection. Undo and redo swap these in and out, so formats
// and paragraph settings come back together with the text.
struct Snapshot {
    std::string text;
    std::vector<UINT> runs;
    std::vector<PARAFORMAT2> paras;
    size_t anchor = 0;
    size_t caret = 0;
};

// Typing joins an open typing step, Undoable always opens a new step, and Forget records nothing
// and makes EndEdit clear all history.
enum class Edit { Typing, Undoable, Forget };

// Per-window state of the control: the text buffer, per-byte format runs, paragraph formats,
// laid-out rows, undo history and view settings. Handle is its only public entry point.
class RichEditState {
public:
    // Starts with format 0 and one paragraph, so formats_[defaultFormat_] and paras_[0] exist even
    // for empty text. From here on, paras_ holds one more entry than the text has line breaks.
    explicit RichEditState(HWND hwnd) : hwnd_(hwnd)
    {
        formats_.push_back(DefaultCharFormat());
        paras_.push_back(DefaultParaFormat());
    }
    // FontOf creates at most one font per format index, and the destructor deletes each of them.
    ~RichEditState()
    {
        for (auto& [index, info] : fonts_)
            DeleteObject(info.font);
    }
    RichEditState(const RichEditState&) = delete;
    RichEditState& operator=(const RichEditState&) = delete;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The style is read from the window on each call, so a style change made by EM_SETREADONLY
    // takes effect on the next edit.
    DWORD Style() const { return controls::StyleOf(hwnd_); }
    bool MultiLine() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    const std::string& Text() const { return buffer_.Text(); }

    // --- the document ---
    UINT Intern(const CHARFORMAT2A& format);
    size_t ParagraphOf(size_t offset) const;
    UINT InsertionFormat() const;
    void Replace(size_t from, size_t to, const std::string& text, UINT format);
    void ReplaceAll(const std::string& text);
    bool ApplyCharFormat(WPARAM scope, const CHARFORMAT* format);
    LRESULT ReadCharFormat(WPARAM scope, CHARFORMAT* format) const;
    bool ApplyParaFormat(const PARAFORMAT* format);
    LRESULT ReadParaFormat(PARAFORMAT* format) const;
    std::pair<size_t, size_t> SelectedParagraphs() const;

    // --- undo ---
    Snapshot Capture() const;
    void Restore(const Snapshot& snapshot);
    void BeginEdit(Edit kind);
    void EndEdit(Edit kind);
    bool Undo();
    bool Redo();
    void ForgetHistory();

    // --- changes from the user and the program ---
    bool UserInsert(std::string text, Edit kind);
    void UserDelete(size_t from, size_t to);
    void ProgramReplace(const char* text, bool canUndo);
    void AfterTextChange();
    void NotifyCommand(int code);
    void NotifySelectionIfMoved();
    void SetSelection(size_t anchor, size_t caret);
    void MoveCaret(size_t to, bool extend);

    // --- clipboard ---
    void Copy();
    bool ClipboardText(std::string* text) const;
    void Paste();
    BOOL CanPaste(UINT format) const;

    // --- layout and painting ---
    FontInfo FontOf(UINT format);
    int Measure(HDC hdc, size_t from, size_t to);
    void Layout();
    size_t RowOf(size_t offset) const;
    int XOf(size_t offset);
    size_t OffsetAtX(size_t row, int x);
    size_t OffsetFromPoint(POINT pt);
    RECT TextArea() const;
    void PlaceCaret();
    void ScrollCaretIntoView();
    void UpdateScrollBars();
    void Paint(HDC hdc);
    void DrawRow(HDC hdc, const Row& row, int y, int x0, bool showSelection);

    // --- input ---
    void OnKeyDown(WPARAM vk);
    void OnChar(WPARAM ch);
    void MoveVertically(int rows, bool extend);
    void OnButtonDown(POINT pt);
    void OnVScroll(WPARAM wParam);
    void OnHScroll(WPARAM wParam);
    void ScrollTo(int firstRow);
    LRESULT DialogCode(LPARAM lParam) const;
    void SetFont(HFONT font, bool redraw);

    HWND hwnd_;
    EditBuffer buffer_;
    std::vector<CHARFORMAT2A> formats_;  // only grows, so indices in old snapshots stay valid
    std::vector<UINT> runs_;             // the format of every byte of the text
    std::vector<PARAFORMAT2> paras_;     // one per paragraph
    // The format used for empty text, and the one changed when a format is applied with no
    // selection scope.
    UINT defaultFormat_ = 0;
    std::optional<UINT> pendingFormat_;  // set on an empty selection, until the caret moves
    // Entries stay valid because formats_ is append-only, so a cached font always matches its
    // index.
    std::map<UINT, FontInfo> fonts_;
    std::vector<Row> rows_;

    // Oldest snapshot first; BeginEdit and EM_SETUNDOLIMIT drop entries from the front when the
    // limit is exceeded.
    std::vector<Snapshot> undo_;
    std::vector<Snapshot> redo_;
    size_t undoLimit_ = kDefaultUndoLimit;
    // True while consecutive typed characters should share one undo step.
    bool typingGroupOpen_ = false;

    DWORD scrollBars_ = 0;  // WS_HSCROLL and WS_VSCROLL as created
    HFONT font_ = nullptr;
    size_t limit_ = kDefaultLimit;
    DWORD eventMask_ = ENM_NONE;
    COLORREF background_ = CLR_NONE;  // none: the window colour
    bool modified_ = false;
    bool focused_ = false;
    bool selecting_ = false;
    bool hideSelection_ = false;
    // firstRow_ is the index of the top visible row; xOffset_ is the number of pixels the text is
    // scrolled to the left.
    size_t firstRow_ = 0;
    int xOffset_ = 0;
    // The pixel column kept across Up, Down, Page Up and Page Down; -1 means none is kept yet, and
    // OnKeyDown resets it for every other key.
    int desiredX_ = -1;
    user::TypedCharacter typed_;
    // The selection last reported, so EN_SELCHANGE goes out only when the selection actually
    // moves.
    CHARRANGE reportedSelection_{0, 0};
};

// --- the document ---------------------------------------------------------------------------

UINT RichEditState::Intern(const CHARFORMAT2A& format)
{
    // Searches linearly for an equal format, judged by CharDifferences, before appending one.
    // Equal formats therefore share one index, which lets Measure and DrawRow find format
    // boundaries by comparing indices.
    for (UINT i = 0; i < formats_.size(); ++i)
        if (CharDifferences(formats_[i], format) == 0)
            return i;
    formats_.push_back(format);
    return static_cast<UINT>(formats_.size() - 1);
}

size_t RichEditState::ParagraphOf(size_t offset) const
{
    const std::string& text = Text();
    // Counts the LF bytes before the offset, with the offset clamped to the text length. In ab CR
    // LF cd, offset 4 gives paragraph 1, while offset 3, between the CR and the LF, still gives
    // paragraph 0.
    offset = std::min(offset, text.size());
    return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Typed text takes the format set on an empty selection, else that of the
// character before the caret, else that of the first character.
UINT RichEditState::InsertionFormat() const
{
    // Indexing runs_[caret - 1] needs runs_ to be exactly as long as the text, which Replace and
    // ReplaceAll maintain.
    if (pendingFormat_)
        return *pendingFormat_;
    const size_t caret = buffer_.SelStart();
    if (caret > 0)
        return runs_[caret - 1];
    return runs_.empty() ? defaultFormat_ : runs_[0];
}

void RichEditState::Replace(size_t from, size_t to, const std::string& text, UINT format)
{
    // Both ends are clamped to the text and passed through the buffer's Snap, with to never below
    // from, before anything is counted.
    from = buffer_.Snap(std::min(from, Text().size()));
    to = buffer_.Snap(std::clamp(to, from, Text().size()));
    // The number of line breaks removed and added decides how many paragraph formats are dropped
    // and inserted. In ab CR LF cd CR LF ef, replacing offsets 1..5 with X removes one LF and adds
    // none, so paras_[1] is erased and the joined paragraph keeps paras_[0].
    const auto removedBreaks = std::count(Text().begin() + static_cast<std::ptrdiff_t>(from),
                                          Text().begin() + static_cast<std::ptrdiff_t>(to), '\n');
    const auto addedBreaks = std::count(text.begin(), text.end(), '\n');
    const size_t paragraph = ParagraphOf(from);
    // Paragraphs joined by the removal keep the format of the first.
    const PARAFORMAT2 kept = paras_[paragraph];
    paras_.erase(paras_.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1,
                 paras_.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1 + removedBreaks);
    // Each new break adds a new paragraph copied from the paragraph where the replacement starts.
    paras_.insert(paras_.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1, static_cast<size_t>(addedBreaks), kept);
    // runs_ is cut and filled in step with the buffer so that it keeps one format per byte; every
    // inserted byte takes the single format passed in.
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(from), runs_.begin() + static_cast<std::ptrdiff_t>(to));
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(from), text.size(), format);
    // The buffer's own undo is not used, because history is kept in the snapshots here.
    buffer_.Replace(from, to, text, EditBuffer::UndoMode::Forget);
    // Any change ends a pending format, so that format applies only to the insertion it was read
    // for.
    pendingFormat_.reset();
}

void RichEditState::ReplaceAll(const std::string& text)
{
    // The new text takes the first character's format, or the default format when there is no
    // text, and every paragraph copies paras_[0]; all other formatting is dropped.
    const UINT format = runs_.empty() ? defaultFormat_ : runs_[0];
    buffer_.SetText(NormaliseBreaks(text));
    runs_.assign(Text().size(), format);
    // There is one paragraph per LF plus one.
    paras_.assign(ParagraphOf(Text().size()) + 1, paras_[0]);
    pendingFormat_.reset();
}

bool RichEditState::ApplyCharFormat(WPARAM scope, const CHARFORMAT* format)
{
    if (!format || !IsCharFormatSize(format->cbSize))
        return false;
    const bool extended = format->cbSize == sizeof(CHARFORMAT2A);
    // SCF_ALL reformats every byte and the default format in one undo step. Each run is merged
    // with its own format, so attributes outside the mask stay as they were run by run.
    if (scope & SCF_ALL) {
        BeginEdit(Edit::Undoable);
        for (UINT& run : runs_)
            run = Intern(MergeCharFormat(formats_[run], *format, extended));
        defaultFormat_ = Intern(MergeCharFormat(formats_[defaultFormat_], *format, extended));
        pendingFormat_.reset();
        EndEdit(Edit::Undoable);
        return true;
    }
    // With neither SCF_ALL nor SCF_SELECTION, only the default format changes and no undo step is
    // taken. Existing text keeps its formats, and an empty control drops its pending format so
    // that the new default is used.
    if (!(scope & SCF_SELECTION)) {
        defaultFormat_ = Intern(MergeCharFormat(formats_[defaultFormat_], *format, extended));
        if (Text().empty())
            pendingFormat_.reset();
        Layout();
        InvalidateRect(hwnd_, nullptr, TRUE);
        return true;
    }
    size_t from = buffer_.SelStart();
    size_t to = buffer_.SelEnd();
    // SCF_WORD with an empty selection widens to the word at the caret. When WordAt gives an empty
    // range, or a range that starts with white space, a pending format is set instead.
    if (from == to && (scope & SCF_WORD)) {
        const auto [wordStart, wordEnd] = buffer_.WordAt(from);
        const bool onWord = wordStart < wordEnd && !std::isspace(static_cast<unsigned char>(Text()[wordStart]));
        if (onWord) {
            from = wordStart;
            to = wordEnd;
        }
    }
    // An empty selection stores a pending format for the next insertion instead of changing any
    // bytes, so no undo step, layout or repaint is needed.
    if (from == to) {
        pendingFormat_ = Intern(MergeCharFormat(formats_[InsertionFormat()], *format, extended));
        return true;
    }
    BeginEdit(Edit::Undoable);
    // Caches the merged index for each source format, so each distinct format costs one Intern
    // search instead of one per byte.
    std::map<UINT, UINT> merged;
    for (size_t i = from; i < to; ++i) {
        auto found = merged.find(runs_[i]);
        if (found == merged.end())
            found = merged.emplace(runs_[i], Intern(MergeCharFormat(formats_[runs_[i]], *format, extended))).first;
        runs_[i] = found->second;
    }
    EndEdit(Edit::Undoable);
    return true;
}

LRESULT RichEditState::ReadCharFormat(WPARAM scope, CHARFORMAT* format) const
{
    if (!format || !IsCharFormatSize(format->cbSize))
        return 0;
    const bool extended = format->cbSize == sizeof(CHARFORMAT2A);
    // The returned mask lists only the attributes that are the same across the selection; if half
    // of the selected text is bold, CFM_BOLD is cleared. Without SCF_SELECTION the default format
    // is read and every valid attribute is reported.
    const DWORD validMask = extended ? (CFM_ALL | CFM_WEIGHT | CFM_BACKCOLOR) : CFM_ALL;
    const size_t from = buffer_.SelStart();
    const size_t to = buffer_.SelEnd();
    const bool selection = scope & SCF_SELECTION;
    // For an empty selection the insertion format is reported, which is the pending format if one
    // is set.
    const UINT first = !selection ? defaultFormat_ : (from == to ? InsertionFormat() : runs_[from]);
    DWORD differ = 0;
    if (selection)
        for (size_t i = from; i < to; ++i)
            differ |= CharDifferences(formats_[first], formats_[runs_[i]]);
    const UINT size = format->cbSize;
    // Assigning whole structures overwrites cbSize, so the caller's size is saved first and
    // restored afterwards. A plain CHARFORMAT receives only its base part of the stored format.
    if (extended)
        static_cast<CHARFORMAT2A&>(*format) = formats_[first];
    else
        *format = formats_[first];
    format->cbSize = size;
    format->dwMask = validMask & ~differ;
    return static_cast<LRESULT>(format->dwMask);
}

std::pair<size_t, size_t> RichEditState::SelectedParagraphs() const
{
    // The paragraph indices of the selection's start and end. Both are inclusive, so an empty
    // selection names one paragraph.
    return {ParagraphOf(buffer_.SelStart()), ParagraphOf(buffer_.SelEnd())};
}

bool RichEditState::ApplyParaFormat(const PARAFORMAT* format)
{
    if (!format || !IsParaFormatSize(format->cbSize))
        return false;
    // An alignment outside PFA_LEFT..PFA_CENTER rejects the whole request before any field changes
    // or an undo step opens.
    if ((format->dwMask & PFM_ALIGNMENT) && (format->wAlignment < PFA_LEFT || format->wAlignment > PFA_CENTER))
        return false;
    const bool extended = format->cbSize == sizeof(PARAFORMAT2);
    BeginEdit(Edit::Undoable);
    const auto [first, last] = SelectedParagraphs();
    // Every paragraph the selection touches is merged, each keeping its own values for the fields
    // outside the mask.
    for (size_t p = first; p <= last; ++p)
        paras_[p] = MergeParaFormat(paras_[p], *format, extended);
    EndEdit(Edit::Undoable);
    return true;
}

LRESULT RichEditState::ReadParaFormat(PARAFORMAT* format) const
{
    if (!format || !IsParaFormatSize(format->cbSize))
        return 0;
    const bool extended = format->cbSize == sizeof(PARAFORMAT2);
    const auto [first, last] = SelectedParagraphs();
    DWORD differ = 0;
    // Each later selected paragraph is compared with the first, so the mask lists only the fields
    // they all share; the values returned are those of the first paragraph.
    for (size_t p = first + 1; p <= last; ++p)
        differ |= ParaDifferences(paras_[first], paras_[p]);
    const UINT size = format->cbSize;
    if (extended)
        static_cast<PARAFORMAT2&>(*format) = paras_[first];
    else
        *format = paras_[first];
    format->cbSize = size;
    format->dwMask = (extended ? kPara2Mask : kParaMask) & ~differ & ~PFM_OFFSETINDENT;
    return static_cast<LRESULT>(format->dwMask);
}

// --- undo: whole snapshots, so formats and paragraphs come back with the text ---------------------

Snapshot RichEditState::Capture() const
{
    // Copies the text, runs, paragraph formats, anchor and caret as they stand.
    return Snapshot{Text(), runs_, paras_, buffer_.Anchor(), buffer_.Caret()};
}

void RichEditState::Restore(const Snapshot& snapshot)
{
    // The text is set before the selection so that the restored anchor and caret fall inside it.
    // Closing the typing group makes typing after an undo start a fresh step.
    buffer_.SetText(snapshot.text);
    runs_ = snapshot.runs;
    paras_ = snapshot.paras;
    buffer_.SetSelection(snapshot.anchor, snapshot.caret);
    pendingFormat_.reset();
    typingGroupOpen_ = false;
}

void RichEditState::BeginEdit(Edit kind)
{
    // An undo limit of zero means nothing is recorded.
    if (kind == Edit::Forget || undoLimit_ == 0)
        return;
    // Typing goes on in the step it opened until something else happens.
    if (kind == Edit::Typing && typingGroupOpen_)
        return;
    // A new step makes redo invalid. When the limit is exceeded the oldest snapshot is dropped, so
    // with a limit of 100 the 101st edit discards the first.
    undo_.push_back(Capture());
    if (undo_.size() > undoLimit_)
        undo_.erase(undo_.begin());
    redo_.clear();
    // Only a typing step stays open for the characters that follow.
    typingGroupOpen_ = kind == Edit::Typing;
}

void RichEditState::EndEdit(Edit kind)
{
    // Forget clears history after the change, so neither the program's change nor any earlier step
    // can be undone.
    if (kind == Edit::Forget)
        ForgetHistory();
    if (kind != Edit::Typing)
        typingGroupOpen_ = false;
    // Every edit marks the control as modified and then lays out, scrolls, repaints and notifies.
    modified_ = true;
    AfterTextChange();
}

void RichEditState::ForgetHistory()
{
    undo_.clear();
    redo_.clear();
    typingGroupOpen_ = false;
}

bool RichEditState::Undo()
{
    if (undo_.empty())
        return false;
    // The current state goes onto redo before the snapshot is restored, so Redo can swap it back;
    // Undo and Redo both mark the control as modified.
    redo_.push_back(Capture());
    Restore(undo_.back());
    undo_.pop_back();
    modified_ = true;
    AfterTextChange();
    return true;
}

bool RichEditState::Redo()
{
    if (redo_.empty())
        return false;
    undo_.push_back(Capture());
    Restore(redo_.back());
    redo_.pop_back();
    modified_ = true;
    AfterTextChange();
    return true;
}

// --- changes ------------------------------------------------------------------------------------

bool RichEditState::UserInsert(std::string text, Edit kind)
{
    if (ReadOnly())
        return false;
    text = NormaliseBreaks(text);
    // A single-line control keeps the text only up to its first line break.
    if (!MultiLine()) {
        const size_t cut = text.find('\r');
        if (cut != std::string::npos)
            text.erase(cut);
    }
    // room is the limit minus the bytes that stay after the selection is replaced, clamped at
    // zero: a limit of 10 with 8 bytes of text and 3 selected gives 10 - 5 = 5.
    const size_t room = limit_ - std::min(limit_, Text().size() - (buffer_.SelEnd() - buffer_.SelStart()));
    if (text.size() > room) {
        size_t fits = controls::SnapToCharStart(text, room);
        // If the cut lands just after a CR, that CR is dropped too, so a CR LF pair is never
        // split.
        if (fits > 0 && text[fits - 1] == '\r')
            --fits;
        text.erase(fits);
        // EN_MAXTEXT is sent whenever text had to be cut, even if part of it still fits.
        NotifyCommand(EN_MAXTEXT);
    }
    // With nothing to insert and nothing selected there is no change and no undo step; with a
    // selection, empty text still deletes it.
    if (text.empty() && !buffer_.HasSelection())
        return false;
    // The format is read before Replace, because Replace clears any pending format.
    const UINT format = InsertionFormat();
    // Replacing a selection, or any insert that is not typing, starts its own undo step instead of
    // joining an open typing group.
    if (kind != Edit::Typing || buffer_.HasSelection())
        typingGroupOpen_ = false;
    BeginEdit(kind);
    Replace(buffer_.SelStart(), buffer_.SelEnd(), text, format);
    EndEdit(kind);
    return true;
}

void RichEditState::UserDelete(size_t from, size_t to)
{
    // Empty ranges and read-only controls do nothing. A deletion always makes its own undo step,
    // and the format 0 passed to Replace is never stored, because no bytes are inserted.
    if (ReadOnly() || from >= to)
        return;
    typingGroupOpen_ = false;
    BeginEdit(Edit::Undoable);
    Replace(from, to, "", 0);
    EndEdit(Edit::Undoable);
}

void RichEditState::ProgramReplace(const char* text, bool canUndo)
{
    // Unlike UserInsert, this applies no read-only check, length limit or single-line cut; a null
    // pointer inserts nothing, which deletes the selection. When canUndo is false, all history is
    // cleared.
    std::string insert = NormaliseBreaks(text ? text : "");
    const Edit kind = canUndo ? Edit::Undoable : Edit::Forget;
    typingGroupOpen_ = false;
    BeginEdit(kind);
    Replace(buffer_.SelStart(), buffer_.SelEnd(), insert, InsertionFormat());
    EndEdit(kind);
}

void RichEditState::AfterTextChange()
{
    // The order matters: rows must exist before scrolling and caret placement read them, and the
    // scroll bars show the first row that scrolling chose. EN_UPDATE and EN_CHANGE go out only
    // when the event mask asks for them.
    Layout();
    ScrollCaretIntoView();
    UpdateScrollBars();
    PlaceCaret();
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (eventMask_ & ENM_UPDATE)
        NotifyCommand(EN_UPDATE);
    if (eventMask_ & ENM_CHANGE)
        NotifyCommand(EN_CHANGE);
}

void RichEditState::NotifyCommand(int code) { controls::NotifyParent(hwnd_, code); }

void RichEditState::NotifySelectionIfMoved()
{
    // Compares with the last reported range so that each move is reported once. The stored range
    // is updated even when ENM_SELCHANGE is off, so turning it on later does not report an old
    // move.
    const CHARRANGE now{static_cast<LONG>(buffer_.SelStart()), static_cast<LONG>(buffer_.SelEnd())};
    if (now.cpMin == reportedSelection_.cpMin && now.cpMax == reportedSelection_.cpMax)
        return;
    reportedSelection_ = now;
    if (!(eventMask_ & ENM_SELCHANGE))
        return;
    SELCHANGE change{};
    change.chrg = now;
    change.seltyp = now.cpMin == now.cpMax ? SEL_EMPTY : SEL_TEXT;
    SendNotify(hwnd_, EN_SELCHANGE, &change.nmhdr);
}

void RichEditState::SetSelection(size_t anchor, size_t caret)
{
    const size_t oldAnchor = buffer_.Anchor();
    const size_t oldCaret = buffer_.Caret();
    // Both ends are clamped to the text length. If the anchor and caret end up unchanged nothing
    // else happens; otherwise the pending format and typing group end, which is why moving the
    // caret drops a format set on an empty selection.
    buffer_.SetSelection(std::min(anchor, Text().size()), std::min(caret, Text().size()));
    if (buffer_.Anchor() == oldAnchor && buffer_.Caret() == oldCaret)
        return;
    pendingFormat_.reset();
    typingGroupOpen_ = false;
    ScrollCaretIntoView();
    UpdateScrollBars();
    PlaceCaret();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void RichEditState::MoveCaret(size_t to, bool extend)
{
    // Extending keeps the anchor and moves only the caret; otherwise the selection collapses to
    // the target.
    SetSelection(extend ? buffer_.Anchor() : to, to);
}

// --- clipboard ------------------------------------------------------------------------------------

void RichEditState::Copy()
{
    // Only a non-empty selection is copied, as CF_TEXT including its terminator.
    if (!buffer_.HasSelection() || !OpenClipboard(hwnd_))
        return;
    const std::string text = buffer_.SelectedText();
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        void* bytes = GlobalLock(memory);
        if (bytes) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
        }
        // Once SetClipboardData succeeds the clipboard owns the memory; otherwise the memory is
        // freed here.
        if (!bytes || !SetClipboardData(CF_TEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

bool RichEditState::ClipboardText(std::string* text) const
{
    if (!OpenClipboard(hwnd_))
        return false;
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // strnlen bounded by GlobalSize keeps the read inside the block even if the data has
            // no terminator.
            text->assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
            found = true;
        }
    }
    CloseClipboard();
    return found;
}

// Only plain text is understood, so pasted text always takes the format at the caret.
void RichEditState::Paste()
{
    std::string text;
    // Empty clipboard text changes nothing. Other text goes through UserInsert as one undoable
    // step, so the read-only, limit and single-line rules apply.
    if (ClipboardText(&text) && !text.empty())
        UserInsert(text, Edit::Undoable);
}

BOOL RichEditState::CanPaste(UINT format) const
{
    // Zero asks about any of the three text formats; any format other than those three is refused.
    if (format == 0)
        return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT) ||
               IsClipboardFormatAvailable(CF_OEMTEXT);
    if (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT)
        return IsClipboardFormatAvailable(format);
    return FALSE;
}

// --- layout ---------------------------------------------------------------------------------------

FontInfo RichEditState::FontOf(UINT format)
{
    // A font is created on first use for each format index and then cached. Its metrics are
    // measured once by selecting the font into a window DC.
    auto found = fonts_.find(format);
    if (found != fonts_.end())
        return found->second;
    const CHARFORMAT2A& cf = formats_[format];
    LOGFONT lf{};
    // A negative lfHeight asks for the character height, and a size that rounds below one pixel
    // still gets one pixel.
    lf.lfHeight = -std::max(1, TwipsToPixels(cf.yHeight));
    // Bold uses the stored weight when it is heavier than FW_BOLD and FW_BOLD otherwise; without
    // the bold flag the weight is always normal.
    lf.lfWeight = (cf.dwEffects & CFE_BOLD) ? std::max<int>(cf.wWeight, FW_BOLD) : FW_NORMAL;
    lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? TRUE : FALSE;
    // Links are shown underlined.
    lf.lfUnderline = (cf.dwEffects & (CFE_UNDERLINE | CFE_LINK)) ? TRUE : FALSE;
    lf.lfStrikeOut = (cf.dwEffects & CFE_STRIKEOUT) ? TRUE : FALSE;
    lf.lfCharSet = cf.bCharSet;
    lf.lfPitchAndFamily = cf.bPitchAndFamily;
    CopyFace(lf.lfFaceName, cf.szFaceName);
    FontInfo info;
    info.font = CreateFontIndirect(&lf);
    HDC hdc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(hdc, info.font);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(hwnd_, hdc);
    info.height = tm.tmHeight;
    info.ascent = tm.tmAscent;
    fonts_.emplace(format, info);
    return info;
}

// The width of a stretch of one row, run by run.
int RichEditState::Measure(HDC hdc, size_t from, size_t to)
{
    // Each stretch of equal format indices is measured with its own font and the widths are added,
    // so from and to need not lie on run boundaries.
    int width = 0;
    while (from < to) {
        size_t runEnd = from;
        while (runEnd < to && runs_[runEnd] == runs_[from])
            ++runEnd;
        HGDIOBJ old = SelectObject(hdc, FontOf(runs_[from]).font);
        SIZE size{};
        GetTextExtentPoint32(hdc, Text().c_str() + from, static_cast<int>(runEnd - from), &size);
        SelectObject(hdc, old);
        width += size.cx;
        from = runEnd;
    }
    return width;
}

RECT RichEditState::TextArea() const
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    InflateRect(&client, -kMargin, -kMargin);
    return client;
}

void RichEditState::Layout()
{
    // Builds exactly one row for each entry of paras_ while walking the CR positions in step. This
    // relies on every LF following a CR and on paras_ matching the number of breaks.
    rows_.clear();
    HDC hdc = GetDC(hwnd_);
    const RECT area = TextArea();
    const std::string& text = Text();
    unsigned counter = 0;
    WORD counting = 0;
    int top = 0;
    size_t start = 0;
    for (size_t p = 0; p < paras_.size(); ++p) {
        const size_t breakAt = text.find('\r', start);
        Row row;
        row.start = start;
        row.end = breakAt == std::string::npos ? text.size() : breakAt;
        const PARAFORMAT2& para = paras_[p];
        // An empty row is as tall as the format typing into it would use.
        row.labelFormat = row.start < text.size() ? runs_[row.start] : InsertionFormat();
        // The starting format counts even when the row has other text, so a row is never shorter
        // than its label's font.
        FontInfo tallest = FontOf(row.labelFormat);
        for (size_t i = row.start; i < row.end; ++i) {
            const FontInfo info = FontOf(runs_[i]);
            tallest.height = std::max(tallest.height, info.height);
            tallest.ascent = std::max(tallest.ascent, info.ascent);
        }
        row.top = top;
        row.height = tallest.height;
        row.ascent = tallest.ascent;
        // The counter goes on only while consecutive paragraphs use the same numbered kind;
        // otherwise it restarts at wNumberingStart, with 1 as the lowest value. Three arabic
        // paragraphs read 1, 2 and 3, and a bullet or plain paragraph between them makes the next
        // one restart.
        const bool numbered = para.wNumbering >= PFN_ARABIC && para.wNumbering <= PFN_UCROMAN;
        counter = (numbered && counting == para.wNumbering) ? counter + 1 : std::max<unsigned>(para.wNumberingStart, 1);
        counting = numbered ? para.wNumbering : 0;
        if (para.wNumbering >= PFN_BULLET && para.wNumbering <= PFN_UCROMAN)
            row.label = NumberLabel(para, counter);
        int labelWidth = 0;
        if (!row.label.empty()) {
            HGDIOBJ old = SelectObject(hdc, FontOf(row.labelFormat).font);
            SIZE size{};
            GetTextExtentPoint32(hdc, row.label.c_str(), static_cast<int>(row.label.size()), &size);
            SelectObject(hdc, old);
            labelWidth = size.cx;
        }
        const int indent = TwipsToPixels(para.dxStartIndent);
        // With a label, the text starts at the numbering offset or after the label plus kLabelGap,
        // whichever is further: with indent 0, a dxOffset of 360 twips (24 px) and a 10 px label
        // the text starts at 24, and with a 30 px label at 34.
        const int textIndent = row.label.empty() ? indent
                                                 : indent + std::max(TwipsToPixels(para.dxOffset), labelWidth + kLabelGap);
        const int width = Measure(hdc, row.start, row.end);
        const int right = area.right - area.left - TwipsToPixels(para.dxRightIndent);
        row.textX = textIndent;
        row.width = width;
        // Right and centre alignment move the text within the space before the right indent, but
        // never left of textIndent, so text that is too wide stays left aligned.
        if (para.wAlignment == PFA_RIGHT)
            row.textX = std::max(textIndent, right - width);
        else if (para.wAlignment == PFA_CENTER)
            row.textX = std::max(textIndent, textIndent + (right - textIndent - width) / 2);
        // The label moves with the text and keeps the same distance in front of it.
        row.labelX = row.textX - (textIndent - indent);
        rows_.push_back(row);
        top += row.height;
        // Skips the CR LF pair; the last row ends at the end of the text.
        start = breakAt == std::string::npos ? text.size() : breakAt + 2;
    }
    ReleaseDC(hwnd_, hdc);
}

size_t RichEditState::RowOf(size_t offset) const
{
    // Returns the first row whose end is at or after the offset, and the last row for anything
    // beyond. An offset at a row's end, just before its CR, belongs to that row.
    for (size_t i = 0; i + 1 < rows_.size(); ++i)
        if (offset <= rows_[i].end)
            return i;
    return rows_.empty() ? 0 : rows_.size() - 1;
}

int RichEditState::XOf(size_t offset)
{
    const Row& row = rows_[RowOf(offset)];
    HDC hdc = GetDC(hwnd_);
    // The width is measured from the row start to the clamped offset, so an offset inside a break
    // gets the position of the row's end.
    const int x = row.textX + Measure(hdc, row.start, std::clamp(offset, row.start, row.end));
    ReleaseDC(hwnd_, hdc);
    return x;
}

size_t RichEditState::OffsetAtX(size_t rowIndex, int x)
{
    const Row& row = rows_[rowIndex];
    HDC hdc = GetDC(hwnd_);
    size_t best = row.start;
    int before = row.textX;
    // Walks one character at a time and snaps to the nearer boundary: with boundaries at 10 and 18
    // px, x = 13 stays before the character and x = 14 moves past it. A point left of the text
    // gives the row start, and a point past its end gives the row end.
    for (size_t at = row.start; at < row.end;) {
        const size_t next = controls::NextCharOffset(Text(), at);
        const int after = row.textX + Measure(hdc, row.start, next);
        if (x < (before + after) / 2)
            break;
        best = next;
        before = after;
        at = next;
    }
    ReleaseDC(hwnd_, hdc);
    return best;
}

size_t RichEditState::OffsetFromPoint(POINT pt)
{
    const RECT area = TextArea();
    // y becomes document pixels by adding the first visible row's top, and a point below every row
    // picks the last row. x is moved into text-area coordinates and the horizontal scroll is
    // added.
    const int y = pt.y - area.top + (rows_.empty() ? 0 : rows_[firstRow_].top);
    size_t row = rows_.size() - 1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (y < rows_[i].top + rows_[i].height) {
            row = i;
            break;
        }
    }
    return OffsetAtX(row, pt.x - area.left + xOffset_);
}

void RichEditState::PlaceCaret()
{
    // Without focus there is no caret to move, since only WM_SETFOCUS creates one.
    if (!focused_ || rows_.empty())
        return;
    const Row& row = rows_[RowOf(buffer_.Caret())];
    const RECT area = TextArea();
    // The position is in client coordinates: the text area's origin, less the horizontal scroll
    // and the top of the first visible row.
    SetCaretPos(area.left + XOf(buffer_.Caret()) - xOffset_, area.top + row.top - rows_[firstRow_].top);
}

void RichEditState::ScrollCaretIntoView()
{
    if (rows_.empty())
        return;
    // firstRow_ is clamped first, since rows may have been removed. Rows then advance one at a
    // time until the bottom of the caret row fits in the area height.
    firstRow_ = std::min(firstRow_, rows_.size() - 1);
    const RECT area = TextArea();
    const size_t caretRow = RowOf(buffer_.Caret());
    if (caretRow < firstRow_)
        firstRow_ = caretRow;
    while (firstRow_ < caretRow &&
           rows_[caretRow].top + rows_[caretRow].height - rows_[firstRow_].top > area.bottom - area.top)
        ++firstRow_;
    const int x = XOf(buffer_.Caret());
    const int width = area.right - area.left;
    // Horizontal scrolling jumps so that the caret lands a third or two thirds of the way across:
    // a width of 300 with the caret at x 500 and offset 0 gives an offset of 500 - 200 = 300, and
    // moving back to x 50 from offset 200 gives max(0, 50 - 100) = 0.
    if (x - xOffset_ < 0)
        xOffset_ = std::max(0, x - width / 3);
    else if (x - xOffset_ >= width)
        xOffset_ = x - width * 2 / 3;
}

void RichEditState::UpdateScrollBars()
{
    // Hiding a bar takes its style bit away, so the bars asked for at creation are remembered.
    const UINT hide = (Style() & ES_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    // The horizontal range is in pixels, up to the right edge of the widest row, and one text-area
    // width is the page.
    if (scrollBars_ & WS_HSCROLL) {
        int widest = 0;
        for (const Row& row : rows_)
            widest = std::max(widest, row.textX + row.width);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | hide;
        info.nMax = widest;
        info.nPage = static_cast<UINT>(std::max(1, static_cast<int>(TextArea().right - TextArea().left)));
        info.nPos = xOffset_;
        SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    }
    if (!(scrollBars_ & WS_VSCROLL))
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | hide;
    // The vertical range is in rows, and the page is the number of first-row heights that fit: 100
    // px of area with 16 px rows gives 6.
    info.nMax = static_cast<int>(rows_.size()) - 1;
    const RECT area = TextArea();
    const int rowHeight = rows_.empty() ? 1 : std::max(1, rows_[0].height);
    info.nPage = static_cast<UINT>(std::max(1, static_cast<int>((area.bottom - area.top) / rowHeight)));
    info.nPos = static_cast<int>(firstRow_);
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

// --- painting -------------------------------------------------------------------------------------

void RichEditState::DrawRow(HDC hdc, const Row& row, int y, int x0, bool showSelection)
{
    const std::string& text = Text();
    const size_t selStart = buffer_.SelStart();
    const size_t selEnd = buffer_.SelEnd();
    // The label uses its format's colour and sits on the row baseline, but it is never highlighted
    // or greyed.
    if (!row.label.empty()) {
        const FontInfo info = FontOf(row.labelFormat);
        HGDIOBJ old = SelectObject(hdc, info.font);
        const CHARFORMAT2A& cf = formats_[row.labelFormat];
        SetTextColor(hdc, (cf.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : cf.crTextColor);
        TextOut(hdc, x0 + row.labelX, y + row.ascent - info.ascent, row.label.c_str(), static_cast<int>(row.label.size()));
        SelectObject(hdc, old);
    }
    int x = x0 + row.textX;
    for (size_t from = row.start; from < row.end;) {
        // Pieces of one format, split where the selection starts and ends.
        const bool selected = showSelection && from >= selStart && from < selEnd;
        // For a one-format row hello with bytes 1..3 selected, the pieces are 0..1, 1..3 and 3..5.
        size_t to = from + 1;
        while (to < row.end && runs_[to] == runs_[from] && !(showSelection && (to == selStart || to == selEnd)))
            ++to;
        const FontInfo info = FontOf(runs_[from]);
        HGDIOBJ old = SelectObject(hdc, info.font);
        SIZE size{};
        GetTextExtentPoint32(hdc, text.c_str() + from, static_cast<int>(to - from), &size);
        const CHARFORMAT2A& cf = formats_[runs_[from]];
        COLORREF ink = (cf.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : cf.crTextColor;
        // Text in a disabled control is grey, but selected pieces still take the highlight text
        // colour.
        if (!IsWindowEnabled(hwnd_))
            ink = GetSysColor(COLOR_GRAYTEXT);
        if (selected) {
            RECT band{x, y, x + size.cx, y + row.height};
            FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (!(cf.dwEffects & CFE_AUTOBACKCOLOR)) {
            RECT band{x, y, x + size.cx, y + row.height};
            FillSolid(hdc, band, cf.crBackColor);
        }
        SetTextColor(hdc, ink);
        // Pieces of different heights share the row baseline: each is lowered by the row ascent
        // minus its own ascent, and a positive yOffset raises it.
        const int baseline = y + row.ascent - info.ascent - TwipsToPixels(cf.yOffset);
        TextOut(hdc, x, baseline, text.c_str() + from, static_cast<int>(to - from));
        SelectObject(hdc, old);
        x += size.cx;
        from = to;
    }
}

void RichEditState::Paint(HDC hdc)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The whole client area, margin included, is filled first; drawing is then clipped to the text
    // area, and SaveDC and RestoreDC undo the clipping and modes afterwards.
    FillSolid(hdc, client, BackgroundOrWindow(background_));
    if (rows_.empty())
        return;
    const RECT area = TextArea();
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    // Transparent mode stops TextOut from painting cell backgrounds over the bands that DrawRow
    // fills.
    SetBkMode(hdc, TRANSPARENT);
    // The selection shows only while the control has focus or the ES_NOHIDESEL style, and only if
    // EM_HIDESELECTION has not hidden it.
    const bool showSelection =
        buffer_.HasSelection() && !hideSelection_ && (focused_ || (Style() & ES_NOHIDESEL));
    const int originY = area.top - rows_[firstRow_].top;
    for (size_t i = firstRow_; i < rows_.size(); ++i) {
        const int y = originY + rows_[i].top;
        // Drawing stops at the first row below the area; rows above firstRow_ are never drawn.
        if (y >= area.bottom)
            break;
        DrawRow(hdc, rows_[i], y, area.left - xOffset_, showSelection);
    }
    RestoreDC(hdc, saved);
}

// --- input ------------------------------------------------------------------------------------------

void RichEditState::MoveVertically(int rows, bool extend)
{
    // The column is taken on the first vertical move and kept across later ones, so passing
    // through a short row does not pull the caret to the left for good. The target row is clamped
    // to the first and last rows.
    const size_t row = RowOf(buffer_.Caret());
    if (desiredX_ < 0)
        desiredX_ = XOf(buffer_.Caret());
    const long target = std::clamp<long>(static_cast<long>(row) + rows, 0, static_cast<long>(rows_.size()) - 1);
    const int keep = desiredX_;
    MoveCaret(OffsetAtX(static_cast<size_t>(target), keep), extend);
    desiredX_ = keep;
}

void RichEditState::OnKeyDown(WPARAM vk)
{
    const bool shift = controls::IsKeyDown(VK_SHIFT);
    const bool ctrl = controls::IsKeyDown(VK_CONTROL);
    const size_t caret = buffer_.Caret();
    // Any key other than the vertical movement keys forgets the remembered column.
    if (vk != VK_UP && vk != VK_DOWN && vk != VK_PRIOR && vk != VK_NEXT)
        desiredX_ = -1;
    const Row& row = rows_[RowOf(caret)];
    // A page is the number of caret-row heights that fit in the text area.
    const int pageRows = std::max(1, static_cast<int>((TextArea().bottom - TextArea().top) / std::max(1, row.height)));
    switch (vk) {
    case VK_LEFT:
        // Left or Right without Shift collapses an existing selection to its near edge instead of
        // moving.
        if (buffer_.HasSelection() && !shift)
            return MoveCaret(buffer_.SelStart(), false);
        return MoveCaret(ctrl ? buffer_.PrevWord(caret) : buffer_.PrevChar(caret), shift);
    case VK_RIGHT:
        if (buffer_.HasSelection() && !shift)
            return MoveCaret(buffer_.SelEnd(), false);
        return MoveCaret(ctrl ? buffer_.NextWord(caret) : buffer_.NextChar(caret), shift);
    case VK_UP: return MoveVertically(-1, shift);
    case VK_DOWN: return MoveVertically(1, shift);
    case VK_PRIOR: return MoveVertically(-pageRows, shift);
    case VK_NEXT: return MoveVertically(pageRows, shift);
    // Home and End go to the start or end of the paragraph, which is one row; with Ctrl they go to
    // the start or end of the text.
    case VK_HOME: return MoveCaret(ctrl ? 0 : row.start, shift);
    case VK_END: return MoveCaret(ctrl ? Text().size() : row.end, shift);
    case VK_DELETE:
        // Shift+Delete cuts; Delete removes the selection, or the next character when nothing is
        // selected.
        if (shift) {
            Copy();
            UserDelete(buffer_.SelStart(), buffer_.SelEnd());
        } else if (buffer_.HasSelection()) {
            UserDelete(buffer_.SelStart(), buffer_.SelEnd());
        } else {
            UserDelete(caret, buffer_.NextChar(caret));
        }
        return;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes.
        if (ctrl)
            Copy();
        else if (shift)
            Paste();
        return;
    default: break;
    }
    // The remaining shortcuts need Ctrl: select all, copy, cut, paste, undo and redo.
    if (!ctrl)
        return;
    switch (vk) {
    case 'A': SetSelection(0, Text().size()); break;
    case 'C': Copy(); break;
    case 'X':
        Copy();
        UserDelete(buffer_.SelStart(), buffer_.SelEnd());
        break;
    case 'V': Paste(); break;
    case 'Z': Undo(); break;
    case 'Y': Redo(); break;
    default: break;
    }
}

void RichEditState::OnChar(WPARAM ch)
{
    // Backspace deletes the selection, or the character before the caret when nothing is selected.
    if (ch == '\b') {
        if (buffer_.HasSelection())
            UserDelete(buffer_.SelStart(), buffer_.SelEnd());
        else
            UserDelete(buffer_.PrevChar(buffer_.Caret()), buffer_.Caret());
        return;
    }
    // Enter inserts a line break only in multi-line controls, as an undoable step of its own that
    // closes any typing group.
    if (ch == '\r') {
        if (MultiLine())
            UserInsert("\r\n", Edit::Undoable);
        return;
    }
    // Other control characters and DEL are ignored; Tab is inserted as text.
    if (ch != '\t' && (ch < 0x20 || ch == 0x7F))
        return;
    // A character outside ASCII may come one byte a message.
    if (typed_.Add(ch))
        UserInsert(typed_.Utf8(), Edit::Typing);
}

void RichEditState::OnButtonDown(POINT pt)
{
    SetFocus(hwnd_);
    const size_t at = OffsetFromPoint(pt);
    // Shift+click extends the selection from the anchor. Capture keeps mouse moves arriving while
    // dragging outside the window, until button up or loss of capture clears selecting_.
    MoveCaret(at, controls::IsKeyDown(VK_SHIFT));
    selecting_ = true;
    SetCapture(hwnd_);
}

void RichEditState::ScrollTo(int firstRow)
{
    if (rows_.empty())
        return;
    // Clamps to the valid rows, which is why SB_BOTTOM can pass the row count and land on the last
    // row.
    firstRow_ = static_cast<size_t>(std::clamp(firstRow, 0, static_cast<int>(rows_.size()) - 1));
    UpdateScrollBars();
    PlaceCaret();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void RichEditState::OnVScroll(WPARAM wParam)
{
    const int first = static_cast<int>(firstRow_);
    switch (LOWORD(wParam)) {
    case SB_LINEUP: return ScrollTo(first - 1);
    case SB_LINEDOWN: return ScrollTo(first + 1);
    case SB_PAGEUP: return ScrollTo(first - 10);
    case SB_PAGEDOWN: return ScrollTo(first + 10);
    case SB_TOP: return ScrollTo(0);
    case SB_BOTTOM: return ScrollTo(static_cast<int>(rows_.size()));
    case SB_THUMBTRACK:
    // Thumb positions arrive as 16 bits in HIWORD.
    case SB_THUMBPOSITION: return ScrollTo(static_cast<short>(HIWORD(wParam)));
    default: return;
    }
}

void RichEditState::OnHScroll(WPARAM wParam)
{
    // Positions are in pixels. Any code not listed returns without changing anything, and the
    // offset is kept at zero or more.
    const int page = std::max(1, static_cast<int>(TextArea().right - TextArea().left));
    int x = xOffset_;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: x -= kScrollStep; break;
    case SB_LINERIGHT: x += kScrollStep; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_LEFT: x = 0; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = static_cast<short>(HIWORD(wParam)); break;
    default: return;
    }
    xOffset_ = std::max(0, x);
    UpdateScrollBars();
    PlaceCaret();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT RichEditState::DialogCode(LPARAM lParam) const
{
    // Single-line controls take characters and arrows and leave Tab, Enter and Escape to the
    // dialog. Multi-line controls take every key except Tab and Escape, and except Enter unless
    // ES_WANTRETURN is set.
    const LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!MultiLine())
        return code;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE)
            return code;
        if (msg->wParam == VK_RETURN && !(Style() & ES_WANTRETURN))
            return code;
    }
    return code | DLGC_WANTALLKEYS;
}

// The window's font becomes the default format and the format of all the text.
void RichEditState::SetFont(HFONT font, bool redraw)
{
    // The handle is kept even if GetObject fails, in which case the formats are left alone.
    font_ = font;
    LOGFONT lf{};
    if (!GetObject(controls::FontOrSystem(font), sizeof lf, &lf))
        return;
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    // The mask covers face, size, charset and the four effects, so colours survive, while bold,
    // italic, underline and strikeout follow the font even where the text had its own settings.
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET;
    CopyFace(cf.szFaceName, lf.lfFaceName);
    cf.bPitchAndFamily = lf.lfPitchAndFamily;
    // Pixels convert to twips at 15 per pixel: lfHeight -16 gives 240, which TwipsToPixels turns
    // back into 16.
    cf.yHeight = std::abs(lf.lfHeight) * kTwipsPerInch / kPixelsPerInch;
    cf.dwEffects = (lf.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (lf.lfItalic ? CFE_ITALIC : 0) |
                   (lf.lfUnderline ? CFE_UNDERLINE : 0) | (lf.lfStrikeOut ? CFE_STRIKEOUT : 0);
    cf.bCharSet = lf.lfCharSet;
    for (UINT& run : runs_)
        run = Intern(MergeCharFormat(formats_[run], cf, true));
    defaultFormat_ = Intern(MergeCharFormat(formats_[defaultFormat_], cf, true));
    pendingFormat_.reset();
    Layout();
    if (redraw)
        InvalidateRect(hwnd_, nullptr, TRUE);
}

// --- messages ---------------------------------------------------------------------------------------

LRESULT CopyOut(const std::string& text, char* buffer, size_t capacity)
{
    // Copies at most capacity - 1 bytes, with the count passed through SnapToCharStart, and always
    // adds a terminator: hello with a capacity of 4 gives hel and returns 3. A null buffer or zero
    // capacity returns 0 without writing.
    if (!buffer || capacity == 0)
        return 0;
    size_t count = std::min(text.size(), capacity - 1);
    count = controls::SnapToCharStart(text, count);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT RichEditState::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message is handled inside the lambda so that the selection check below runs after each
    // of them, whatever path produced the result.
    const LRESULT result = [&]() -> LRESULT {
        switch (message) {
        case WM_CREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // The scroll bars are recorded before anything can hide them, and the window name
            // becomes the initial text.
            scrollBars_ = Style() & (WS_HSCROLL | WS_VSCROLL);
            ReplaceAll(cs && cs->lpszName ? cs->lpszName : "");
            Layout();
            return 0;
        }
        case WM_SIZE:
            Layout();
            ScrollCaretIntoView();
            UpdateScrollBars();
            PlaceCaret();
            return 0;
        case WM_SETFONT: SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
        case WM_SETTEXT:
            // Text set this way cannot be undone, the view returns to the top left, and modified_
            // is cleared after AfterTextChange has notified.
            ReplaceAll(reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
            ForgetHistory();
            firstRow_ = 0;
            xOffset_ = 0;
            AfterTextChange();
            modified_ = false;
            return TRUE;
        // wParam is the capacity of the buffer in bytes, including the terminator.
        case WM_GETTEXT: return CopyOut(Text(), reinterpret_cast<char*>(lParam), wParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Text().size());
        case WM_ENABLE: InvalidateRect(hwnd_, nullptr, TRUE); return 0;
        case WM_GETDLGCODE: return DialogCode(lParam);
        case WM_SETCURSOR:
            if (LOWORD(lParam) != HTCLIENT)
                return DefWindowProc(hwnd_, message, wParam, lParam);
            SetCursor(LoadCursor(nullptr, IDC_IBEAM));
            return TRUE;
        case WM_SETFOCUS: {
            focused_ = true;
            // The caret is as tall as the row it sits in, or 16 pixels before any layout exists.
            const int height = rows_.empty() ? 16 : rows_[RowOf(buffer_.Caret())].height;
            CreateCaret(hwnd_, nullptr, 1, height);
            PlaceCaret();
            ShowCaret(hwnd_);
            InvalidateRect(hwnd_, nullptr, TRUE);
            NotifyCommand(EN_SETFOCUS);
            return 0;
        }
        case WM_KILLFOCUS:
            focused_ = false;
            DestroyCaret();
            InvalidateRect(hwnd_, nullptr, TRUE);
            NotifyCommand(EN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN: OnKeyDown(wParam); return 0;
        case WM_CHAR: OnChar(wParam); return 0;
        case WM_LBUTTONDOWN: OnButtonDown(controls::PointFromLParam(lParam)); return 0;
        case WM_LBUTTONDBLCLK: {
            const auto [from, to] = buffer_.WordAt(OffsetFromPoint(controls::PointFromLParam(lParam)));
            SetSelection(from, to);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (selecting_)
                MoveCaret(OffsetFromPoint(controls::PointFromLParam(lParam)), true);
            return 0;
        case WM_LBUTTONUP:
            if (selecting_) {
                selecting_ = false;
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED: selecting_ = false; return 0;
        case WM_MOUSEWHEEL:
            // Each WHEEL_DELTA scrolls kWheelLines rows, upward for positive deltas: a delta of
            // 240 moves 6 rows, while a partial notch of 60 divides to zero.
            ScrollTo(static_cast<int>(firstRow_) - static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA * kWheelLines);
            return 0;
        case WM_VSCROLL: OnVScroll(wParam); return 0;
        case WM_HSCROLL: OnHScroll(wParam); return 0;
        case WM_CUT:
            Copy();
            UserDelete(buffer_.SelStart(), buffer_.SelEnd());
            return 0;
        case WM_COPY: Copy(); return 0;
        case WM_PASTE: Paste(); return 0;
        case WM_CLEAR: UserDelete(buffer_.SelStart(), buffer_.SelEnd()); return 0;
        case WM_UNDO:
        case EM_UNDO: return Undo() ? TRUE : FALSE;
        case EM_REDO: return Redo() ? TRUE : FALSE;
        case EM_CANUNDO: return undo_.empty() ? FALSE : TRUE;
        case EM_CANREDO: return redo_.empty() ? FALSE : TRUE;
        case EM_EMPTYUNDOBUFFER: ForgetHistory(); return 0;
        case EM_STOPGROUPTYPING: typingGroupOpen_ = false; return 0;
        case EM_SETUNDOLIMIT:
            // The oldest snapshots are dropped to fit the new limit; a limit of zero also clears
            // redo and stops BeginEdit from recording.
            undoLimit_ = static_cast<size_t>(wParam);
            while (undo_.size() > undoLimit_)
                undo_.erase(undo_.begin());
            if (undoLimit_ == 0)
                ForgetHistory();
            return static_cast<LRESULT>(undoLimit_);
        case EM_CANPASTE: return CanPaste(static_cast<UINT>(wParam));
        case EM_PASTESPECIAL:
            // Only the text formats paste; any other format is ignored.
            if (wParam == 0 || wParam == CF_TEXT || wParam == CF_OEMTEXT)
                Paste();
            return 0;
        case EM_GETSEL: {
            const DWORD start = static_cast<DWORD>(buffer_.SelStart());
            const DWORD end = static_cast<DWORD>(buffer_.SelEnd());
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = start;
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = end;
            // MAKELONG packs two 16-bit values, so -1 signals that either end does not fit, while
            // the DWORD pointers still receive the full values.
            return (start > 0xFFFF || end > 0xFFFF) ? -1 : MAKELONG(start, end);
        }
        case EM_SETSEL: {
            // A negative start collapses the selection to the caret; a negative end selects to the
            // end of the text.
            const long start = static_cast<long>(static_cast<int>(wParam));
            const long end = static_cast<long>(static_cast<int>(lParam));
            if (start < 0)
                SetSelection(buffer_.Caret(), buffer_.Caret());
            else
                SetSelection(static_cast<size_t>(start), end < 0 ? Text().size() : static_cast<size_t>(end));
            return 0;
        }
        case EM_EXGETSEL:
            if (auto* range = reinterpret_cast<CHARRANGE*>(lParam))
                *range = CHARRANGE{static_cast<LONG>(buffer_.SelStart()), static_cast<LONG>(buffer_.SelEnd())};
            return 0;
        case EM_EXSETSEL: {
            const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
            // With no range the selection is left as it is; either way the result is the end of
            // the selection.
            if (!range)
                return static_cast<LRESULT>(buffer_.SelEnd());
            if (range->cpMin < 0)
                SetSelection(buffer_.Caret(), buffer_.Caret());
            else
                SetSelection(static_cast<size_t>(range->cpMin),
                             range->cpMax < 0 ? Text().size() : static_cast<size_t>(range->cpMax));
            return static_cast<LRESULT>(buffer_.SelEnd());
        }
        case EM_GETSELTEXT: {
            auto* out = reinterpret_cast<char*>(lParam);
            if (!out)
                return 0;
            const std::string selected = buffer_.SelectedText();
            // Writes the selected bytes and a terminator, and returns the number of bytes without
            // the terminator.
            std::memcpy(out, selected.c_str(), selected.size() + 1);
            return static_cast<LRESULT>(selected.size());
        }
        case EM_GETTEXTRANGE: {
            auto* range = reinterpret_cast<TEXTRANGE*>(lParam);
            if (!range || !range->lpstrText)
                return 0;
            // A negative cpMin reads from 0 and a negative cpMax reads to the end; both ends are
            // clamped to the text.
            const size_t from = std::min<size_t>(static_cast<size_t>(std::max<LONG>(0, range->chrg.cpMin)), Text().size());
            const size_t to = range->chrg.cpMax < 0 ? Text().size()
                                                    : std::clamp<size_t>(static_cast<size_t>(range->chrg.cpMax), from, Text().size());
            const std::string piece = Text().substr(from, to - from);
            std::memcpy(range->lpstrText, piece.c_str(), piece.size() + 1);
            return static_cast<LRESULT>(piece.size());
        }
        case EM_SELECTIONTYPE: return buffer_.HasSelection() ? SEL_TEXT : SEL_EMPTY;
        case EM_HIDESELECTION:
            hideSelection_ = wParam != 0;
            InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case EM_REPLACESEL: ProgramReplace(reinterpret_cast<const char*>(lParam), wParam != 0); return 0;
        // Lines are paragraphs, since rows never wrap.
        case EM_GETLINECOUNT: return static_cast<LRESULT>(rows_.size());
        case EM_LINEINDEX: {
            const int line = static_cast<int>(wParam);
            // A negative line means the caret's line, and a line past the last one gives -1.
            const size_t row = line < 0 ? RowOf(buffer_.Caret()) : static_cast<size_t>(line);
            return row < rows_.size() ? static_cast<LRESULT>(rows_[row].start) : -1;
        }
        case EM_LINEFROMCHAR: {
            const int at = static_cast<int>(wParam);
            return static_cast<LRESULT>(RowOf(at < 0 ? buffer_.Caret() : static_cast<size_t>(at)));
        }
        case EM_EXLINEFROMCHAR: return static_cast<LRESULT>(RowOf(static_cast<size_t>(std::max<LPARAM>(0, lParam))));
        case EM_LINELENGTH: {
            // A negative wParam means the caret's line; the length excludes the line break.
            const Row& row = rows_[RowOf(static_cast<int>(wParam) < 0 ? buffer_.Caret() : static_cast<size_t>(wParam))];
            return static_cast<LRESULT>(row.end - row.start);
        }
        case EM_SCROLLCARET: ScrollCaretIntoView(); UpdateScrollBars(); PlaceCaret(); return 0;
        case EM_POSFROMCHAR: {
            auto* point = reinterpret_cast<POINTL*>(wParam);
            if (!point || rows_.empty())
                return 0;
            const size_t at = std::min(static_cast<size_t>(std::max<LPARAM>(0, lParam)), Text().size());
            const RECT area = TextArea();
            // The result is in client coordinates, matching PlaceCaret.
            point->x = area.left + XOf(at) - xOffset_;
            point->y = area.top + rows_[RowOf(at)].top - rows_[firstRow_].top;
            return 0;
        }
        case EM_CHARFROMPOS: {
            const auto* point = reinterpret_cast<const POINTL*>(lParam);
            if (!point || rows_.empty())
                return 0;
            return static_cast<LRESULT>(OffsetFromPoint(POINT{point->x, point->y}));
        }
        case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(firstRow_);
        // For either message, zero sets kExDefaultLimit.
        case EM_LIMITTEXT: limit_ = wParam ? static_cast<size_t>(wParam) : kExDefaultLimit; return 0;
        case EM_EXLIMITTEXT: limit_ = lParam ? static_cast<size_t>(lParam) : kExDefaultLimit; return 0;
        case EM_GETLIMITTEXT: return static_cast<LRESULT>(limit_);
        case EM_GETMODIFY: return modified_ ? TRUE : FALSE;
        case EM_SETMODIFY: modified_ = wParam != 0; return 0;
        case EM_SETREADONLY: {
            // Changes only the ES_READONLY bit of the window style; UserInsert and UserDelete read
            // it on each edit.
            const DWORD style = wParam ? (Style() | ES_READONLY) : (Style() & ~static_cast<DWORD>(ES_READONLY));
            SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(style));
            InvalidateRect(hwnd_, nullptr, TRUE);
            return TRUE;
        }
        case EM_SETEVENTMASK: {
            const DWORD old = eventMask_;
            eventMask_ = static_cast<DWORD>(lParam);
            return static_cast<LRESULT>(old);
        }
        case EM_GETEVENTMASK: return static_cast<LRESULT>(eventMask_);
        case EM_SETBKGNDCOLOR: {
            // Returns the previous colour, giving the window colour when none was set; a nonzero
            // wParam goes back to the window colour.
            const COLORREF old = background_ != CLR_NONE ? background_ : GetSysColor(COLOR_WINDOW);
            background_ = wParam ? CLR_NONE : static_cast<COLORREF>(lParam);
            InvalidateRect(hwnd_, nullptr, TRUE);
            return static_cast<LRESULT>(old);
        }
        case EM_SETCHARFORMAT: return ApplyCharFormat(wParam, reinterpret_cast<const CHARFORMAT*>(lParam)) ? TRUE : FALSE;
        case EM_GETCHARFORMAT: return ReadCharFormat(wParam, reinterpret_cast<CHARFORMAT*>(lParam));
        case EM_SETPARAFORMAT: return ApplyParaFormat(reinterpret_cast<const PARAFORMAT*>(lParam)) ? TRUE : FALSE;
        case EM_GETPARAFORMAT: return ReadParaFormat(reinterpret_cast<PARAFORMAT*>(lParam));
        default:
            // Every other message goes to PaintOrDefault, with font_ and with Paint as the drawing
            // callback.
            return PaintOrDefault(hwnd_, message, wParam, lParam, &font_, PrintClient::Painted,
                                  [this](HDC dc, const RECT&) { Paint(dc); });
        }
    }();
    // Any message may move the selection, so it is checked once here; IsWindow skips the report
    // when the handle no longer names a window.
    if (IsWindow(hwnd_))
        NotifySelectionIfMoved();
    return result;
}

}  // namespace richedit_detail

// Passes every message, with the class name string, to ObjectWindowProc instantiated for
// RichEditState.
LRESULT CALLBACK RichEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return tw::ObjectWindowProc<richedit_detail::RichEditState>("tw.richedit", hwnd, message, wParam, lParam);
}

}  // namespace tw::comctl
