/*
 * Pulls an XML file apart one step per Read call, reading the next line only when the position is
 * spent (-1) and leaving in m_nKind what the step met, or nodeNone for a step that only moved on.
 * Flags for an open tag, comment, CDATA section or attribute value carry that state across line
 * ends, so Step consults them before the character under the position. Read counts element depth.
 * A failed step, or a file cut short, goes through Fail, which puts the line number into
 * m_strError.
 */
#include "app/XmlReader.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/CException.h"
#include "platform/win32/user/winuser.h"

namespace xmlreader_detail {

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

constexpr const char* kCommentStart = "!--";
constexpr const char* kCDataStart = "![CDATA[";
constexpr const char* kCommentEnd = "-->";
constexpr const char* kCDataEnd = "]]>";
// Stripped only from the first line read, in Read.
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace xmlreader_detail

CXmlReader::CXmlReader() : m_bOpen(FALSE), m_bShowErrors(FALSE)
{
    ResetState();
}

CXmlReader::~CXmlReader()
{
    Close();
}

// Ignored while a file is open, so a new path takes effect only after Close.
void CXmlReader::SetFilePath(LPCTSTR lpszPath)
{
    if (!m_bOpen)
        m_strPath = lpszPath;
}

void CXmlReader::ResetState()
{
    m_strError.Empty();
    m_strLine.Empty();
    m_nPos = -1;
    m_nLine = 0;
    m_nKind = nodeNone;
    m_strElementName.Empty();
    m_strText.Empty();
    m_strAttrName.Empty();
    m_strAttrValue.Empty();
    m_strDeclName.Empty();
    m_bInTag = m_bInComment = m_bInCData = m_bWaitingForValue = m_bAfterTag = m_bInValue = FALSE;
    m_chQuote = 0;
    m_nDepth = 0;
    m_bSawElement = FALSE;
}

// Aborts rather than closes, so nothing is thrown here; the reset state means the next Read opens
// the file again from its first line.
void CXmlReader::Close()
{
    if (m_bOpen)
        m_file.Abort();
    m_bOpen = FALSE;
    ResetState();
}

BOOL CXmlReader::Open()
{
    ResetState();
    if (!m_file.Open(m_strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return FALSE;
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CXmlReader::Read()
{
    // A reader that was never opened, or was closed, opens itself on first use.
    if (!m_bOpen && !Open())
        return FALSE;
    // A negative position means the current line is used up and the next must be read.
    if (m_nPos < 0) {
        try {
            if (!m_file.ReadString(m_strLine))
                return EndOfFile();
        } catch (CFileException* e) {
            e->Delete();
            return FALSE;
        }
        if (m_nLine == 0 && strncmp(m_strLine, xmlreader_detail::kUtf8Bom, 3) == 0)
            m_strLine = m_strLine.Mid(3);
        ++m_nLine;
        m_nPos = 0;
    }
    // A self-closing "<a/>" counts once up at its name and once down at its "/", so depth returns
    // to where it was.
    if (Step()) {
        if (m_nKind == nodeStartElement) {
            ++m_nDepth;
            m_bSawElement = TRUE;
        } else if (m_nKind == nodeEndElement) {
            --m_nDepth;
        }
        return TRUE;
    }
    return Fail();
}

// A file cut short is damaged, not merely over: what it held after the cut is
// lost. So is one cut before its first element (empty, or only a header).
BOOL CXmlReader::EndOfFile()
{
    // Any open construct or unclosed element at the end means content was lost after the cut.
    if (m_bInTag || m_bInValue || m_bInComment || m_bInCData || m_bWaitingForValue || m_nDepth > 0) {
        m_strStepError = "The file ends inside an element";
    } else if (!m_bSawElement) {
        m_nLine = std::max(m_nLine, 1);  // an empty file ends in its first line
        m_strStepError = "The file ends before its first element";
    } else {
        return FALSE;
    }
    return Fail();
}

BOOL CXmlReader::Fail()
{
    // Every failure path sets m_strStepError before calling this, so the message names the step's
    // reason.
    m_strError.Format("Parse error in line %d : (%s)", m_nLine, m_strStepError.GetString());
    if (m_bShowErrors)
        tw::ShowErrorBox(m_strError, MB_OK, 0);
    return FALSE;
}

void CXmlReader::SkipBlanks()
{
    while (!AtLineEnd() && xmlreader_detail::IsBlank(Current()))
        ++m_nPos;
}

BOOL CXmlReader::Step()
{
    m_nKind = nodeNone;
    // A value comes first because it may hold blanks, '<' or run past a line end, none of which
    // may be read as markup.
    if (m_bInValue) {
        StepInValue();
        return TRUE;
    }
    // A spent line yields a nodeNone step, so callers see TRUE steps that carry nothing.
    if (AtLineEnd()) {
        m_nPos = -1;
        return TRUE;
    }
    if (m_bInComment)
        return StepInComment(xmlreader_detail::kCommentEnd, nodeComment, m_bInComment);
    if (m_bInCData)
        return StepInComment(xmlreader_detail::kCDataEnd, nodeCData, m_bInCData);
    if (m_bWaitingForValue) {
        StepWaitingForValue();
        return TRUE;
    }
    if (m_bInTag) {
        SkipBlanks();
        if (AtLineEnd()) {
            m_nPos = -1;
            return TRUE;
        }
    }
    if (m_bAfterTag) {
        StepAfterTag();
        return TRUE;
    }
    if (Current() == '<')
        return StepOpenTag();
    return StepInTag(Current());
}

// Each line that does not close the section reports nKind; the closing line reports nothing and
// resumes as after a tag, so text following "-->" is read as text.
BOOL CXmlReader::StepInComment(const char* pszEnd, int nKind, BOOL& bInSection)
{
    const int nEnd = m_strLine.Find(pszEnd, m_nPos);
    if (nEnd < 0) {
        m_nKind = nKind;
        m_nPos = LineLength();
        return TRUE;
    }
    bInSection = FALSE;
    m_bInTag = FALSE;
    m_bAfterTag = TRUE;
    m_strText.Empty();
    m_nPos = nEnd + static_cast<int>(strlen(pszEnd));
    return TRUE;
}

// A value may begin on a later line than its "=".
void CXmlReader::StepWaitingForValue()
{
    SkipBlanks();
    if (AtLineEnd()) {
        m_nPos = -1;
        return;
    }
    m_bWaitingForValue = FALSE;
    m_bInValue = TRUE;
    m_strAttrValue.Empty();
    const char ch = Current();
    if (ch == '"' || ch == '\'') {
        m_chQuote = ch;
        ++m_nPos;
    } else {
        m_chQuote = 0;
    }
    StepInValue();
}

// Collects value characters up to the value's end, or to the end of the line,
// where the value goes on with a line break.
void CXmlReader::StepInValue()
{
    if (AtLineEnd()) {
        m_strAttrValue += "\r\n";
        m_nPos = -1;
        return;
    }
    const int nStart = m_nPos;
    // Without a quote, the value ends at either quote or '>', whichever comes first.
    const char* pszEnds = m_chQuote == '"' ? "\"" : (m_chQuote == '\'' ? "'" : "\"'>");
    while (!AtLineEnd() && strchr(pszEnds, Current()) == nullptr)
        ++m_nPos;
    m_strAttrValue += m_strLine.Mid(nStart, m_nPos - nStart);
    if (AtLineEnd()) {
        m_strAttrValue += "\r\n";
        m_nPos = -1;
        return;
    }
    // A '>' is left in place so StepInTag closes the tag on the next step.
    if (Current() != '>')
        ++m_nPos;  // the closing quote
    EndValue();
}

void CXmlReader::EndValue()
{
    m_bInValue = FALSE;
    m_chQuote = 0;
    // The attribute is reported only here, once name and value are both set.
    m_nKind = nodeAttribute;
}

// Text runs to the next '<'; when the line ends first, m_bAfterTag stays set so the next line is
// read as text as well.
void CXmlReader::StepAfterTag()
{
    const int nStart = m_nPos;
    while (!AtLineEnd() && Current() != '<')
        ++m_nPos;
    m_strText = m_strLine.Mid(nStart, m_nPos - nStart);
    m_nKind = m_strText.IsEmpty() ? nodeNone : nodeText;
    if (!AtLineEnd())
        m_bAfterTag = FALSE;
}

BOOL CXmlReader::StepOpenTag()
{
    // A '<' inside an unclosed tag is an error.
    if (m_bInTag) {
        m_strStepError = "Bad '<' symbol";
        return FALSE;
    }
    m_bInTag = TRUE;
    m_bInComment = m_bInCData = m_bWaitingForValue = m_bAfterTag = FALSE;
    ++m_nPos;
    SkipBlanks();
    if (AtLineEnd()) {
        m_strStepError = "'<' symbol not allowed at the end of a line";
        return FALSE;
    }
    const char* pszRest = m_strLine.GetString() + m_nPos;
    if (strncmp(pszRest, xmlreader_detail::kCommentStart, 3) == 0) {
        m_bInComment = TRUE;
        m_nKind = nodeComment;
        m_nPos += 3;
        return TRUE;
    }
    if (strncmp(pszRest, xmlreader_detail::kCDataStart, 8) == 0) {
        m_bInCData = TRUE;
        m_nKind = nodeCData;
        m_nPos += 8;
        return TRUE;
    }
    const int nStart = m_nPos;
    while (!AtLineEnd()) {
        const char ch = Current();
        // A '/' at the name's start is kept, so "/a" makes an end element; a later '/' ends the
        // name, as in "<a/>".
        if (xmlreader_detail::IsBlank(ch) || ch == '>' || (ch == '/' && m_nPos > nStart))
            break;
        ++m_nPos;
    }
    const CString strName = m_strLine.Mid(nStart, m_nPos - nStart);
    if (strName.IsEmpty()) {
        m_strStepError = "Empty element name";
        return FALSE;
    }
    // A name like "?xml" becomes a declaration; its closing "?>" is passed over by StepInTag's '?'
    // and '>' cases.
    if (strName[0] == '!' || strName[0] == '?') {
        m_strDeclName = strName;
        m_strElementName.Empty();
        m_nKind = nodeDeclaration;
    } else if (strName[0] == '/') {
        m_strElementName = strName.Mid(1);
        m_nKind = nodeEndElement;
    } else {
        m_strElementName = strName;
        m_nKind = nodeStartElement;
    }
    return TRUE;
}

BOOL CXmlReader::StepInTag(char ch)
{
    switch (ch) {
    case '?':
        ++m_nPos;
        return TRUE;
    // Skips to '>' or a blank and reports an end element, closing a self-closing tag under the
    // name its start set.
    case '/':
        while (!AtLineEnd() && !xmlreader_detail::IsBlank(Current()) && Current() != '>')
            ++m_nPos;
        m_nKind = nodeEndElement;
        return TRUE;
    case '>':
        ++m_nPos;
        m_bInTag = FALSE;
        m_bAfterTag = TRUE;
        m_strText.Empty();
        return TRUE;
    default:
        break;
    }
    // Outside a tag and not after one, as with text before the first element, any other character
    // is a syntax error.
    if (!m_bInTag) {
        m_strStepError = "Syntax error";
        return FALSE;
    }
    if (ch == '=') {
        ++m_nPos;
        m_bWaitingForValue = TRUE;
        return TRUE;
    }
    // The name alone reports nodeNone; the value that follows an '=' reports the attribute.
    const int nStart = m_nPos;
    while (!AtLineEnd()) {
        const char c = Current();
        if (xmlreader_detail::IsBlank(c) || c == '=' || c == '>')
            break;
        ++m_nPos;
    }
    m_strAttrName = m_strLine.Mid(nStart, m_nPos - nStart);
    m_strAttrValue.Empty();
    if (m_strAttrName.IsEmpty()) {
        m_strStepError = "Missing attribute name before '='";
        return FALSE;
    }
    return TRUE;
}
