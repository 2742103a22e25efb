/*
 * Holds small shell commands, each run through DesktopServices: start the first desktop calculator
 * program found on the system, open the help contents and the disclaimer from the data folder, and
 * open the product's web page.
 */
#include "shell/shell_tools.h"

#include "common/services/desktop_services.h"

#include <QUrl>

QString ProductWebAddress()
{
    return QStringLiteral("https://www.quillmark.example/");
}

QStringList CalculatorPrograms()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

void RunCalculator(DesktopServices& services)
{
    // Tries the names in list order. A program that is found but fails to start lets the next one
    // be tried. The message shows only when none of them starts.
    for (const QString& name : CalculatorPrograms()) {
        const QString path = services.FindProgram(name);
        if (!path.isEmpty() && services.StartProgram(path, {}))
            return;
    }
    services.Message(QStringLiteral("Cannot find a desktop calculator.\n"
                                    "Install one of gnome-calculator, kcalc, galculator, mate-calc, "
                                    "qalculate-gtk or xcalc."),
                     QStringLiteral("Finanacial Calculator"), DesktopServices::Icon::None,
                     DesktopServices::Buttons::Ok);
}

void OpenHelpContents(DesktopServices& services, const QString& dataFolder)
{
    // Builds a local file URL by appending the relative path to dataFolder, and hands it to the
    // desktop to open.
    services.OpenUrl(QUrl::fromLocalFile(dataFolder + QStringLiteral("/help/index.html")));
}

void OpenDisclaimer(DesktopServices& services, const QString& dataFolder)
{
    services.OpenUrl(QUrl::fromLocalFile(dataFolder + QStringLiteral("/License.txt")));
}

void OpenProductWebPage(DesktopServices& services)
{
    services.OpenUrl(QUrl(ProductWebAddress()));
}
