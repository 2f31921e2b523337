// Two copies of the program may run on the same home: each keeps the
// settings file's tree in memory and writes it when it ends. What one wrote
// is merged with what the other changed since it read the file.
#pragma once

#include <map>
#include <string>

#include "app/XmlSettingsNode.h"

// Builds into result the tree to write: mine (this process's tree) grown from
// base (the file as this process last read or wrote it), merged with theirs
// (the file as it is now). A value or record this process changed is its
// own; the rest is as theirs has it, new records of theirs included. The
// layout of toolbars, panes and the main window is one whole: this process's
// when it changed it, else theirs. Returns TRUE when theirs had a changed
// layout that this process's replaced.
BOOL MergeSettingsTrees(const CXmlSettingsNode& base, const CXmlSettingsNode& mine, const CXmlSettingsNode& theirs,
                        CXmlSettingsNode& result);

// The layout records of the whole tree, each by its path from the root.
using LayoutRecordMap = std::map<std::string, std::string>;
LayoutRecordMap LayoutRecords(const CXmlSettingsNode& tree);

// The two parts of the layout each kept or written whole: the panes (their
// docking bars, slider trees, the status bar) and the rest (toolbars, menus,
// keys, the main window's placement). A toolbar's records are named by the
// same number as its KtvToolBar record.
enum class LayoutPart { Panes, Rest };
LayoutPart PartOfLayout(const std::string& path, const LayoutRecordMap& records);

// The layout records of that part (all by default) of into become those of
// from, wherever they are in the tree; every other value stays into's. Where
// from holds no record of the part, into's stay as they are.
void PutBackLayoutRecords(const CXmlSettingsNode& from, CXmlSettingsNode& into);
void PutBackLayoutRecords(const CXmlSettingsNode& from, CXmlSettingsNode& into, LayoutPart part);
// Every layout record of the tree removed, wherever it is; the rest stays.
void RemoveLayoutRecords(CXmlSettingsNode& tree);
