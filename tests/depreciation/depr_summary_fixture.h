#pragma once

#include "depreciation/depr_add_dialog.h"
#include "depreciation/depr_summary_page.h"
#include "depreciation/depr_zoom_window.h"
#include "depreciation_fixture.h"

#include <QDir>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The depreciation tab with its summary worksheet: helpers that go through
// the item dialog as the user does.
class DeprSummaryFixture : public DepreciationFixture {
protected:
    DeprSummaryPage& Summary() const { return tab->Summary(); }
    const GridModel& Sheet() const { return Summary().Grid()->Grid(); }

    // The open item dialog, or nullptr.
    DeprAddDialog* Dialog() const
    {
        for (auto* dialog : window->findChildren<DeprAddDialog*>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Clicks an "Add to Summary" button on its page and returns the dialog.
    DeprAddDialog* OpenDialog(const char* button)
    {
        tabs.tabDpr2->setCurrentIndex(QByteArray(button) == "cmdDpr(4)" ? 0 : 1);
        Click(button);
        DeprAddDialog* dialog = Dialog();
        EXPECT_NE(dialog, nullptr) << button;
        if (dialog) {
            EXPECT_TRUE(dialog->isModal());
        }
        return dialog;
    }
    // Adds the current schedule of a page with the given entries; an empty
    // entry keeps what the dialog shows.
    void AddItem(const char* button, const QString& title, const QString& base = {}, const QString& start = {},
                 const QString& years = {})
    {
        if (!OpenDialog(button))
            return;
        Type("txtTitle", title);
        if (!base.isEmpty())
            Type("txtBase", base);
        if (!start.isEmpty())
            Type("txtStart", start);
        if (!years.isEmpty())
            Type("txtLife", years);
        ClickOk();
    }
    void ClickOk()
    {
        ASSERT_NE(Dialog(), nullptr);
        QTest::mouseClick(Dialog()->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Texts of a worksheet row from column `from` on.
    QStringList RowTexts(const GridModel& grid, int row, int from = 0) const
    {
        QStringList texts;
        for (int c = from; c < grid.Cols(); ++c)
            texts << grid.Text(row, c);
        return texts;
    }
    QString DeprFolder() const { return context->dataFolder + QStringLiteral("/Depr"); }
};
