/*
 * The edit control's text model: a UTF-8 string with an anchor and caret, a single undo step,
 * character and word movement that treats CR LF as one character, and division into lines with
 * optional word wrap. SetText, Replace and Undo each increment the version and record where the
 * change began, so callers can keep measurements taken before that point. SetSelection snaps both
 * ends onto character starts and never between CR and LF. BreakLines always returns at least one
 * line and asks its Measure callback for pixel widths of byte ranges.
 */
#include "platform/win32/controls/EditBuffer.h"

#include "platform/win32/controls/ControlSupport.h"

namespace tw::controls {

namespace edit_buffer_detail {

// Word and punctuation runs end wherever the kind of character changes; blanks and line breaks
// form kinds of their own.
enum class CharKind { Blank, Break, Word, Punctuation };

CharKind KindAt(const std::string& text, size_t offset)
{
    const unsigned char c = static_cast<unsigned char>(text[offset]);
    if (c == '\r' || c == '\n')
        return CharKind::Break;
    if (c == ' ' || c == '\t')
        return CharKind::Blank;
    // Every byte at or above 0x80 counts as a word byte, so all non-ASCII characters join words.
    // The expression (c | 0x20) folds ASCII upper case onto lower case for the letter test.
    if (c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
        return CharKind::Word;
    return CharKind::Punctuation;
}

}  // namespace edit_buffer_detail

void EditBuffer::SetText(std::string text)
{
    text_ = std::move(text);
    // Resetting lastChangeFrom_ to 0 with the new version tells callers that no earlier
    // measurement of the text still holds.
    ++version_;
    lastChangeFrom_ = 0;
    anchor_ = caret_ = 0;
    // The new text starts with no undo step, so the previous contents cannot be restored.
    undo_ = UndoStep{};
}

size_t EditBuffer::Snap(size_t offset) const
{
    // Moving back onto a lead byte first guarantees the CR LF check below looks at a real
    // character boundary.
    offset = SnapToCharStart(text_, offset);
    // Never between the CR and LF of a line break.
    if (offset > 0 && offset < text_.size() && text_[offset] == '\n' && text_[offset - 1] == '\r')
        --offset;
    return offset;
}

void EditBuffer::SetSelection(size_t anchor, size_t caret)
{
    anchor_ = Snap(anchor);
    caret_ = Snap(caret);
}

void EditBuffer::ReplaceSelection(const std::string& with, UndoMode mode)
{
    Replace(SelStart(), SelEnd(), with, mode);
}

void EditBuffer::Replace(size_t from, size_t to, const std::string& with, UndoMode mode)
{
    // Both ends are clamped into the text, and to is kept no smaller than from, so a reversed or
    // out-of-range request becomes an empty range at from.
    from = std::min(from, text_.size());
    to = std::clamp(to, from, text_.size());
    const std::string removed = text_.substr(from, to - from);
    // Typing joins the current step only when it removes nothing and lands right after the step's
    // inserted text. For example, typing 'a' at 5 and then 'b' at 6 gives one step that inserts
    // "ab" at 5.
    const bool joins = mode == UndoMode::Typing && undo_.valid && removed.empty() &&
                       from == undo_.pos + undo_.inserted.size();
    if (mode == UndoMode::Forget) {
        // Forget clears the undo step entirely, so no earlier change can be undone either.
        undo_ = UndoStep{};
    } else if (joins) {
        undo_.inserted += with;
    } else {
        undo_ = UndoStep{true, from, removed, with};
    }
    text_.replace(from, to - from, with);
    ++version_;
    lastChangeFrom_ = from;
    // The selection collapses to a caret just after the new text.
    anchor_ = caret_ = from + with.size();
}

bool EditBuffer::Undo()
{
    if (!undo_.valid)
        return false;
    const UndoStep step = undo_;
    // Puts the removed bytes back in place of the inserted ones.
    text_.replace(step.pos, step.inserted.size(), step.removed);
    ++version_;
    lastChangeFrom_ = step.pos;
    // The stored step is kept with removed and inserted swapped, so a second Undo puts back what
    // the first one took away.
    undo_ = UndoStep{true, step.pos, step.inserted, step.removed};
    // The restored text comes back selected.
    anchor_ = step.pos;
    caret_ = step.pos + step.removed.size();
    return true;
}

size_t EditBuffer::NextChar(size_t offset) const
{
    if (offset >= text_.size())
        return text_.size();
    // Steps over a CR LF pair in one move, so the caret never stops between them.
    if (text_[offset] == '\r' && offset + 1 < text_.size() && text_[offset + 1] == '\n')
        return offset + 2;
    return NextCharOffset(text_, offset);
}

size_t EditBuffer::PrevChar(size_t offset) const
{
    if (offset == 0)
        return 0;
    offset = std::min(offset, text_.size());
    // The mirror image of NextChar: backing over a CR LF pair takes two bytes at once.
    if (offset >= 2 && text_[offset - 1] == '\n' && text_[offset - 2] == '\r')
        return offset - 2;
    return PrevCharOffset(text_, offset);
}

size_t EditBuffer::NextWord(size_t offset) const
{
    using edit_buffer_detail::CharKind;
    using edit_buffer_detail::KindAt;
    if (offset >= text_.size())
        return text_.size();
    const CharKind first = KindAt(text_, offset);
    // A line break counts as a word of its own: stepping forward from it lands just past it.
    if (first == CharKind::Break)
        return NextChar(offset);
    if (first != CharKind::Blank) {
        // Skips the rest of the current run, then any blanks. In "foo  bar", starting at 0 gives
        // 5, the start of "bar".
        while (offset < text_.size() && KindAt(text_, offset) == first)
            offset = NextChar(offset);
    }
    while (offset < text_.size() && KindAt(text_, offset) == CharKind::Blank)
        offset = NextChar(offset);
    return offset;
}

size_t EditBuffer::PrevWord(size_t offset) const
{
    using edit_buffer_detail::CharKind;
    using edit_buffer_detail::KindAt;
    offset = std::min(offset, text_.size());
    // Skips back over blanks first, then over the run before them, so the result is the start of
    // the word to the left.
    while (offset > 0 && KindAt(text_, PrevChar(offset)) == CharKind::Blank)
        offset = PrevChar(offset);
    if (offset == 0)
        return 0;
    const CharKind kind = KindAt(text_, PrevChar(offset));
    // Stepping back onto a line break stops at that break, landing before its CR.
    if (kind == CharKind::Break)
        return PrevChar(offset);
    while (offset > 0 && KindAt(text_, PrevChar(offset)) == kind)
        offset = PrevChar(offset);
    return offset;
}

std::pair<size_t, size_t> EditBuffer::WordAt(size_t offset) const
{
    using edit_buffer_detail::CharKind;
    using edit_buffer_detail::KindAt;
    offset = Snap(offset);
    // At the end of the text or on a line break, the word chosen is the one just before.
    if (offset >= text_.size() || KindAt(text_, offset) == CharKind::Break) {
        // At a line's end the word is the one just before.
        if (offset == 0 || KindAt(text_, PrevChar(offset)) == CharKind::Break)
            return {offset, offset};
        offset = PrevChar(offset);
    }
    const CharKind kind = KindAt(text_, offset);
    size_t start = offset;
    while (start > 0 && KindAt(text_, PrevChar(start)) == kind)
        start = PrevChar(start);
    size_t end = offset;
    while (end < text_.size() && KindAt(text_, end) == kind)
        end = NextChar(end);
    return {start, end};
}

std::vector<EditLine> EditBuffer::BreakLines(bool multiLine, int wrapWidth, const Measure& measure) const
{
    std::vector<EditLine> lines;
    if (!multiLine) {
        // A single-line control has one line covering all of the text, however long it is.
        lines.push_back(EditLine{0, text_.size(), text_.size()});
        return lines;
    }
    size_t start = 0;
    while (true) {
        // Hard breaks are found by LF. A CR just before the LF is excluded from the shown end but
        // included in the step to next.
        size_t hardEnd = text_.find('\n', start);
        size_t next = hardEnd == std::string::npos ? text_.size() : hardEnd + 1;
        if (hardEnd == std::string::npos)
            hardEnd = text_.size();
        else if (hardEnd > start && text_[hardEnd - 1] == '\r')
            --hardEnd;
        // Soft breaks inside this paragraph.
        while (wrapWidth > 0 && hardEnd > start && measure(start, hardEnd) > wrapWidth) {
            // Grows fit one character at a time while the width from start stays within wrapWidth.
            // Because fit begins one character in, every soft line takes at least one character,
            // even when that character alone is too wide.
            size_t fit = NextCharOffset(text_, start);
            while (fit < hardEnd && measure(start, NextCharOffset(text_, fit)) <= wrapWidth)
                fit = NextCharOffset(text_, fit);
            size_t cut = fit;
            // Looks back from fit for the last blank and cuts after it. If the segment has no
            // blank, the cut stays at fit, inside the word.
            for (size_t i = fit; i > start; --i) {
                if (text_[i - 1] == ' ' || text_[i - 1] == '\t') {
                    cut = i;
                    break;
                }
            }
            // Blanks after the cut stay at the end of this line.
            while (cut < hardEnd && text_[cut] == ' ')
                ++cut;
            lines.push_back(EditLine{start, cut, cut});
            start = cut;
        }
        lines.push_back(EditLine{start, hardEnd, next});
        // The last paragraph has ended the text without a trailing break.
        if (next >= text_.size() && hardEnd == text_.size())
            break;
        start = next;
        if (start == text_.size()) {
            // When the text ends with a break, an empty final line follows it so the caret can sit
            // after that break.
            lines.push_back(EditLine{start, start, start});
            break;
        }
    }
    return lines;
}

}  // namespace tw::controls
