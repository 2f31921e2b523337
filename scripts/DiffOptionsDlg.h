// Difference Options: which two files to compare and how; OK shows the
// comparison in a window of its own that stays until the user closes it.
#pragma once

#include "platform/mfc/CString.h"
#include "scripts/Diff.h"
#include "ui/frames/KtvPDialog.h"

// The comparison window: the compare control as a pop-up with a caption,
// deleted with its window.
class CDiffWindow : public CDiff {
public:
    CDiffWindow() = default;

protected:
    // Esc closes the comparison, as it closes a dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override { delete this; }
};

class CDiffOptionsDlg : public CKtvPDialog {
public:
    enum {
        IDD = 666,
        IDC_COMPARE = 3301,
        IDC_TO = 3302,
        IDC_VISUAL = 3303,
        IDC_SOURCESAFE = 3304,
        IDC_UNIX = 3305,
        IDC_IGNORE_WHITE = 3306,
        IDC_IGNORE_CASE = 3307,
        IDC_IGNORE_OS = 3308,
        IDC_SHOW_CONTEXT = 3309,
        IDC_LINES = 3310,
    };
    static constexpr int kMaxContextLines = 32500;

    explicit CDiffOptionsDlg(CWnd* pParent = nullptr);

    CString m_strCompare;
    CString m_strTo;
    // What the two sides are, as the window's caption names them; the
    // files' paths when not set.
    CString m_strCompareName;
    CString m_strToName;
    // What the "To:" box shows, read-only, when its side is no file the user
    // picks (a checked-in version the program fetched); m_strTo then stays as set.
    CString m_strToShown;
    int m_nFormat = 0;  // Visual, SourceSafe, Unix
    int m_bIgnoreWhite = 0;
    int m_bIgnoreCase = 0;
    int m_bIgnoreOS = 0;
    int m_bShowContext = 0;
    int m_nLines = 3;

    // "wce" with "-" after each letter that is off.
    CString IgnoreFlags() const;
    LPCTSTR FormatName() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnShowContext();
    DECLARE_MESSAGE_MAP()
};

namespace sourcecontrol {

struct Settings;

// Differences of a working-folder file from its committed version: the
// committed text is written to "<file>.committed" in the program's data
// folder and the options dialog opens on the pair. The dialog's answer;
// IDABORT (with the tool's message shown) when the committed text could not be had.
INT_PTR ShowDifferences(CWnd* pParent, const Settings& settings, const CString& strRelativeFile);

}  // namespace sourcecontrol
