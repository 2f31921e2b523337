/*
 * Caches the lexer state at the start of each row of one text buffer and reuses it. Follow trims
 * the cache after an edit, AtRowStart extends it by scanning row by row, and At scans on from a
 * row start to an offset. SqlCollectPaintBlocks uses the same cache to find the stretches to
 * paint, each coloured by the rule whose opening mark matches its kind.
 */
#include "sqleditor/SqlTextStates.h"

#include <algorithm>

#include "editctrl/KtvPEditCtrl.h"
#include "editctrl/KtvPEditText.h"

void SqlRowStates::Follow(const CKtvPEditText& text)
{
    if (m_pText == &text && m_nVersion == text.GetVersion())
        return;
    // One change since the last read keeps the rows above it; more, or
    // another text, start afresh.
    if (m_pText == &text && m_nVersion + 1 == text.GetVersion()) {
        // A row's start state depends only on the rows above it, so rows up to the changed one
        // stay valid: a change in row 3 keeps entries 0 to 3 (kept = 4).
        const size_t kept = static_cast<size_t>(text.RowOfOffset(text.GetLastChangeFrom())) + 1;
        if (m_rows.size() > kept)
            m_rows.resize(kept);
    } else {
        m_rows.clear();
    }
    m_pText = &text;
    m_nVersion = text.GetVersion();
}

SqlLexState SqlRowStates::AtRowStart(const CKtvPEditText& text, int nRow)
{
    Follow(text);
    nRow = std::clamp(nRow, 0, text.GetRowCount() - 1);
    // Entry 0 is the start of the text, always in code.
    if (m_rows.empty())
        m_rows.push_back(SqlLexState{});
    const std::string_view view = text.View();
    while (m_rows.size() <= static_cast<size_t>(nRow)) {
        // Scanning row `row` from its cached start state gives the start state of row `row + 1`;
        // the loop stops once entry nRow exists.
        const int row = static_cast<int>(m_rows.size()) - 1;
        SqlLexState state = m_rows.back();
        size_t stretchStart = 0;
        SqlLexScan(view, static_cast<size_t>(text.RowStart(row)), static_cast<size_t>(text.RowStart(row + 1)), state,
                    stretchStart, [](SqlLexKind, size_t, size_t) {});
        m_rows.push_back(state);
    }
    return m_rows[static_cast<size_t>(nRow)];
}

SqlLexState SqlRowStates::At(const CKtvPEditText& text, int nOffset)
{
    nOffset = std::clamp(nOffset, 0, text.GetLength());
    const int row = text.RowOfOffset(nOffset);
    SqlLexState state = AtRowStart(text, row);
    size_t stretchStart = 0;
    // The scan ends before nOffset, so the character at the offset itself is not read.
    SqlLexScan(text.View(), static_cast<size_t>(text.RowStart(row)), static_cast<size_t>(nOffset), state,
                stretchStart, [](SqlLexKind, size_t, size_t) {});
    return state;
}

namespace {

const char* StartOfKind(SqlLexKind kind)
{
    switch (kind) {
    case SqlLexKind::String: return "'";
    case SqlLexKind::QuotedName: return "\"";
    case SqlLexKind::BracketedName: return "[";
    case SqlLexKind::BlockComment: return "/*";
    case SqlLexKind::RowComment: return "--";
    case SqlLexKind::Code: break;
    }
    return "";
}

}  // namespace

void SqlCollectPaintBlocks(const CKtvPEditCtrl& edit, SqlRowStates& states, int nLineStart, int nLast,
                           std::vector<KtvPBlockOccurrence>& found)
{
    const CKtvPEditText& text = edit.GetBuffer();
    if (text.IsEmpty())
        return;
    nLast = std::min(nLast, text.GetLength() - 1);
    const int row = text.RowOfOffset(nLineStart);
    const int rowStart = text.RowStart(row);
    SqlLexState state = states.AtRowStart(text, row);
    const std::list<CKtvPColorBlock>& rules = edit.m_colorRules.GetBlocks();
    auto add = [&](SqlLexKind kind, size_t first, size_t last) {
        // A stretch whose kind has no colour rule with that opening mark is not painted.
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [kind](const CKtvPColorBlock& block) { return block.m_strStart == StartOfKind(kind); });
        if (rule != rules.end())
            found.push_back(KtvPBlockOccurrence{static_cast<int>(first), static_cast<int>(last), rule->m_clrText,
                                                rule->m_clrBack});
    };
    // A stretch already open at the row start is reported as beginning there rather than at its
    // true start further up.
    size_t stretchStart = static_cast<size_t>(rowStart);
    // Scanning to nLast + 1 includes the character at nLast.
    SqlLexScan(text.View(), stretchStart, static_cast<size_t>(nLast) + 1, state, stretchStart, add);
    // A stretch still open runs on past the last offset painted.
    if (state.kind != SqlLexKind::Code)
        add(state.kind, stretchStart, static_cast<size_t>(nLast));
}
