// The enabled and checked state a menu item or toolbar button would get
// from its command's update handler.
#pragma once

#include "platform/mfc/CCmdUI.h"

namespace tw::test {

class CmdStateProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { checked = nCheck; }
    BOOL enabled = TRUE;
    int checked = 0;
};

}  // namespace tw::test
