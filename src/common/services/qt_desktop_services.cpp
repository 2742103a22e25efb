/*
 * Implements the desktop interface with Qt widgets: each call builds a dialog owned by parent_,
 * runs it modally with exec and turns its result into the interface's values. parent_ is the only
 * window every dialog hangs from, and busyDepth_ counts nested busy requests, so guards inside
 * guards change the cursor once. Long work gets a QProgressDialog wrapper that the caller owns and
 * drops when done. PreviewGeometry is a free function that sizes the print preview.
 */
#include "common/services/qt_desktop_services.h"

#include "common/services/app_title.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QToolBar>

#include <algorithm>

DesktopServices::Answer QtDesktopServices::Message(const QString& text, const QString& title, Icon icon,
                                                   Buttons buttons)
{
    QMessageBox box(parent_);
    box.setWindowTitle(title.isEmpty() ? AppTitle() : title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::SaveDiscardCancel:
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        break;
    }
    // Any result not mapped above, Cancel included, reads as Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Save: return Answer::Save;
    case QMessageBox::Discard: return Answer::Discard;
    default: return Answer::Cancel;
    }
}

// Joins folder and proposed name with "/", so "C:/Data" and "a.twg" give "C:/Data/a.twg"; an empty
// name gives the folder alone and an empty folder gives the name alone.
static QString StartPath(const DesktopServices::FileDialog& d)
{
    if (d.fileName.isEmpty())
        return d.folder;
    return d.folder.isEmpty() ? d.fileName : d.folder + QLatin1Char('/') + d.fileName;
}

bool QtDesktopServices::ConfirmList(const QString& text, const QStringList& lines, const QString& title)
{
    QDialog dialog(parent_);
    dialog.setWindowTitle(title.isEmpty() ? AppTitle() : title);
    auto* label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    auto* list = new QListWidget(&dialog);
    list->addItems(lines);
    list->setAccessibleName(text);
    list->setWordWrap(true);
    list->setAlternatingRowColors(true);
    // At least fifty "M" widths wide, so typical file names or items fit on one line before
    // wrapping.
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(u'M') * 50);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    // Focus on Yes, so Enter or Space goes on without reaching for the mouse.
    buttons->button(QDialogButtonBox::Yes)->setFocus();
    // Only Yes accepts; No, Escape or closing the window reject and give false.
    return dialog.exec() == QDialog::Accepted;
}

QString QtDesktopServices::OpenFileName(const FileDialog& d)
{
    return QFileDialog::getOpenFileName(parent_, d.title, StartPath(d), d.filter);
}

QString QtDesktopServices::SaveFileName(const FileDialog& d)
{
    QFileDialog dialog(parent_, d.title, StartPath(d), d.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(d.defaultSuffix);
    // The pages ask their own "overwrite?" question; the dialog must not ask it first.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog, or one that somehow returns no file, gives an empty path, which callers
    // take as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDesktopServices::InputText(const QString& prompt, const QString& title,
                                                    const QString& initial)
{
    bool ok = false;
    QString text = QInputDialog::getText(parent_, title.isEmpty() ? AppTitle() : title, prompt,
                                         QLineEdit::Normal, initial, &ok);
    // ok is false only on Cancel, so an accepted empty text comes back as an empty string, not as
    // nothing.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDesktopServices::ClipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

void QtDesktopServices::SetClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void QtDesktopServices::SetClipboardImage(const QImage& image, const QString& text)
{
    // setMimeData hands ownership to the clipboard, so the data is made with new and never deleted
    // here; the text part is added only when there is one.
    auto* mime = new QMimeData;
    mime->setImageData(image);
    if (!text.isEmpty())
        mime->setText(text);
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool QtDesktopServices::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QString QtDesktopServices::FindProgram(const QString& name) const
{
    return QStandardPaths::findExecutable(name);
}

bool QtDesktopServices::StartProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool QtDesktopServices::ChoosePrinter(QPrinter& printer, const QString& title)
{
    QPrintDialog dialog(&printer, parent_);
    dialog.setWindowTitle(title);
    // Pages can be chosen; the highlighted area is chosen in the program's own window.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

void QtDesktopServices::PrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint)
{
    QPrintPreviewDialog dialog(&printer, parent_);
    // Qt opens it small, with its toolbar cut off; a page is readable only at a good part of the screen.
    QScreen* screen = parent_ && parent_->screen() ? parent_->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QSize least = dialog.minimumSizeHint();
        if (const auto* toolbar = dialog.findChild<QToolBar*>())
            least.setWidth(std::max(least.width(), toolbar->sizeHint().width() + 24));
        dialog.setGeometry(PreviewGeometry(screen->availableGeometry(), least));
    }
    // The preview may ask for the pages more than once (for example after a page setup change);
    // each time paint draws them anew. Capturing paint by reference holds because exec returns
    // before this function does.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* target) {
        paint(*target);
    });
    dialog.exec();
}

// Nine tenths of the screen, grown to least, then cut to the screen, so the screen always wins:
// 1920×1080 gives 1728×972, and a least 2000 wide gives 1920. The rectangle is then centred on the
// available area.
QRect PreviewGeometry(const QRect& available, const QSize& least)
{
    const QSize size = QSize(available.width() * 9 / 10, available.height() * 9 / 10)
                           .expandedTo(least)
                           .boundedTo(available.size());
    QRect geometry(QPoint(0, 0), size);
    geometry.moveCenter(available.center());
    return geometry;
}

void QtDesktopServices::Beep()
{
    QApplication::beep();
}

void QtDesktopServices::SetBusy(bool busy)
{
    // Only the first true sets the cursor and only the matching last false restores it; a false at
    // depth 0 is ignored, so the override cursor is never restored more times than it was set.
    if (busy) {
        if (busyDepth_++ == 0)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        if (--busyDepth_ == 0)
            QGuiApplication::restoreOverrideCursor();
    }
}

namespace {

// QProgressDialog, window-modal, shown once the work has lasted 300 ms.
// Before it shows, user input waits, so nothing else runs during the work.
class QtProgressWindow final : public ProgressWindow {
public:
    // The range starts at 0..0 until the first Step sets it. AutoReset and AutoClose are off, so
    // reaching the maximum neither hides nor resets the dialog: it stays until the object is
    // destroyed.
    QtProgressWindow(const QString& label, const QString& title, QWidget* parent)
        : dialog_(label, QStringLiteral("Cancel"), 0, 0, parent)
    {
        dialog_.setWindowTitle(title.isEmpty() ? AppTitle() : title);
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(300);
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
    }
    bool Step(int done, int total) override
    {
        // A negative total counts as 0 and done is clamped into range, so Step(7, 5) shows 5 of 5.
        if (dialog_.maximum() != total)
            dialog_.setMaximum(std::max(total, 0));
        dialog_.setValue(std::clamp(done, 0, std::max(total, 0)));
        // While the dialog is hidden, user input is held back so clicks cannot reach other
        // windows. Once it shows, all events run so Cancel can be pressed.
        QCoreApplication::processEvents(dialog_.isVisible() ? QEventLoop::AllEvents
                                                            : QEventLoop::ExcludeUserInputEvents);
        return !dialog_.wasCanceled();
    }
    void FinalStage(const QString& label) override
    {
        dialog_.setLabelText(label);
        // Removing the button leaves wasCanceled as it was, so Step keeps returning true unless
        // Cancel came first.
        dialog_.setCancelButton(nullptr);
    }

private:
    QProgressDialog dialog_;
};

}  // namespace

std::unique_ptr<ProgressWindow> QtDesktopServices::ShowProgress(const QString& label, const QString& title)
{
    // The dialog hangs from parent_; dropping the returned pointer destroys it, which closes the
    // window.
    return std::make_unique<QtProgressWindow>(label, title, parent_);
}
