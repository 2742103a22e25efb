#pragma once

#include <QString>

#include <functional>

class DesktopServices;

// Asks before an edited document is discarded (the program ends, another file
// is opened over it, it is cleared): Save, Discard or Cancel. document names
// it in the question ("the summary report \"Q3.twg\""); save runs the
// document's own Save and says whether it saved. True when the caller may go
// on and discard the document.
bool MayDiscardChanges(DesktopServices& services, const QString& document, const std::function<bool()>& save);

// A document's caption text: its name, with an asterisk while it has changes
// that are not saved.
QString DocumentCaption(const QString& name, bool modified);
