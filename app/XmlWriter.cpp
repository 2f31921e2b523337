/*
 * Writes an XML file through a temporary file beside the target and replaces the target only on a
 * complete close. The first Write opens the temporary file and writes the declaration first; Close
 * moves the file into place or deletes it. Failed keeps the first error code.
 */
#include "app/XmlWriter.h"

#include "app/XmlElement.h"
#include "platform/mfc/CException.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/LinkedFiles.h"

CXmlWriter::CXmlWriter()
    : m_pFile(new CFile),
      m_bOpen(FALSE),
      m_bDeclarationWritten(FALSE),
      m_bDiscard(FALSE),
      m_bWriteFailed(FALSE),
      m_nDepth(0),
      m_dwError(ERROR_SUCCESS)
{
}

CXmlWriter::~CXmlWriter()
{
    // Close runs first so the temporary file is moved or deleted before the file object is freed.
    Close();
    delete m_pFile;
}

void CXmlWriter::SetFilePath(const std::string& strPath)
{
    if (!m_bOpen)
        m_strFilePath = strPath;
}

BOOL CXmlWriter::OpenTemporaryFile()
{
    // Named as the atomic writers name theirs: what a writer killed halfway
    // leaves is removed when the folder is next used.
    // Through a link, the file it leads to is replaced and the link stays.
    std::string why;
    m_strWrittenPath = tw::FileWrittenThrough(m_strFilePath, why);
    if (m_strWrittenPath.empty()) {
        Failed(::GetLastError());
        return FALSE;
    }
    m_strTempPath = tw::TemporaryPathBeside(m_strWrittenPath);
    CFileException error;
    if (!m_pFile->Open(m_strTempPath.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone, &error)) {
        Failed(static_cast<DWORD>(error.m_lOsError));
        return FALSE;
    }
    m_bOpen = TRUE;
    m_bWriteFailed = FALSE;
    // A successful open clears any error left by an earlier failed attempt.
    m_dwError = ERROR_SUCCESS;
    return TRUE;
}

void CXmlWriter::Failed(DWORD dwError)
{
    // Only the first error is kept; a zero code is recorded as ERROR_WRITE_FAULT.
    if (m_dwError == ERROR_SUCCESS)
        m_dwError = dwError != ERROR_SUCCESS ? dwError : ERROR_WRITE_FAULT;
}

void CXmlWriter::FailedWith(CException* e)
{
    const auto* fileError = dynamic_cast<CFileException*>(e);
    Failed(fileError ? static_cast<DWORD>(fileError->m_lOsError) : ERROR_WRITE_FAULT);
    e->Delete();
    // Any caught exception marks the write failed, so Close discards the file.
    m_bWriteFailed = TRUE;
}

BOOL CXmlWriter::Write(const std::string& strText)
{
    if (!m_bOpen && !OpenTemporaryFile())
        return FALSE;
    if (!m_bDeclarationWritten) {
        // Set before the declaration is written, so no Write made while writing it starts another;
        // depth is zeroed meanwhile.
        m_bDeclarationWritten = TRUE;
        const int nDepth = m_nDepth;
        m_nDepth = 0;
        CXmlElement declaration("xml");
        declaration.SetAttribute("version", "1.0");
        declaration.SetAttribute("encoding", "UTF-8");
        declaration.WriteDeclaration(this, 0);
        m_nDepth = nDepth;
    }
    try {
        m_pFile->Write(strText.data(), static_cast<UINT>(strText.size()));
        return TRUE;
    } catch (CException* e) {
        FailedWith(e);
        return FALSE;
    }
}

BOOL CXmlWriter::Close()
{
    // A file that could not even be created is not complete either.
    BOOL bCompleted = m_dwError == ERROR_SUCCESS;
    if (m_bOpen) {
        try {
            m_pFile->Flush();
            m_pFile->Close();
        } catch (CException* e) {
            FailedWith(e);
            m_pFile->Abort();
        }
        // A discarded or failed write, or a failed move, deletes the temporary file and leaves the
        // target as it was.
        bCompleted = !m_bDiscard && !m_bWriteFailed;
        if (bCompleted && !MoveFileEx(m_strTempPath.c_str(), m_strWrittenPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            Failed(::GetLastError());
            bCompleted = FALSE;
        }
        if (!bCompleted)
            DeleteFile(m_strTempPath.c_str());
    }
    // The flags are reset for the next file, but m_dwError is kept after Close.
    m_bOpen = FALSE;
    m_bDeclarationWritten = FALSE;
    m_bDiscard = FALSE;
    m_bWriteFailed = FALSE;
    m_nDepth = 0;
    return bCompleted;
}
