// The editors' settings file ".//data//DazoRer.dat" (keywords, colour blocks,
// delimiters). Every SQL editor loads it when it is made; the program makes
// it from its built-in default text, so a fresh home colours SQL like any
// other.
#pragma once

#include "platform/mfc/CString.h"

class CKtvPEditCtrl;

namespace tw::app {

// What became of the file.
enum class EditorSettingsState {
    Kept,          // it was there and readable
    Made,          // it was missing and is now the default text
    Replaced,      // it was damaged: kept beside as ".bad", the default text put in its place
    LeftReadOnly,  // it is damaged and read-only: neither moved nor written
    Failed,        // it could not be made; the editors colour nothing
};

// The built-in default settings text (resource EDITOR_XML_SETTINGS); empty
// when the program carries none.
CString DefaultEditorSettingsText();

// TRUE when the text can serve as settings: text (no NUL byte, valid UTF-8)
// holding at least one settings element, each one it opens also closed.
BOOL IsUsableEditorSettingsText(const CString& strText);

// Makes the file from the default text when it is missing or damaged. A
// damaged file is kept as "<file>.bad" (or ".bad.2", ... beside older
// copies), unless it is read-only. strReport says what happened when the
// user must hear of it (Replaced, LeftReadOnly, Failed); empty otherwise.
EditorSettingsState EnsureEditorSettingsFile(LPCTSTR lpszFile, CString& strReport);

// Loads an editor's settings from the file, or from the default text while
// the file is damaged and read-only; FALSE when nothing could be loaded.
BOOL LoadEditorSettings(CKtvPEditCtrl& edit, LPCTSTR lpszFile);

}  // namespace tw::app
