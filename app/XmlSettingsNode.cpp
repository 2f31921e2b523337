/*
 * Reads and writes the settings tree in its one-element-a-line form. AppendText walks a node depth
 * first and escapes names and values through the shared entity table. ParseText drops line ends
 * and passes the text to Parse, which reads one element and finds its matching closing tag. Parse
 * then either takes a quoted value or has ParseChildren parse each child in turn from the same
 * view, since each Parse consumes what it read. Each node owns its children through m_children.
 */
#include "app/XmlSettingsNode.h"

#include <algorithm>
#include <string>

namespace xmlnode_detail {

struct Entity {
    char ch;
    std::string_view text;
};

// Escape and Unescape share this table in opposite directions; any character not listed passes
// through unchanged.
constexpr Entity kEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\r', "&#13;"}, {'\n', "&#10;"},
};

std::string_view Trim(std::string_view text)
{
    const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The position of the closing tag that matches the opening tag ending just
// before from; npos when there is none. One pass: a tag is looked for again
// only once the search has passed the one found, so a long run of opening
// tags costs no more than the text.
size_t FindMatchingClose(std::string_view text, size_t from, std::string_view openTag, std::string_view closeTag)
{
    // Starts at 1 for the opening tag already read; each nested opening tag of the same name
    // raises it, each closing tag lowers it. Example: after "<a>" in "<a><a></a></a>", the open at
    // 3 makes it 2, the close at 6 makes it 1, and the close at 10 is returned.
    int nDepth = 1;
    size_t nextOpen = text.find(openTag, from);
    size_t nextClose = text.find(closeTag, from);
    for (;;) {
        if (nextClose == std::string_view::npos)
            return std::string_view::npos;
        if (nextOpen != std::string_view::npos && nextOpen < nextClose) {
            ++nDepth;
            const size_t pos = nextOpen + openTag.size();
            nextOpen = text.find(openTag, pos);
            // The closing tag is searched for again only when the one found began inside the
            // opening tag just passed.
            if (nextClose < pos)
                nextClose = text.find(closeTag, pos);
            continue;
        }
        if (--nDepth == 0)
            return nextClose;
        const size_t pos = nextClose + closeTag.size();
        nextClose = text.find(closeTag, pos);
        if (nextOpen != std::string_view::npos && nextOpen < pos)
            nextOpen = text.find(openTag, pos);
    }
}

}  // namespace xmlnode_detail

CXmlSettingsNode::CXmlSettingsNode(LPCTSTR lpszName, CXmlSettingsNode* pParent)
    : m_children(10), m_pParent(pParent), m_strName(lpszName)
{
}

CXmlSettingsNode::~CXmlSettingsNode()
{
    // Each child's destructor deletes its own children, so the whole subtree goes.
    DeleteChildren();
}

CXmlSettingsNode* CXmlSettingsNode::FindChild(const CString& strName) const
{
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<CXmlSettingsNode*>(m_children.GetNext(pos));
        if (pChild->m_strName == strName)
            return pChild;
    }
    return nullptr;
}

CXmlSettingsNode* CXmlSettingsNode::AddChild(const CString& strName)
{
    // The parent pointer set here is what makes AppendText choose the value form and what Parse
    // counts for its depth limit.
    auto* pChild = new CXmlSettingsNode(strName, this);
    m_children.AddTail(pChild);
    return pChild;
}

void CXmlSettingsNode::DeleteChild(CXmlSettingsNode* pChild)
{
    POSITION pos = m_children.Find(pChild);
    if (pos == nullptr)
        return;
    m_children.RemoveAt(pos);
    delete pChild;
}

void CXmlSettingsNode::DeleteChildren()
{
    while (!m_children.IsEmpty())
        delete m_children.RemoveHead();
}

CString CXmlSettingsNode::RemoveBlanks(LPCTSTR lpszName)
{
    CString strName(lpszName);
    strName.Remove(' ');
    return strName;
}

CString CXmlSettingsNode::Escape(const CString& strText)
{
    const auto entityFor = [](char ch) -> const xmlnode_detail::Entity* {
        for (const auto& entity : xmlnode_detail::kEntities)
            if (entity.ch == ch)
                return &entity;
        return nullptr;
    };
    const std::string_view text(strText.GetString(), static_cast<size_t>(strText.GetLength()));
    // Most names and values (numbers, hex bytes) hold nothing to replace.
    if (std::none_of(text.begin(), text.end(), [&](char ch) { return entityFor(ch) != nullptr; }))
        return strText;
    std::string escaped;
    escaped.reserve(text.size() + 16);
    for (const char ch : text) {
        if (const auto* entity = entityFor(ch))
            escaped += entity->text;
        else
            escaped += ch;
    }
    return CString(escaped.data(), static_cast<int>(escaped.size()));
}

CString CXmlSettingsNode::Unescape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        bool bReplaced = false;
        // At an "&" the table's texts are tried in order and the first match becomes its
        // character, so "&lt;b" gives "<b"; an "&" that no entry matches is copied as it is.
        if (text[pos] == '&') {
            for (const auto& entity : xmlnode_detail::kEntities) {
                if (text.substr(pos, entity.text.size()) == entity.text) {
                    result += entity.ch;
                    pos += entity.text.size();
                    bReplaced = true;
                    break;
                }
            }
        }
        if (!bReplaced)
            result += text[pos++];
    }
    return CString(result.data(), static_cast<int>(result.size()));
}

void CXmlSettingsNode::AppendText(CString& strText) const
{
    const CString strName = Escape(m_strName);
    // Only a node with a parent and no children takes the value form; the root always gets opening
    // and closing tags. An empty value is written as two quotes.
    if (m_pParent != nullptr && !HasChildren()) {
        strText += "<" + strName + ">\"" + Escape(m_strValue) + "\"</" + strName + ">\n";
        return;
    }
    strText += "<" + strName + ">\n";
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        static_cast<const CXmlSettingsNode*>(m_children.GetNext(pos))->AppendText(strText);
    strText += "</" + strName + ">\n";
}

BOOL CXmlSettingsNode::Parse(std::string_view& text)
{
    m_strValue.Empty();
    DeleteChildren();
    // Elements nest by recursion here and in the tree's own walks: a file
    // nested deeper than any settings tree is damaged, and is refused before
    // it can use up the stack.
    constexpr int kMaxDepth = 512;
    int depth = 0;
    // Counts ancestors, so the root is at 0 and a node with 513 ancestors is refused, after its
    // value and children were already cleared.
    for (const CXmlSettingsNode* pAbove = m_pParent; pAbove != nullptr; pAbove = pAbove->m_pParent)
        if (++depth > kMaxDepth)
            return FALSE;
    if (text.empty() || text.front() != '<')
        return FALSE;
    const size_t nameEnd = text.find('>');
    if (nameEnd == std::string_view::npos)
        return FALSE;
    // The tags are matched in this raw, escaped form of the name, while m_strName keeps the
    // unescaped one.
    const std::string_view rawName = text.substr(1, nameEnd - 1);
    m_strName = Unescape(rawName);

    const std::string openTag = "<" + std::string(rawName) + ">";
    const std::string closeTag = "</" + std::string(rawName) + ">";
    const size_t contentStart = nameEnd + 1;
    const size_t closeAt = xmlnode_detail::FindMatchingClose(text, contentStart, openTag, closeTag);
    if (closeAt == std::string_view::npos)
        return FALSE;
    const std::string_view content = xmlnode_detail::Trim(text.substr(contentStart, closeAt - contentStart));
    // The element is cut off text before its content is parsed, so text has moved past it even if
    // the content then fails.
    text.remove_prefix(closeAt + closeTag.size());

    if (content.empty())
        return TRUE;
    if (content.front() == '"') {
        // The first and last characters are dropped as the quotes; a content of one quote gives an
        // empty value.
        m_strValue = Unescape(content.size() >= 2 ? content.substr(1, content.size() - 2) : std::string_view());
        return TRUE;
    }
    if (content.front() == '<')
        return ParseChildren(content);
    return FALSE;
}

// Siblings must follow each other directly: only the ends of an element's
// content are trimmed.
BOOL CXmlSettingsNode::ParseText(const CString& strText)
{
    // Line breaks inside names and values were written as &#13; and &#10;, so dropping every raw
    // CR and LF removes only the line ends between elements.
    std::string flat;
    flat.reserve(size_t(strText.GetLength()));
    for (const char* p = strText.GetString(); *p != '\0'; ++p)
        if (*p != '\n' && *p != '\r')
            flat += *p;
    std::string_view text = flat;
    return Parse(text);
}

BOOL CXmlSettingsNode::ParseChildren(std::string_view content)
{
    while (!content.empty()) {
        // The child has this node as parent before parsing so its depth counts, and joins the list
        // only once parsed.
        auto* pChild = new CXmlSettingsNode(nullptr, this);
        if (!pChild->Parse(content)) {
            delete pChild;
            return FALSE;
        }
        m_children.AddTail(pChild);
    }
    return TRUE;
}
