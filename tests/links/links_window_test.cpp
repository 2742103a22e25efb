/*
 * Drives the links window end to end in a temporary data folder, with a settings file and fake
 * desktop services that record messages, opened URLs and queued answers. The fixture copies the
 * shipped list into the folder. It builds the window with a hook in place of the modal address
 * dialog, then loads it. Each test clicks numbered buttons and reads the grid, where row 0 is the
 * heading, column 0 the title and column 1 the address. It then checks what the fake services saw.
 * Answers to questions are queued before the click or close that asks them.
 */
#include "links/links_window.h"

#include "common/grid/grid_file.h"
#include "common/grid/grid_undo.h"
#include "common/grid/grid_view.h"
#include "links/url_dialog.h"
#include "settings/settings_store.h"
#include "support/fake_desktop_services.h"
#include "support/grid_dump.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QAction>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include <memory>

namespace {

using Answer = DesktopServices::Answer;

class LinksWindowTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, so the settings file and the links file start
    // absent.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.conf")));
    }

    QString LinksFile() const { return dir.filePath(QStringLiteral("Links.twg")); }
    void ShipLinks() const
    {
        // Gives the copy owner read and write permission, so that Save can replace it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DATA "/Links.twg"), LinksFile()));
        QFile::setPermissions(LinksFile(), QFile::ReadOwner | QFile::WriteOwner);
    }
    // A fresh window over the data folder, as the Help menu opens it.
    LinksWindow& Open()
    {
        // Assigning a new window destroys the previous one. The hook is set before Load, so every
        // dialog opened afterwards goes through it.
        window = std::make_unique<LinksWindow>(*settings, services, dir.path());
        // Replaces running the dialog modally. It records the caption and the prefilled fields,
        // types the reply where one was given, then presses OK, whose checks may refuse the entry.
        // It returns whether the dialog accepted, or false at once for Cancel.
        window->runDialog = [this](UrlDialog& dialog) {
            ++dialogs;
            dialogCaption = dialog.windowTitle();
            dialogUrl = dialog.findChild<QLineEdit*>(QStringLiteral("txtURL"))->text();
            dialogTitle = dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->text();
            if (!typeUrl.isNull())
                dialog.findChild<QLineEdit*>(QStringLiteral("txtURL"))->setText(typeUrl);
            if (!typeTitle.isNull())
                dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(typeTitle);
            if (!pressOk)
                return false;
            dialog.Ok();
            // Stays false when OK was pressed but the entry was refused, which the
            // incomplete-entry test relies on.
            dialogClosed = dialog.result() == QDialog::Accepted;
            return dialogClosed;
        };
        window->Load();
        return *window;
    }
    // The dialog's answer: type these and press OK (or Cancel).
    void Reply(const QString& url, const QString& title, bool ok = true)
    {
        typeUrl = url;
        typeTitle = title;
        pressOk = ok;
    }
    QPushButton* Button(int index) const
    {
        // Buttons are found by object names cmd(0) to cmd(6), in the tooltip order checked below:
        // open, edit, insert, remove, up, down, save.
        return window->findChild<QPushButton*>(QStringLiteral("cmd(%1)").arg(index));
    }
    QLineEdit* Url() const { return window->findChild<QLineEdit*>(QStringLiteral("txtURL")); }
    const GridModel& Grid() const { return window->List().Grid(); }
    QStringList Titles() const
    {
        QStringList titles;
        // Starts at row 1 to skip the fixed heading row, so index 0 of the result is grid row 1.
        for (int row = 1; row < Grid().Rows(); ++row)
            titles.append(Grid().Text(row, 0));
        return titles;
    }

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> settings;
    FakeDesktopServices services;
    std::unique_ptr<LinksWindow> window;
    // Counts dialogs run through the hook, so a test can prove that a button did nothing.
    int dialogs = 0;
    bool dialogClosed = false;
    QString dialogCaption, dialogUrl, dialogTitle;
    // Both are null until Reply is called. A null value leaves the dialog's prefilled text
    // untouched.
    QString typeUrl, typeTitle;
    bool pressOk = true;
};

TEST_F(LinksWindowTest, ShippedListWithItsHeadingAndFirstLinkCurrent)
{
    ShipLinks();
    LinksWindow& w = Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("My Financial Links"));
    EXPECT_TRUE(services.messages.isEmpty());
    // Nine rows: the heading plus eight shipped links.
    EXPECT_EQ(Grid().Rows(), 9);
    EXPECT_EQ(Grid().FixedRows(), 1);
    EXPECT_TRUE(Grid().Cell(0, 1).bold);
    EXPECT_EQ(Grid().Cell(0, 0).align, CellAlign::Center);
    // Load makes the first link current and puts its address in the box.
    EXPECT_EQ(w.CurrentRow(), 1);
    EXPECT_EQ(Url()->text(), QStringLiteral("https://www.irs.gov/"));
    EXPECT_TRUE(Button(0)->isEnabled());
    const QStringList tips{"Open and Connect", "Edit", "Insert", "Remove", "Move Up", "Move Down", "Save"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Button(i)->toolTip(), tips[i]);
    // First run: the default size.
    EXPECT_EQ(w.size(), QSize(600, 400));

    // A click on another link shows its address; an emptied address box cannot open.
    w.SelectRow(4);
    EXPECT_EQ(Url()->text(), QStringLiteral("https://www.federalreserve.gov/"));
    // Clearing the box disables Open, so the button follows the box text rather than the grid.
    Url()->clear();
    EXPECT_FALSE(Button(0)->isEnabled());
}

TEST_F(LinksWindowTest, OpensWebAddressesOnlyAndTypedOnesWithoutStoringThem)
{
    ShipLinks();
    LinksWindow& w = Open();
    // The fake services record the URL instead of starting a browser.
    Button(0)->click();
    ASSERT_EQ(services.openedUrls.size(), 1);
    EXPECT_EQ(services.openedUrls[0], QUrl(QStringLiteral("https://www.irs.gov/")));

    w.SelectRow(2);
    // A double click on a row opens that row's link, just as the button does.
    emit w.List().doubleClicked(w.List().IndexOf(2, 0));
    EXPECT_EQ(services.openedUrls.last(), QUrl(QStringLiteral("https://www.investor.gov/")));
    // A typed address is opened as it stands but never added to the list, so the row count stays
    // nine.
    Url()->setText(QStringLiteral("https://www.sec.gov/"));
    Button(0)->click();
    EXPECT_EQ(services.openedUrls.last(), QUrl(QStringLiteral("https://www.sec.gov/")));
    EXPECT_EQ(Grid().Rows(), 9);

    // Each refused address opens nothing, so the count stays at the three from above, and it shows
    // a warning that names the address.
    for (const char* unsafe : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(document.cookie)"}) {
        Url()->setText(QString::fromLatin1(unsafe));
        Button(0)->click();
        EXPECT_EQ(services.openedUrls.size(), 3) << unsafe;  // nothing more was opened
        EXPECT_EQ(services.messages.last().icon, DesktopServices::Icon::Warning);
        EXPECT_TRUE(services.messages.last().text.contains(QStringLiteral("not a web address"))) << unsafe;
    }
}

TEST_F(LinksWindowTest, InsertGoesAboveTheCurrentLink)
{
    ShipLinks();
    LinksWindow& w = Open();
    const QString third = Grid().Text(3, 0);
    w.SelectRow(3);
    // The reply is set before the click because the hook reads it while the dialog runs.
    Reply(QStringLiteral("https://www.ftc.gov/"), QStringLiteral("Federal Trade Commission"));
    Button(2)->click();
    EXPECT_EQ(dialogCaption, QStringLiteral("Add URL"));
    EXPECT_EQ(dialogUrl, QStringLiteral("http://"));
    EXPECT_EQ(dialogTitle, QString());
    EXPECT_EQ(Grid().Rows(), 10);
    EXPECT_EQ(Grid().Text(3, 0), QStringLiteral("Federal Trade Commission"));
    EXPECT_EQ(Grid().Text(3, 1), QStringLiteral("https://www.ftc.gov/"));
    EXPECT_EQ(Grid().Text(4, 0), third);
    // The new link takes row 3 and becomes current, and the old third link moves down to row 4.
    EXPECT_EQ(w.CurrentRow(), 3);
    EXPECT_EQ(Url()->text(), QStringLiteral("https://www.ftc.gov/"));

    // Edit fills the dialog with the current link and writes back what is typed.
    Reply(QStringLiteral("https://www.ftc.gov/consumer"), QStringLiteral("FTC\tConsumer\nAdvice"));
    // The tab and newline in the typed title come out as spaces.
    Button(1)->click();
    EXPECT_EQ(dialogCaption, QStringLiteral("Edit URL"));
    EXPECT_EQ(dialogUrl, QStringLiteral("https://www.ftc.gov/"));
    EXPECT_EQ(dialogTitle, QStringLiteral("Federal Trade Commission"));
    EXPECT_EQ(Grid().Text(3, 0), QStringLiteral("FTC Consumer Advice"));
    EXPECT_EQ(Url()->text(), QStringLiteral("https://www.ftc.gov/consumer"));
}

TEST_F(LinksWindowTest, IncompleteOrUnsafeEntriesKeepTheDialogOpen)
{
    ShipLinks();
    Open();
    struct Case {
        const char* url;
        const char* title;
        const char* message;
    };
    // A missing title, a missing address, a title of control characters only, an address without a
    // host, and non-web schemes each give a message and keep the dialog open.
    const Case cases[] = {
        {"https://www.ftc.gov/", "", "Enter complete information then click OK button."},
        {"", "FTC", "Enter complete information then click OK button."},
        {"https://www.ftc.gov/", "\t\r\n", "Enter complete information then click OK button."},
        {"http://", "Nothing", "\"http://\" is not a web address."},
        {"file:///home/me/secret.txt", "Mine", "\"file:///home/me/secret.txt\" is not a web address."},
        {"javascript:alert(1)", "Script", "\"javascript:alert(1)\" is not a web address."},
    };
    for (const Case& c : cases) {
        Reply(QString::fromLatin1(c.url), QString::fromLatin1(c.title));
        Button(2)->click();
        // dialogClosed is false because OK was pressed but the dialog did not accept the entry.
        EXPECT_FALSE(dialogClosed) << c.url;
        EXPECT_TRUE(services.messages.last().text.startsWith(QString::fromLatin1(c.message))) << c.url;
        EXPECT_EQ(Grid().Rows(), 9) << c.url;
    }
    // Cancel changes nothing either.
    Reply(QStringLiteral("https://www.ftc.gov/"), QStringLiteral("FTC"), false);
    // With ok false the hook returns before pressing OK.
    Button(2)->click();
    EXPECT_EQ(Grid().Rows(), 9);
}

TEST_F(LinksWindowTest, RemoveAsksAndMovesStopAtTheEnds)
{
    ShipLinks();
    LinksWindow& w = Open();
    const QStringList before = Titles();
    w.SelectRow(2);
    // Both No and Cancel keep the link, after the same YesNoCancel question.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        services.answers.enqueue(answer);
        Button(3)->click();
        EXPECT_EQ(Titles(), before);
    }
    EXPECT_EQ(services.messages.last().text, QStringLiteral("Remove this link?"));
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Edit Links"));
    EXPECT_EQ(services.messages.last().buttons, DesktopServices::Buttons::YesNoCancel);
    services.answers.enqueue(Answer::Yes);
    Button(3)->click();
    QStringList after = before;
    // Grid row 2 is index 1 in Titles, because Titles skips the heading.
    after.removeAt(1);
    EXPECT_EQ(Titles(), after);
    // The current row stays 2, which now holds the link that followed the removed one.
    EXPECT_EQ(w.CurrentRow(), 2);

    // Up and down carry the link and keep it selected; nothing moves past the ends.
    w.SelectRow(1);
    // Row 1 cannot move up, so the list is unchanged.
    Button(4)->click();
    EXPECT_EQ(Titles(), after);
    // Down swaps rows 1 and 2, and the selection follows the link to row 2.
    Button(5)->click();
    EXPECT_EQ(w.CurrentRow(), 2);
    EXPECT_EQ(Titles()[1], after[0]);
    // Up from row 2 undoes the swap.
    Button(4)->click();
    EXPECT_EQ(Titles(), after);
    w.SelectRow(Grid().Rows() - 1);
    // Down from the last row changes nothing and keeps that row current.
    Button(5)->click();
    EXPECT_EQ(Titles(), after);
    EXPECT_EQ(w.CurrentRow(), Grid().Rows() - 1);
}

TEST_F(LinksWindowTest, ContextMenuFollowsTheCurrentLink)
{
    ShipLinks();
    LinksWindow& w = Open();
    auto* menu = w.findChild<QMenu*>(QStringLiteral("PopupMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* item : menu->actions())
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, QStringList({"Open", "-", "Edit", "Add", "Delete", "Save"}));
    auto* open = menu->findChild<QAction*>(QStringLiteral("mnuOpen"));
    auto* remove = menu->findChild<QAction*>(QStringLiteral("mnuDelete"));
    // The menu refreshes its enabled states on aboutToShow, so the signal is emitted by hand
    // before each check.
    emit menu->aboutToShow();
    EXPECT_TRUE(open->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    // A link without a title can be opened but not deleted from the menu.
    window->List().Grid().SetText(1, 0, QString());
    emit menu->aboutToShow();
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
}

// Every change marks the caption; closing an edited list asks Save /
// Discard / Cancel: Cancel keeps the window and the list, Discard drops the
// changes, Save writes them. Saving clears the mark.
TEST_F(LinksWindowTest, EditedListIsAskedAboutBeforeTheWindowCloses)
{
    ShipLinks();
    // Each edit changes the list in a different way and runs on a window freshly opened over the
    // unchanged file.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"Edit", [&] { Reply(QStringLiteral("https://www.irs.gov/"), QStringLiteral("IRS")); Button(1)->click(); }},
        {"Insert", [&] { Reply(QStringLiteral("https://www.ftc.gov/"), QStringLiteral("FTC")); Button(2)->click(); }},
        {"Remove", [&] { services.answers.enqueue(Answer::Yes); Button(3)->click(); }},
        {"Move Up", [&] { window->SelectRow(2); Button(4)->click(); }},
        {"Move Down", [&] { Button(5)->click(); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        Open();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("My Financial Links"));
        EXPECT_FALSE(window->IsModified());
        const QStringList before = Titles();
        edit();
        ASSERT_NE(Titles(), before);
        EXPECT_TRUE(window->IsModified());
        // A modified list adds an asterisk to the caption.
        EXPECT_EQ(window->windowTitle(), QStringLiteral("My Financial Links*"));

        services.messages.clear();
        services.answers.enqueue(Answer::Cancel);
        // While Cancel keeps the window, close returns false. Exactly one question is asked, and
        // it names the file.
        EXPECT_FALSE(window->close());
        ASSERT_EQ(services.messages.size(), 1);
        EXPECT_EQ(services.messages[0].text, QStringLiteral("Do you want to save the changes to the links list "
                                                            "\"Links.twg\"?"));
        EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::SaveDiscardCancel);
        EXPECT_NE(Titles(), before);
        // Discard lets the window close without writing, so reopening reads the unchanged file.
        services.answers.enqueue(Answer::Discard);
        EXPECT_TRUE(window->close());
        Open();
        EXPECT_EQ(Titles(), before);
    }

    // Saved by the question, or by Save: no further question, no message.
    Open();
    Reply(QStringLiteral("https://www.ftc.gov/"), QStringLiteral("FTC"));
    Button(2)->click();
    // The FTC link went into row 1, the current row, so after Save it is the first title on
    // reopening.
    services.answers.enqueue(Answer::Save);
    EXPECT_TRUE(window->close());
    Open();
    EXPECT_EQ(Titles().first(), QStringLiteral("FTC"));
    Reply(QStringLiteral("https://www.sec.gov/"), QStringLiteral("SEC"));
    Button(2)->click();
    services.messages.clear();
    // With the file read whole, Save writes without any question and clears the asterisk.
    Button(6)->click();
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("My Financial Links"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(services.messages.isEmpty());
    Open();
    EXPECT_EQ(Titles().first(), QStringLiteral("SEC"));
    // Eleven rows: the heading, the eight shipped links and the two inserted.
    EXPECT_EQ(Grid().Rows(), 11);
}

// A file that was refused, or whose texts were cut, is replaced only when
// the user says so: the list shown lacks what the file holds.
TEST_F(LinksWindowTest, SaveAsksBeforeReplacingAFileNotReadWhole)
{
    GridModel longTitle(2, 2);
    longTitle.SetFixedRows(1);
    // 40000 characters exceed the 32,767 kept on load, so this title is cut.
    longTitle.SetText(1, 0, QString(40000, QLatin1Char('t')));
    longTitle.SetText(1, 1, QStringLiteral("https://bank.example/"));
    struct Case {
        const char* what;
        QByteArray file;
        const char* told;
        int links;
    };
    const Case cases[] = {
        {"refused", "not json at all", "cannot be read", 0},
        {"a title cut", SerializeGrid(longTitle), "only their first 32,767 characters were kept", 1},
    };
    // Each case writes its bytes straight into the links file before the window opens it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(LinksFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        services.messages.clear();
        Open();
        // Loading gives a single message that says why the list is incomplete and that Save will
        // ask.
        ASSERT_EQ(services.messages.size(), 1);
        EXPECT_TRUE(services.messages[0].text.contains(QLatin1StringView(c.told)))
            << services.messages[0].text.toStdString();
        EXPECT_TRUE(services.messages[0].text.contains(QStringLiteral("Save asks before it replaces the file")));
        ASSERT_EQ(Titles().size(), c.links);
        if (c.links > 0) {
            EXPECT_EQ(Titles()[0].size(), 32767);
        }

        // No and Cancel both leave the file's bytes exactly as written.
        for (Answer answer : {Answer::No, Answer::Cancel}) {
            services.answers.enqueue(answer);
            Button(6)->click();
            QFile read(LinksFile());
            ASSERT_TRUE(read.open(QIODevice::ReadOnly));
            EXPECT_EQ(read.readAll(), c.file);
            EXPECT_EQ(services.messages.last().buttons, DesktopServices::Buttons::YesNoCancel);
            EXPECT_EQ(services.messages.last().title, QStringLiteral("File Save"));
        }
        // Yes replaces the file with the list as shown: no links for the refused file, and the cut
        // title for the other.
        services.answers.enqueue(Answer::Yes);
        Button(6)->click();
        GridModel saved;
        ASSERT_TRUE(LoadGridFile(LinksFile(), saved));
        EXPECT_EQ(saved.Rows(), c.links + 1);
        // Once replaced by choice, Save writes without asking.
        const int shown = services.messages.size();
        Button(6)->click();
        EXPECT_EQ(services.messages.size(), shown);
    }
}

TEST_F(LinksWindowTest, MissingFileStartsAnEmptyListThatSaveCreates)
{
    LinksWindow& w = Open();
    // A missing file gives one warning that names the data folder.
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text,
              QStringLiteral("File 'Links.twg' not found in the '%1' directory. You may not view the web sites links "
                             "book. You need to restore the file or reinstall the program.")
                  .arg(dir.path()));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);
    // Only the heading row exists, so no link is current and the current row is 0.
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(w.CurrentRow(), 0);
    // Nothing to edit, remove or move.
    for (int i : {1, 3, 4, 5})
        Button(i)->click();
    // With no link current, edit, remove, up and down open no dialog and show no further message.
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(services.messages.size(), 1);

    Reply(QStringLiteral("https://www.ssa.gov/"), QStringLiteral("Social Security"));
    Button(2)->click();
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("Social Security")});
    EXPECT_EQ(w.CurrentRow(), 1);
    // Insert changes only the list in memory, and no file exists until Save.
    EXPECT_FALSE(QFile::exists(LinksFile()));
    // A file put there since the window opened is replaced only on Yes.
    ShipLinks();
    services.answers.enqueue(Answer::No);
    Button(6)->click();
    // The window started without a file, so a file that appeared since is not overwritten without
    // asking.
    EXPECT_EQ(services.messages.last().text, QStringLiteral("File already exists. Overwrite anyway?"));
    GridModel shipped;
    ASSERT_TRUE(LoadGridFile(LinksFile(), shipped));
    // After No, the shipped file still has all its nine rows.
    EXPECT_EQ(shipped.Rows(), 9);
    services.answers.enqueue(Answer::Yes);
    Button(6)->click();
    Open();
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("Social Security")});
    // The saved file gets the heading row, with "Web Address" over column 1.
    EXPECT_EQ(Grid().Text(0, 1), QStringLiteral("Web Address"));
}

TEST_F(LinksWindowTest, DamagedOrHostileFilesLeaveAnEmptyListOrCleanTitles)
{
    // A named pipe opens the window at once, with an empty list.
    ASSERT_EQ(::mkfifo(QFile::encodeName(LinksFile()).constData(), 0600), 0);
    // The message gives the reason, and the list keeps only its heading row.
    Open();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].text.contains(QStringLiteral("It is not a regular file")));
    EXPECT_EQ(Grid().Rows(), 1);
    // Removes the pipe so the next cases can write a regular file at the same path.
    ASSERT_TRUE(QFile::remove(LinksFile()));

    // A cut-off document, text that is not JSON, and a grid with one column are each refused.
    for (const char* bytes : {"{\"format\": \"quillmark-grid\", \"version\": 1, \"rows\": 3",  // cut off
                              "not json at all",
                              R"({"format": "quillmark-grid", "version": 1, "rows": 2, "cols": 1,
                                  "cells": [["Title"], ["x"]]})"}) {
        QFile file(LinksFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        services.messages.clear();
        Open();
        ASSERT_EQ(services.messages.size(), 1) << bytes;
        EXPECT_TRUE(services.messages[0].text.contains(QStringLiteral("cannot be read"))) << bytes;
        EXPECT_EQ(Grid().Rows(), 1) << bytes;
        // Even after the one-column file, the window keeps its own two-column heading grid.
        EXPECT_EQ(Grid().Cols(), 2) << bytes;
    }

    // Control characters in a file's titles and addresses are blanked.
    GridModel grid(2, 2);
    grid.SetFixedRows(1);
    // Each control byte in the title becomes a space. The second one sits before a space, giving
    // two spaces, and the trailing newline is trimmed.
    grid.SetText(1, 0, QStringLiteral("Bank\x1b]0;owned\x07 rates\n"));
    grid.SetText(1, 1, QStringLiteral("https://bank.example/\r\n"));
    ASSERT_TRUE(SaveGridFile(LinksFile(), grid));
    services.messages.clear();
    Open();
    // Cleaning is silent: no message is shown.
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(Grid().Text(1, 0), QStringLiteral("Bank ]0;owned  rates"));
    EXPECT_EQ(Url()->text(), QStringLiteral("https://bank.example/"));
}

TEST_F(LinksWindowTest, PlaceAndSizeAreKept)
{
    ShipLinks();
    LinksWindow& w = Open();
    w.move(40, 60);
    w.resize(700, 450);
    w.close();
    // Closing stores the width and height as text under the frmLinks section.
    EXPECT_EQ(settings->GetRegValue(u"frmLinks", u"WIDTH"), QStringLiteral("700"));
    EXPECT_EQ(settings->GetRegValue(u"frmLinks", u"HEIGHT"), QStringLiteral("450"));
    EXPECT_EQ(Open().size(), QSize(700, 450));

    // A stored size below the least width or height gives the default one.
    settings->SetRegValue(u"frmLinks", u"WIDTH", QStringLiteral("150"));
    settings->SetRegValue(u"frmLinks", u"HEIGHT", QStringLiteral("120"));
    EXPECT_EQ(Open().size(), QSize(600, 400));
    // The minimum size is 200 by 233, and both stored values fall below it.
    EXPECT_EQ(window->minimumSize(), QSize(200, 233));
}

}  // namespace

// Insert, edit, remove and moves are steps: Undo (Ctrl+Z) takes each back
// with the link that was current, Redo (Ctrl+Y) does it again, and the caption's mark
// follows what the file holds.
TEST_F(LinksWindowTest, EveryChangeOfTheListIsTakenBackAndDoneAgain)
{
    ShipLinks();
    struct Change {
        const char* step;
        std::function<void(LinksWindow&)> make;
    };
    // Each change acts on row 2, which is selected after each fresh Open.
    const std::vector<Change> changes{
        {"Add Link", [this](LinksWindow&) {
             Reply(QStringLiteral("https://example.org/"), QStringLiteral("Example"));
             Button(2)->click();
         }},
        {"Edit Link", [this](LinksWindow&) {
             Reply(QStringLiteral("https://example.net/"), QStringLiteral("Renamed"));
             Button(1)->click();
         }},
        {"Remove Link", [this](LinksWindow&) {
             services.answers.enqueue(Answer::Yes);
             Button(3)->click();
         }},
        {"Move Up", [this](LinksWindow&) { Button(4)->click(); }},
        {"Move Down", [this](LinksWindow&) { Button(5)->click(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.step);
        LinksWindow& w = Open();
        w.SelectRow(2);
        // GridDump renders the whole grid as a string, so undo and redo can be compared against
        // the exact state.
        const std::string before = GridDump(Grid());
        change.make(w);
        const std::string after = GridDump(Grid());
        const int currentAfter = w.CurrentRow();
        ASSERT_NE(after, before);
        EXPECT_TRUE(w.IsModified());
        // The undo stack's text names the step just made.
        EXPECT_EQ(w.History().Stack()->undoText(), QString::fromLatin1(change.step));

        auto* undo = w.findChild<QAction*>(QStringLiteral("mnuLinksUndo"));
        auto* redo = w.findChild<QAction*>(QStringLiteral("mnuLinksRedo"));
        ASSERT_TRUE(undo && redo);
        EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
        EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
        // Undo restores the grid, selects row 2 again and shows its address. The list counts as
        // unmodified again, so the caption drops its asterisk.
        undo->trigger();
        EXPECT_EQ(GridDump(Grid()), before);
        EXPECT_EQ(w.CurrentRow(), 2);
        EXPECT_EQ(Url()->text(), Grid().Text(2, 1));
        EXPECT_FALSE(w.IsModified());
        EXPECT_FALSE(w.windowTitle().contains(u'*'));

        redo->trigger();
        EXPECT_EQ(GridDump(Grid()), after);
        // Redo restores both the grid and the row that was current after the change.
        EXPECT_EQ(w.CurrentRow(), currentAfter);
        EXPECT_TRUE(w.IsModified());
        // Drops the edited window without saving, so the next change starts again from the shipped
        // file.
        window.reset();
    }
}
