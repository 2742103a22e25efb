/*
 * Drives the Summary page's zoom window through its buttons and menu. The fixture's services
 * object stands for the user: its queued answers and file names answer the questions and file
 * dialogs, and it records every message and dialog for checking. The fixture fills the Summary
 * worksheet with three items. Each Zoom click copies that worksheet into the window's own grid,
 * asking first when the copy holds unsaved edits. The cases follow that copy through edited titles
 * and moved rows, saving and opening .twg grid files, refused or cut files, questions before any
 * edit is discarded, and the window's geometry kept in settings.
 */
#include "depreciation/depr_zoom_window.h"

#include "common/files/cell_text_limit.h"
#include "common/grid/grid_file.h"
#include "depr_summary_fixture.h"

#include <QAction>
#include <QFile>
#include <QRadioButton>

namespace {

// Fixture whose Summary worksheet holds Van, Desk and Truck, with helpers reaching the zoom
// window's grid, named fa here.
class DeprZoomWindowTest : public DeprSummaryFixture {
protected:
    void SetUp() override
    {
        DeprSummaryFixture::SetUp();
        settings->SetRegValue(u"frmAddDepr", u"LIFE", QStringLiteral("3"));
        // Each add takes one queued answer, so one is queued per item before its click.
        for (const char* title : {"Van", "Desk", "Truck"}) {
            services.answers.enqueue(DesktopServices::Answer::Yes);  // the years after 2003 may go
            AddItem("cmdDpr(4)", QString::fromLatin1(title), {}, QStringLiteral("2001"));
        }
        // Header, three items and the total row.
        ASSERT_EQ(Sheet().Rows(), 5);
        // Messages from the adds are cleared so each case counts only its own.
        services.messages.clear();
    }

    DeprZoomWindow* Zoom()
    {
        // processEvents lets the click's work finish before the window is read; later Zooms bring
        // back the same window.
        QTest::mouseClick(Find<QPushButton>("cmdZoom(1)"), Qt::LeftButton);
        QApplication::processEvents();
        return Summary().ZoomWindow();
    }
    const GridModel& Fa() const { return Summary().ZoomWindow()->Grid()->Grid(); }
    // Clip text of every cell, so one string comparison covers the whole grid.
    QString AllTexts(const GridModel& grid) const { return grid.ClipText(grid.All()); }
    void ZoomClick(const char* name)
    {
        auto* button = Summary().ZoomWindow()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        // An ASSERT in a void helper returns from the helper only; the calling case goes on after
        // the failure is reported.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Makes row the current row of fa, as a click on it does.
    void SelectFaRow(int row)
    {
        GridView* fa = Summary().ZoomWindow()->Grid();
        // The move buttons act on the current row set here.
        fa->setCurrentIndex(fa->IndexOf(row, 1));
    }
    // Edits a cell of fa as the in-place editor does.
    void EditFa(int row, int col, const QString& text)
    {
        GridView* fa = Summary().ZoomWindow()->Grid();
        // Going through the model's setData with EditRole makes the window count the change as an
        // edit, as the edited flag shows.
        ASSERT_TRUE(fa->model()->setData(fa->IndexOf(row, col), text, Qt::EditRole));
    }
};

TEST_F(DeprZoomWindowTest, ZoomCopiesTheWorksheet)
{
    DeprZoomWindow* zoom = Zoom();
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->isVisible());
    // Unsaved work of the Summary page: marked as such.
    EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Depreciations Summary*"));
    EXPECT_EQ(AllTexts(Fa()), AllTexts(Sheet()));
    for (int c = 0; c < Sheet().Cols(); ++c)
        EXPECT_EQ(Fa().ColumnWidth(c), Sheet().ColumnWidth(c)) << c;
    // Row 4 is the total row, and its colour comes along with the copy.
    EXPECT_EQ(Fa().Cell(4, 2).foreground, kDeprTotalColor);
    // optRC(0) starts checked; the other two options disable the move buttons.
    EXPECT_TRUE(zoom->findChild<QRadioButton*>(QStringLiteral("optRC(0)"))->isChecked());

    // Item numbers and titles can be edited, amounts cannot.
    GridView* fa = zoom->Grid();
    EXPECT_TRUE(fa->model()->flags(fa->IndexOf(1, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(fa->model()->flags(fa->IndexOf(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(fa->model()->flags(fa->IndexOf(1, 2)) & Qt::ItemIsEditable);
    // A fresh copy counts as unedited, so the next Zoom may replace it without asking.
    EXPECT_FALSE(zoom->Edited());
}

TEST_F(DeprZoomWindowTest, EditsAreNotReplacedUnasked)
{
    Zoom();
    EditFa(1, 1, QStringLiteral("Delivery van"));
    EXPECT_TRUE(Summary().ZoomWindow()->Edited());
    const QString edited = AllTexts(Fa());
    services.answers.enqueue(DesktopServices::Answer::Yes);  // the years after 2003 may go
    // Adding Forklift makes the Summary worksheet differ from the edited copy, so a replacement
    // would show.
    AddItem("cmdDpr(4)", QStringLiteral("Forklift"));

    struct Step {
        DesktopServices::Answer answer;
        bool replaced;
    };
    // Cancel and No both keep the edited copy; only Yes replaces it with the worksheet, which now
    // includes Forklift.
    const Step steps[] = {{DesktopServices::Answer::Cancel, false},
                          {DesktopServices::Answer::No, false},
                          {DesktopServices::Answer::Yes, true}};
    for (const Step& step : steps) {
        services.messages.clear();
        services.answers.enqueue(step.answer);
        Zoom();
        // Each Zoom on an edited copy asks exactly once.
        ASSERT_EQ(services.messages.size(), 1);
        EXPECT_EQ(services.messages[0].text, QStringLiteral("Some data already exists in the summary. Do you want "
                                                            "to replace it with current data?"));
        EXPECT_EQ(services.messages[0].title, QStringLiteral("File Save"));
        EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::YesNoCancel);
        EXPECT_EQ(AllTexts(Fa()), step.replaced ? AllTexts(Sheet()) : edited);
    }
    // Replaced: the flag is down and the next Zoom asks nothing.
    EXPECT_FALSE(Summary().ZoomWindow()->Edited());
    services.messages.clear();
    Zoom();
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(DeprZoomWindowTest, MoveUpAndDownStayAmongTheItems)
{
    Zoom();
    // Each item row reads as number plus title, so a move shows that the number travels with its
    // row; the total row gives its title only.
    auto titles = [this] {
        return QStringList({Fa().Text(1, 0) + Fa().Text(1, 1), Fa().Text(2, 0) + Fa().Text(2, 1),
                            Fa().Text(3, 0) + Fa().Text(3, 1), Fa().Text(4, 1)});
    };
    const QStringList start{QStringLiteral("1Van"), QStringLiteral("2Desk"), QStringLiteral("3Truck"),
                            QStringLiteral("Total")};
    struct Case {
        int row;
        const char* button;
        QStringList expected;
    };
    const Case cases[] = {
        {1, "cmd(4)", start},  // up from the first item
        {3, "cmd(5)", start},  // down from the last item
        {4, "cmd(4)", start},  // the total row stays
        {2, "cmd(4)", {QStringLiteral("2Desk"), QStringLiteral("1Van"), QStringLiteral("3Truck"), QStringLiteral("Total")}},
        {2, "cmd(5)", {QStringLiteral("1Van"), QStringLiteral("3Truck"), QStringLiteral("2Desk"), QStringLiteral("Total")}},
    };
    for (const Case& c : cases) {
        // Resets the grid to the worksheet's order before each case, so moves do not pile up.
        Summary().ZoomWindow()->ReplaceData(Sheet(), 0, false);
        SelectFaRow(c.row);
        // cmd(4) moves up and cmd(5) down; a refused move leaves the order as it was.
        ZoomClick(c.button);
        EXPECT_EQ(titles(), c.expected) << c.button << " on row " << c.row;
    }
    // The moved row stays selected, so it can be moved again.
    EXPECT_EQ(Summary().ZoomWindow()->Grid()->HighlightedRows(), std::vector<int>{3});
    // A move counts as an edit, just as a typed title does.
    EXPECT_TRUE(Summary().ZoomWindow()->Edited());

    // Columns and areas are for copying: no moves then.
    for (const char* option : {"optRC(1)", "optRC(2)"}) {
        // Column or area selection disables both move buttons.
        QTest::mouseClick(Summary().ZoomWindow()->findChild<QRadioButton*>(QString::fromLatin1(option)), Qt::LeftButton);
        EXPECT_FALSE(Summary().ZoomWindow()->findChild<QAbstractButton*>(QStringLiteral("cmd(4)"))->isEnabled());
        EXPECT_FALSE(Summary().ZoomWindow()->findChild<QAbstractButton*>(QStringLiteral("cmd(5)"))->isEnabled());
    }
}

TEST_F(DeprZoomWindowTest, SaveAllAndOpenRoundTrip)
{
    Zoom();
    // The edit makes the window's data differ from the Summary page's before saving.
    EditFa(2, 1, QStringLiteral("Oak desk"));
    const QString saved = AllTexts(Fa());
    const QString path = DeprFolder() + QStringLiteral("/Assets 2001.twg");
    // The queued name answers the Save As dialog that cmd(6) opens.
    services.saveFileNames.enqueue(path);
    ZoomClick("cmd(6)");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(services.fileDialogs.back().title, QStringLiteral("Save As"));
    EXPECT_EQ(services.fileDialogs.back().folder, DeprFolder());
    EXPECT_EQ(services.fileDialogs.back().filter, QStringLiteral("Depreciations Grid File (*.twg)"));
    // The title now names the file without a star, since the grid matches it.
    EXPECT_EQ(Summary().ZoomWindow()->windowTitle(), QStringLiteral("Depreciations Summary [Assets 2001.twg]"));
    EXPECT_TRUE(services.messages.isEmpty());

    // Saving over it asks; No keeps the file as it was.
    services.answers << DesktopServices::Answer::No;
    // The No queued above answers the overwrite question; the queued name answers the dialog.
    services.saveFileNames.enqueue(path);
    EditFa(2, 1, QStringLiteral("Pine desk"));
    ZoomClick("cmd(6)");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("File already exists. Overwrite anyway?"));
    EXPECT_EQ(services.messages[0].title, QStringLiteral("File Save"));
    GridModel onDisk;
    ASSERT_TRUE(LoadGridFile(path, onDisk));
    // The file still holds the first save, with "Oak desk" rather than "Pine desk".
    EXPECT_EQ(AllTexts(onDisk), saved);

    // Delete All asks (about the unsaved edit), empties the grid and forgets the file.
    services.messages.clear();
    services.answers << DesktopServices::Answer::Discard;
    // Delete All asks because "Pine desk" is unsaved, and Discard lets it go.
    ZoomClick("cmd(3)");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text,
              QStringLiteral("Do you want to save the changes to the depreciation worksheet \"Assets 2001.twg\"?"));
    // Only the header and one empty row remain.
    EXPECT_EQ(Fa().Rows(), 2);
    EXPECT_EQ(Summary().ZoomWindow()->windowTitle(), QStringLiteral("Depreciations Summary"));

    // Open brings every cell back, header and item numbers included.
    services.openFileNames.enqueue(path);
    ZoomClick("cmd(1)");
    EXPECT_EQ(services.fileDialogs.back().title, QStringLiteral("Open"));
    // Every saved cell, "Oak desk" included, is back.
    EXPECT_EQ(AllTexts(Fa()), saved);
    // The total row's colour comes back with the texts.
    EXPECT_EQ(Fa().Cell(4, 3).foreground, kDeprTotalColor);
    EXPECT_EQ(Summary().ZoomWindow()->windowTitle(), QStringLiteral("Depreciations Summary [Assets 2001.twg]"));
    // A file opened there does not go back to the Summary page.
    EXPECT_EQ(Sheet().Text(2, 1), QStringLiteral("Desk"));
}

TEST_F(DeprZoomWindowTest, BadFilesAndFailedSavesChangeNothing)
{
    services.saveFileNames.enqueue(DeprFolder() + QStringLiteral("/saved.twg"));
    // With the Summary page saved, the zoom title carries no unsaved star, so the captions below
    // compare against the plain title.
    ASSERT_TRUE(Summary().Save());  // nothing unsaved to ask about
    Zoom();
    const QString before = AllTexts(Fa());
    // The folder may not exist before the first file is written into it.
    QDir().mkpath(DeprFolder());
    // Writes raw bytes into the folder, for files no save would produce.
    auto write = [this](const char* name, const QByteArray& bytes) {
        const QString path = DeprFolder() + u'/' + QString::fromLatin1(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    struct Case {
        QString path;
        const char* message;  // start of the warning; empty: nothing at all
    };
    // The cut-off file cannot be read, the 2 × 2 grid reads but has too few columns for a
    // worksheet, and the missing file brings no warning at all.
    const Case cases[] = {
        {write("cut.twg", "{\"format\": \"quillmark-grid\", \"version\": 1, \"rows\": 2"), "The file \""},
        {write("narrow.twg", SerializeGrid(GridModel(2, 2))), "The file \"narrow.twg\" is not a depreciation worksheet"},
        {DeprFolder() + QStringLiteral("/missing.twg"), ""},
    };
    for (const Case& c : cases) {
        services.messages.clear();
        services.openFileNames.enqueue(c.path);
        ZoomClick("cmd(1)");
        // None of them replaces the grid.
        EXPECT_EQ(AllTexts(Fa()), before) << c.path.toStdString();
        if (*c.message) {
            ASSERT_EQ(services.messages.size(), 1) << c.path.toStdString();
            EXPECT_TRUE(services.messages[0].text.startsWith(QString::fromLatin1(c.message)))
                << services.messages[0].text.toStdString();
        } else {
            EXPECT_TRUE(services.messages.isEmpty());
        }
        EXPECT_EQ(Summary().ZoomWindow()->windowTitle(), QStringLiteral("Depreciations Summary"));
    }

    // A save that cannot be written says so and names no file.
    services.messages.clear();
    // dir is the fixture's folder; the named subfolder is never made, so the save has nowhere to
    // write.
    const QString nowhere = dir.filePath(QStringLiteral("no such folder/assets.twg"));
    services.saveFileNames.enqueue(nowhere);
    ZoomClick("cmd(6)");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].text.startsWith(QStringLiteral("The file \"") + nowhere + QStringLiteral("\" cannot be saved.")));
    // No file is left behind.
    EXPECT_FALSE(QFile::exists(nowhere));
    // The title stays without a file name.
    EXPECT_EQ(Summary().ZoomWindow()->windowTitle(), QStringLiteral("Depreciations Summary"));
}

TEST_F(DeprZoomWindowTest, EditedWorksheetIsMarkedAndAskedAbout)
{
    DeprZoomWindow* zoom = Zoom();
    const QString path = DeprFolder() + QStringLiteral("/Assets.twg");
    services.saveFileNames.enqueue(path);
    // The save writes the copy just as the Summary page has it.
    ZoomClick("cmd(6)");
    EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Depreciations Summary [Assets.twg]"));
    // The file holds the Summary page's worksheet as it stands: the end asks nothing.
    EXPECT_FALSE(Summary().Modified());
    services.messages.clear();
    // MayEnd, the check made at the end, passes without asking.
    EXPECT_TRUE(MayEnd());
    EXPECT_TRUE(services.messages.isEmpty());

    // Reads the file back so its content can be compared with the grid.
    auto onDisk = [&path, this] {
        GridModel grid;
        EXPECT_TRUE(LoadGridFile(path, grid));
        return AllTexts(grid);
    };
    const QString question =
        QStringLiteral("Do you want to save the changes to the depreciation worksheet \"Assets.twg\"?");
    struct Edit {
        const char* what;
        std::function<void()> make;
    };
    // Two kinds of edit, each checked against every way of discarding it.
    const Edit edits[] = {
        {"a title edited", [this] { EditFa(1, 1, QStringLiteral("Delivery van")); }},
        {"a row moved",
         [this] {
             SelectFaRow(2);
             ZoomClick("cmd(4)");
         }},
    };
    struct Discard {
        const char* what;
        std::function<bool()> run;  // true when the grid went
    };
    // Each entry returns true only if the grid was let go, so after a cancelled question it gives
    // false.
    const Discard discards[] = {
        {"Open", [&] {
             services.openFileNames.enqueue(path);
             ZoomClick("cmd(1)");
             return !zoom->Modified();
         }},
        {"Delete All", [&] {
             ZoomClick("cmd(3)");
             return Fa().Rows() == 2;
         }},
        {"the end", [this] { return MayEnd(); }},
    };
    for (const Edit& edit : edits) {
        // Reopening the file starts each edit from the saved grid under an unmarked title.
        services.openFileNames.enqueue(path);
        ZoomClick("cmd(1)");
        ASSERT_EQ(zoom->windowTitle(), QStringLiteral("Depreciations Summary [Assets.twg]")) << edit.what;
        const QString saved = onDisk();
        edit.make();
        // The star inside the brackets marks an edit not yet in the file.
        EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Depreciations Summary [Assets.twg*]")) << edit.what;
        const QString edited = AllTexts(Fa());
        ASSERT_NE(edited, saved) << edit.what;

        // Every way of discarding it asks; Cancel keeps everything.
        for (const Discard& discard : discards) {
            services.messages.clear();
            services.answers.enqueue(DesktopServices::Answer::Cancel);
            // No file dialog opens, because the question comes before any file is chosen.
            const qsizetype dialogs = services.fileDialogs.size();
            EXPECT_FALSE(discard.run()) << edit.what << ", " << discard.what;
            ASSERT_EQ(services.messages.size(), 1) << edit.what << ", " << discard.what;
            EXPECT_EQ(services.messages[0].text, question);
            EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::SaveDiscardCancel);
            EXPECT_EQ(services.fileDialogs.size(), dialogs) << discard.what;
            EXPECT_EQ(AllTexts(Fa()), edited) << edit.what << ", " << discard.what;
            EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Depreciations Summary [Assets.twg*]"));
        }
        services.openFileNames.clear();  // the cancelled Open never asked for its file
        // Save at the end writes the file just opened and edited, without a dialog.
        services.messages.clear();
        // Save, given to the end's question, writes to Assets.twg, the file the title names.
        services.answers.enqueue(DesktopServices::Answer::Save);
        const qsizetype dialogs = services.fileDialogs.size();
        EXPECT_TRUE(MayEnd()) << edit.what;
        EXPECT_EQ(services.fileDialogs.size(), dialogs);
        EXPECT_EQ(onDisk(), edited) << edit.what;
        // The star goes once the file holds the edit.
        EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Depreciations Summary [Assets.twg]"));
    }
}

TEST_F(DeprZoomWindowTest, RefusedOrCutFilesAreNotSavedOverUnasked)
{
    services.saveFileNames.enqueue(DeprFolder() + QStringLiteral("/saved.twg"));
    ASSERT_TRUE(Summary().Save());  // nothing unsaved to ask about
    DeprZoomWindow* zoom = Zoom();
    GridModel longTitle = Fa();
    // The copy's title runs 100 characters over the cell limit, which gives a file that is cut
    // when read.
    longTitle.SetText(2, 1, QString(kMaxCellChars + 100, u'x'));
    QByteArray newer = SerializeGrid(Fa());
    ASSERT_TRUE(newer.contains("\"version\": 1,"));
    // Raising the version number gives a file the program refuses as too new.
    newer.replace("\"version\": 1,", "\"version\": 99,");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString warning;  // part of it
        QString caption;
    };
    // Refused, the newer file leaves the title without a name. The cut file is taken up under its
    // name with a star, since what was read differs from the file.
    const Case cases[] = {
        {"newer.twg", newer, QStringLiteral("The grid file was written by a newer version of the program"),
         QStringLiteral("Depreciations Summary")},
        {"long.twg", SerializeGrid(longTitle),
         QStringLiteral("The file \"long.twg\" was cut when read. Some cells held more than 32,767 characters"),
         QStringLiteral("Depreciations Summary [long.twg*]")},
    };
    for (const Case& c : cases) {
        const QString path = DeprFolder() + u'/' + QString::fromLatin1(c.name);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        services.messages.clear();
        services.openFileNames.enqueue(path);
        ZoomClick("cmd(1)");
        ASSERT_EQ(services.messages.size(), 1) << c.name;
        EXPECT_TRUE(services.messages[0].text.contains(c.warning)) << services.messages[0].text.toStdString();
        EXPECT_EQ(zoom->windowTitle(), c.caption);

        // The next Save asks for a name; cancelled, it leaves the file as it was.
        const qsizetype dialogs = services.fileDialogs.size();
        QAction* save = zoom->findChild<QAction*>(QStringLiteral("mnuFaSave"));
        ASSERT_NE(save, nullptr);
        // For either file mnuFaSave opens Save As instead of writing; no name is queued, so the
        // dialog gives none and nothing is saved.
        save->trigger();
        ASSERT_EQ(services.fileDialogs.size(), dialogs + 1) << c.name;
        EXPECT_EQ(services.fileDialogs.back().title, QStringLiteral("Save As"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file's bytes are unchanged.
        EXPECT_EQ(file.readAll(), c.bytes) << c.name;
    }
    // What was read of the cut file is kept, cut to 32,767 characters, and counts as unsaved.
    EXPECT_EQ(Fa().Text(2, 1), QString(kMaxCellChars, u'x'));
    EXPECT_TRUE(zoom->Modified());
}

TEST_F(DeprZoomWindowTest, GeometryIsKeptUnderItsOwnKey)
{
    DeprZoomWindow* zoom = Zoom();
    // Nothing stored: 5000 x 3000 twips, at least 5000 x 3300 inside.
    EXPECT_GE(zoom->width(), 333);
    EXPECT_GE(zoom->height(), 220);
    zoom->resize(700, 400);
    // cmd(0) hides the window and stores its size and position under frmZoomDepr.
    ZoomClick("cmd(0)");
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_EQ(settings->GetRegValue(u"frmZoomDepr", u"WIDTH"), QStringLiteral("700"));
    EXPECT_EQ(settings->GetRegValue(u"frmZoomDepr", u"HEIGHT"), QStringLiteral("400"));
    EXPECT_FALSE(settings->GetRegValue(u"frmZoomDepr", u"TOP").isEmpty());

    // The data stay for the next Zoom, which asks nothing while unedited.
    services.messages.clear();
    // The same window comes back visible with its copy; being unedited, it asks nothing.
    Zoom();
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_TRUE(services.messages.isEmpty());

    // A new window reads the stored size.
    DeprZoomWindow other(*context, window.get());
    EXPECT_EQ(other.size(), QSize(700, 400));
}

}  // namespace
