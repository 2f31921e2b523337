// Where T-SQL text stands at a place: in code, or inside a string, a quoted
// or bracketed name, or a comment. Strings, names and block comments run over
// row ends, so the state at a row's start comes from the rows above. The
// completion (nothing offered inside a string or comment) and the colouring
// read it alike.
#pragma once

#include <string_view>
#include <vector>

#include "editctrl/KtvPEditColorRules.h"

class CKtvPEditCtrl;
class CKtvPEditText;

enum class SqlLexKind : unsigned char { Code, String, QuotedName, BracketedName, BlockComment, RowComment };

struct SqlLexState {
    SqlLexKind kind = SqlLexKind::Code;
    unsigned short depth = 0;  // block comments nest
};

// Walks text[from, to) on from the state. onStretch(kind, first, last) is
// called for each string, name or comment that closes inside (both ends
// included; a row comment ends with its line feed). nStretchStart is where
// the stretch open at `from` began, and afterwards where the one open at `to`
// did. Pairs ('', "", ]]) are read only within `to`.
template <class OnStretch>
void SqlLexScan(std::string_view text, size_t from, size_t to, SqlLexState& state, size_t& nStretchStart,
                 OnStretch&& onStretch)
{
    size_t& start = nStretchStart;
    auto at = [&](size_t i) { return i < to ? text[i] : '\0'; };
    auto close = [&](size_t last) {
        onStretch(state.kind, start, last);
        state = SqlLexState{};
    };
    for (size_t i = from; i < to; ++i) {
        const char ch = text[i];
        switch (state.kind) {
        case SqlLexKind::Code:
            start = i;
            if ((ch == '-' && at(i + 1) == '-') || (ch == '/' && at(i + 1) == '*')) {
                state = ch == '-' ? SqlLexState{SqlLexKind::RowComment, 0} : SqlLexState{SqlLexKind::BlockComment, 1};
                ++i;
            } else if (ch == '\'') {
                state.kind = SqlLexKind::String;
            } else if (ch == '"') {
                state.kind = SqlLexKind::QuotedName;
            } else if (ch == '[') {
                state.kind = SqlLexKind::BracketedName;
            }
            break;
        case SqlLexKind::String:
        case SqlLexKind::QuotedName:
        case SqlLexKind::BracketedName: {
            const char end = state.kind == SqlLexKind::String ? '\'' : (state.kind == SqlLexKind::QuotedName ? '"' : ']');
            if (ch != end)
                break;
            if (at(i + 1) == end)
                ++i;
            else
                close(i);
            break;
        }
        case SqlLexKind::BlockComment:
            if (ch == '/' && at(i + 1) == '*') {
                ++state.depth;
                ++i;
            } else if (ch == '*' && at(i + 1) == '/') {
                ++i;
                if (--state.depth == 0)
                    close(i);
            }
            break;
        case SqlLexKind::RowComment:
            if (ch == '\n')
                close(i);
            break;
        }
    }
}

// The state at each row's start, kept for the rows read so far; a change to
// the text drops only the rows below the one it was made in, so typing in a
// long script reads again only what it has to.
class SqlRowStates {
public:
    SqlLexState AtRowStart(const CKtvPEditText& text, int nRow);
    // The state just before the offset.
    SqlLexState At(const CKtvPEditText& text, int nOffset);

private:
    void Follow(const CKtvPEditText& text);

    std::vector<SqlLexState> m_rows;
    const CKtvPEditText* m_pText = nullptr;
    unsigned long long m_nVersion = 0;
};

// The colour-block stretches of an SQL editor from the line start through
// the last offset, read with T-SQL's rules from the state the rows above
// leave; each takes the colours of the settings' block with the same start
// ("'", "\"", "[", "/*", "--").
void SqlCollectPaintBlocks(const CKtvPEditCtrl& edit, SqlRowStates& states, int nLineStart, int nLast,
                           std::vector<KtvPBlockOccurrence>& found);
