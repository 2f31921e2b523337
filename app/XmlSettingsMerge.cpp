#include "app/XmlSettingsMerge.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The records the docking and command-bar library and the main window write
// at exit: positions of toolbars and panes, their rows, tab groups, buttons,
// keys and the window's placement. They only make sense together.
bool IsLayoutRecord(const CXmlSettingsNode& node)
{
    return node.m_strName.Left(3) == "Ktv" || node.m_strName == "WindowPlacement";
}

CString NodeText(const CXmlSettingsNode* pNode)
{
    CString strText;
    if (pNode != nullptr)
        pNode->AppendText(strText);
    return strText;
}

bool SameSubtree(const CXmlSettingsNode* a, const CXmlSettingsNode* b)
{
    return (a == nullptr) == (b == nullptr) && NodeText(a) == NodeText(b);
}

void AddCopy(CXmlSettingsNode& parent, const CXmlSettingsNode& node)
{
    CXmlSettingsNode* pCopy = parent.AddChild(node.m_strName);
    pCopy->ParseText(NodeText(&node));
}

std::vector<const CXmlSettingsNode*> Children(const CXmlSettingsNode& node)
{
    std::vector<const CXmlSettingsNode*> children;
    for (POSITION pos = node.m_children.GetHeadPosition(); pos != nullptr;)
        children.push_back(static_cast<const CXmlSettingsNode*>(node.m_children.GetNext(pos)));
    return children;
}

CString LayoutText(const CXmlSettingsNode* pNode)
{
    CString strText;
    if (pNode != nullptr)
        for (const CXmlSettingsNode* pChild : Children(*pNode))
            if (IsLayoutRecord(*pChild))
                pChild->AppendText(strText);
    return strText;
}

// Whether any layout record of changed differs from base's, or one was added
// or removed.
bool LayoutChanged(const CXmlSettingsNode* pBase, const CXmlSettingsNode& changed)
{
    return LayoutText(pBase) != LayoutText(&changed);
}

bool MergeNode(const CXmlSettingsNode* pBase, const CXmlSettingsNode& mine, const CXmlSettingsNode& theirs,
               CXmlSettingsNode& result)
{
    result.m_strName = mine.m_strName;
    result.m_strValue = pBase == nullptr || mine.m_strValue != pBase->m_strValue ? mine.m_strValue : theirs.m_strValue;

    const bool bMyLayout = LayoutChanged(pBase, mine);
    // Both copies moved things: the other's layout is lost only where it
    // differs from this one's.
    const bool bReplaced = bMyLayout && LayoutChanged(pBase, theirs) && LayoutChanged(&theirs, mine);
    auto baseChild = [&](const CString& strName) { return pBase != nullptr ? pBase->FindChild(strName) : nullptr; };
    bool bAnyReplaced = bReplaced;
    for (const CXmlSettingsNode* pMine : Children(mine)) {
        if (IsLayoutRecord(*pMine))
            continue;
        const CXmlSettingsNode* pTheirs = theirs.FindChild(pMine->m_strName);
        const CXmlSettingsNode* pOld = baseChild(pMine->m_strName);
        if (pTheirs == nullptr) {
            // Gone from theirs: the other copy removed it, unless this one changed it.
            if (pOld == nullptr || !SameSubtree(pOld, pMine))
                AddCopy(result, *pMine);
            continue;
        }
        CXmlSettingsNode* pMerged = result.AddChild(pMine->m_strName);
        bAnyReplaced = MergeNode(pOld, *pMine, *pTheirs, *pMerged) || bAnyReplaced;
    }
    for (const CXmlSettingsNode* pTheirs : Children(theirs)) {
        if (IsLayoutRecord(*pTheirs) || mine.FindChild(pTheirs->m_strName) != nullptr)
            continue;
        // Not in mine: new in theirs, or removed here (kept only when theirs changed it since).
        const CXmlSettingsNode* pOld = baseChild(pTheirs->m_strName);
        if (pOld == nullptr || !SameSubtree(pOld, pTheirs))
            AddCopy(result, *pTheirs);
    }
    for (const CXmlSettingsNode* pLayout : Children(bMyLayout ? mine : theirs))
        if (IsLayoutRecord(*pLayout))
            AddCopy(result, *pLayout);
    return bAnyReplaced;
}

}  // namespace

BOOL MergeSettingsTrees(const CXmlSettingsNode& base, const CXmlSettingsNode& mine, const CXmlSettingsNode& theirs,
                        CXmlSettingsNode& result)
{
    result.DeleteChildren();
    return MergeNode(&base, mine, theirs, result) ? TRUE : FALSE;
}

namespace {

void CollectLayoutRecords(const CXmlSettingsNode& node, const std::string& path, LayoutRecordMap& records)
{
    for (const CXmlSettingsNode* pChild : Children(node)) {
        const std::string childPath = path + "\\" + static_cast<LPCTSTR>(pChild->m_strName);
        if (IsLayoutRecord(*pChild))
            records[childPath] = static_cast<LPCTSTR>(NodeText(pChild));
        else
            CollectLayoutRecords(*pChild, childPath, records);
    }
}

}  // namespace

LayoutRecordMap LayoutRecords(const CXmlSettingsNode& tree)
{
    LayoutRecordMap records;
    CollectLayoutRecords(tree, std::string(), records);
    return records;
}

LayoutPart PartOfLayout(const std::string& path, const LayoutRecordMap& records)
{
    const std::string name = path.substr(path.rfind('\\') + 1);
    if (name.rfind("KtvP", 0) != 0)
        return LayoutPart::Rest;
    const size_t dash = name.find('-');
    if (dash == std::string::npos)
        return LayoutPart::Panes;
    const std::string toolbar = path.substr(0, path.size() - name.size()) + "KtvToolBar" + name.substr(dash);
    return records.count(toolbar) != 0 ? LayoutPart::Rest : LayoutPart::Panes;
}

namespace {

// Which records go back: those of the part, judged among from's and into's.
using PutBackFilter = std::function<bool(const std::string& path)>;

void PutBackRecords(const CXmlSettingsNode& from, CXmlSettingsNode& into, const std::string& path,
                    const PutBackFilter& which)
{
    for (const CXmlSettingsNode* pChild : Children(into)) {
        const std::string childPath = path + "\\" + static_cast<LPCTSTR>(pChild->m_strName);
        if (IsLayoutRecord(*pChild)) {
            if (which(childPath))
                into.DeleteChild(const_cast<CXmlSettingsNode*>(pChild));
        } else if (const CXmlSettingsNode* pFrom = from.FindChild(pChild->m_strName)) {
            PutBackRecords(*pFrom, *const_cast<CXmlSettingsNode*>(pChild), childPath, which);
        }
    }
    for (const CXmlSettingsNode* pChild : Children(from)) {
        const std::string childPath = path + "\\" + static_cast<LPCTSTR>(pChild->m_strName);
        if (IsLayoutRecord(*pChild)) {
            if (which(childPath))
                AddCopy(into, *pChild);
        } else if (into.FindChild(pChild->m_strName) == nullptr && !LayoutRecords(*pChild).empty()) {
            PutBackRecords(*pChild, *into.AddChild(pChild->m_strName), childPath, which);
        }
    }
}

}  // namespace

void PutBackLayoutRecords(const CXmlSettingsNode& from, CXmlSettingsNode& into)
{
    // From a file that held no layout there is nothing to put back: the one
    // into holds stays, or the next start would lay out none of it.
    if (LayoutRecords(from).empty())
        return;
    PutBackRecords(from, into, std::string(), [](const std::string&) { return true; });
}

void PutBackLayoutRecords(const CXmlSettingsNode& from, CXmlSettingsNode& into, LayoutPart part)
{
    const LayoutRecordMap held = LayoutRecords(from);
    LayoutRecordMap records = LayoutRecords(into);
    records.insert(held.begin(), held.end());
    const auto inPart = [&](const std::string& path) { return PartOfLayout(path, records) == part; };
    if (std::none_of(held.begin(), held.end(), [&](const auto& record) { return inPart(record.first); }))
        return;
    PutBackRecords(from, into, std::string(), inPart);
}

void RemoveLayoutRecords(CXmlSettingsNode& tree)
{
    for (const CXmlSettingsNode* pChild : Children(tree)) {
        auto* pNode = const_cast<CXmlSettingsNode*>(pChild);
        if (IsLayoutRecord(*pNode))
            tree.DeleteChild(pNode);
        else
            RemoveLayoutRecords(*pNode);
    }
}
