// The Output pane: a docking pane at the bottom of the main window whose list
// shows the server messages and row counts of the query windows, one line
// each, in the order they came. Lines can be selected and copied (Ctrl+C).
// It keeps the last lines only (at most kKeepLines, within kKeepBytes of
// text; when full, the oldest quarter goes): a session that runs batches for
// days does not fill the memory with them.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/mfc/CListBox.h"
#include "ui/docking/KtvPDockingControlBar.h"

// The pane's list: copies the selected lines to the clipboard on Ctrl+C.
class COutputList : public CListBox {
public:
    // The selected lines joined by line breaks; FALSE when none is selected
    // or the clipboard cannot be opened.
    BOOL CopySelection();

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};

class COutputBar : public CKtvPDockingControlBar {
    DECLARE_DYNAMIC(COutputBar)
public:
    // Control id of the list inside the pane.
    static constexpr UINT kListId = 1;

    static constexpr int kKeepLines = 100000;
    static constexpr size_t kKeepBytes = size_t(64) << 20;

    COutputBar() = default;

    // Appends one line; a hidden pane is shown (and activated) first, with the
    // frame laid out again. Beyond what the pane keeps the oldest lines go, and
    // its first line says so once. The new line's index, or LB_ERR.
    int AddLine(LPCTSTR lpszLine);
    // The same for many lines in one pass, the list drawn once at the end:
    // thousands of lines come at once when a batch is cancelled.
    int AddLines(const std::vector<CString>& lines);
    // For tests: keep `lines` lines and `bytes` of text from now on. A desktop
    // test names the lines through TARNWICK_TEST_OUTPUT_LINES.
    void SetKeepForTesting(int lines, size_t bytes)
    {
        m_nKeepLines = lines;
        m_nKeepBytes = bytes;
    }
    // The line at the top once older lines were dropped.
    CString DroppedText() const;
    // The most lines the pane keeps, and the most text.
    int KeepLines() const { return m_nKeepLines; }
    size_t KeepBytes() const { return m_nKeepBytes; }
    // Every line there is goes, as if dropped for newer ones: the first line
    // says so. For a caller that skips lines the pane could not keep anyway.
    void DropAllLines();

    COutputList m_wndList;

protected:
    // Drops the oldest lines beyond what the pane keeps; answers by how many
    // the index of the newest line moved up. The caller holds the list's drawing.
    int DropOldest();
    // Empties the list but for its first line, which says lines were dropped.
    void StartAfterDropped();

    int m_nKeepLines = kKeepLines;
    size_t m_nKeepBytes = kKeepBytes;
    size_t m_nHeldBytes = 0; // the lines' text, the dropped note aside
    BOOL m_bDropped = FALSE;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
