#include "printing/print_options.h"

#include "settings/settings_store.h"

#include <array>
#include <utility>

namespace {

constexpr QStringView kSubKey = u"frmPrintSetup";

// Value names in the order the window reads them.
std::array<std::pair<QStringView, bool PrintOptions::*>, 10> StoredStates()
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
             {u"SPECIFY", &PrintOptions::specify}}};
}

}  // namespace

QString DefaultPrintTitle()
{
    return QStringLiteral("Quillmark Financial Services Company");
}

void ReadPrintOptions(const SettingsStore& store, PrintOptions& options)
{
    for (const auto& [name, state] : StoredStates())
        options.*state = CheckFromText(store.GetRegValue(kSubKey, name), options.*state);
}

void WritePrintOptions(SettingsStore& store, const PrintOptions& options)
{
    for (const auto& [name, state] : StoredStates())
        store.SetRegValue(kSubKey, name, CheckText(options.*state));
}

QString ReadPrintTitle(SettingsStore& store)
{
    const QString title = store.GetRegValue(SettingsStore::Root, u"PRINT_TITLE");
    if (!title.isEmpty())
        return title;
    WritePrintTitle(store, DefaultPrintTitle());
    return DefaultPrintTitle();
}

void WritePrintTitle(SettingsStore& store, const QString& title)
{
    store.SetRegValue(SettingsStore::Root, u"PRINT_TITLE", title);
}
