#pragma once

struct MainTabs;
class QWidget;

// Keys that bring one page each to the front. The tab captions' Alt letters
// clash (Alt+I: Investment, Inflation, Worksheets Import; Alt+E: the Entry
// Form tabs and the Edit menu), so Alt cycles among them; these do not:
//   Ctrl+1 .. Ctrl+5   Investment, Depreciation, Loan, Inflation, Annuity
//   Ctrl+Shift+I       Investment > Worksheets Import
//   Ctrl+Shift+E       the Entry Form of the calculator in front
// The page's tab strip takes the focus, so a screen reader says where the
// user is and Tab goes on into the page. The actions are children of window
// named "mnuGoTab(0..4)", "mnuGoImport" and "mnuGoEntry".
void AddPageShortcuts(QWidget* window, const MainTabs& tabs);
