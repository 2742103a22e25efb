#pragma once

#include <QString>
#include <QStringList>

class DesktopServices;

// The product's web page, opened by Help "Quillmark on the &Web".
QString ProductWebAddress();

// Desktop calculators tried by RunCalculator, in this order.
QStringList CalculatorPrograms();

// Starts the first desktop calculator found on PATH; says so when there is none.
void RunCalculator(DesktopServices& services);

// Help "&Contents": the HTML user guide in the data folder. Failure is silent.
void OpenHelpContents(DesktopServices& services, const QString& dataFolder);
// Help "&Disclaimer": the licence text in the data folder. Failure is silent.
void OpenDisclaimer(DesktopServices& services, const QString& dataFolder);
// Help "Quillmark on the &Web". Failure is silent.
void OpenProductWebPage(DesktopServices& services);
