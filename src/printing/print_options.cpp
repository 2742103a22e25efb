/*
 * Moves the print setup window's choices and the report title between PrintOptions and the
 * settings store. One table pairs each stored value name with a bool member of PrintOptions, so
 * reading and writing walk the same twelve entries in the same order; the orientation is kept
 * apart under its own value as a name. Reading passes each stored text through CheckFromText with
 * the state options already hold as the fallback. The title lives at the settings root, not under
 * the window's key.
 */
#include "printing/print_options.h"

#include "settings/settings_store.h"

#include <array>
#include <utility>

namespace {

// Every option value is kept under this key; only the title is read from and written to the
// store's root.
constexpr QStringView kSubKey = u"frmPrintSetup";

// Value names in the order the window reads them.
std::array<std::pair<QStringView, bool PrintOptions::*>, 12> StoredStates()
{
    return {{{u"PRINTTITLE", &PrintOptions::title},
             {u"SUMMARY", &PrintOptions::summary},
             {u"PAGENUM", &PrintOptions::pageNumber},
             {u"RECNUM", &PrintOptions::rowNumbers},
             {u"CENTER", &PrintOptions::center},
             {u"GRIDLINE", &PrintOptions::gridLines},
             {u"DATE", &PrintOptions::date},
             {u"COLOR", &PrintOptions::color},
             {u"ALL", &PrintOptions::all},
             {u"SPECIFY", &PrintOptions::specify},
             {u"FITWIDTH", &PrintOptions::fitWidth},
             {u"REPEATLABELS", &PrintOptions::repeatLabels}}};
}

// ReadPrintOptions compares these names without regard to case, so "landscape" matches too; a
// stored text that matches none of the three leaves the orientation as it was.
constexpr std::array<std::pair<QStringView, PaperOrientation>, 3> kOrientations{{
    {u"Portrait", PaperOrientation::Portrait},
    {u"Landscape", PaperOrientation::Landscape},
    {u"Automatic", PaperOrientation::Automatic},
}};

}  // namespace

QString DefaultPrintTitle()
{
    return QStringLiteral("Quillmark Financial Services Company");
}

void ReadPrintOptions(const SettingsStore& store, PrintOptions& options)
{
    for (const auto& [name, state] : StoredStates())
        options.*state = CheckFromText(store.GetRegValue(kSubKey, name), options.*state);
    const QString orientation = store.GetRegValue(kSubKey, u"ORIENTATION");
    // No break is needed: the three names differ, so at most one entry can match.
    for (const auto& [text, value] : kOrientations)
        if (orientation.compare(text, Qt::CaseInsensitive) == 0)
            options.orientation = value;
}

void WritePrintOptions(SettingsStore& store, const PrintOptions& options)
{
    for (const auto& [name, state] : StoredStates())
        store.SetRegValue(kSubKey, name, CheckText(options.*state));
    for (const auto& [text, value] : kOrientations)
        if (options.orientation == value)
            store.SetRegValue(kSubKey, u"ORIENTATION", text.toString());
}

QString ReadPrintTitle(SettingsStore& store)
{
    const QString title = store.GetRegValue(SettingsStore::Root, u"PRINT_TITLE");
    // An empty result, whether stored empty or never stored, is replaced by the default, which is
    // written back so that later reads find it.
    if (!title.isEmpty())
        return title;
    WritePrintTitle(store, DefaultPrintTitle());
    return DefaultPrintTitle();
}

void WritePrintTitle(SettingsStore& store, const QString& title)
{
    store.SetRegValue(SettingsStore::Root, u"PRINT_TITLE", title);
}
