// "Customize Properties": the predefined extended-property names of the
// names file, with their default descriptions; rows are added, saved,
// deleted and moved in the list. Only Save and Delete change the file.
#pragma once

#include "platform/ado/AdoInterfaces.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CStatic.h"
#include "servertools/ExtPropIds.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/frames/KtvPDialog.h"

class CCustomizePropertiesDlg : public CKtvPDialog {
public:
    enum { IDD = IDD_TW_CUSTOMPROP };

    explicit CCustomizePropertiesDlg(CWnd* pParent = nullptr);
    ~CCustomizePropertiesDlg() override;

    BOOL OnInitDialog() override;
    // Rebuilds the list from the file and selects its first row.
    void FillNameList();

    CListCtrl m_NameList;
    CStatic m_wndToolBarPlace;
    CString m_Caption;
    CString m_Describe;
    CKtvPToolBar m_wndToolBar;
    ADODB::_RecordsetPtr m_pRecordset;

    void OnAdd();
    void OnSave();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnNameListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCaptionChange();
    void OnExit();
    LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedRow() const;
    void SelectRow(int nRow);
    void MoveRow(int nStep);
    // The dialog itself is setting the boxes: their change is no typing.
    BOOL m_bFilling = FALSE;
};
