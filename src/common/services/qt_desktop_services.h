#pragma once

#include "common/services/desktop_services.h"

#include <QRect>
#include <QSize>

class QWidget;

// Where a print preview opens on a screen's available area: nine tenths of
// it each way, centred, and never narrower or lower than least (its whole
// toolbar) unless the screen itself is.
QRect PreviewGeometry(const QRect& available, const QSize& least);

// The real desktop: QMessageBox, QFileDialog, QInputDialog, the clipboard,
// QDesktopServices, QProcess, QPrintDialog and QPrintPreviewDialog.
class QtDesktopServices final : public DesktopServices {
public:
    // Dialogs are centred over parent (may be null).
    explicit QtDesktopServices(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParentWidget(QWidget* parent) { parent_ = parent; }

    Answer Message(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    bool ConfirmList(const QString& text, const QStringList& lines, const QString& title) override;
    QString OpenFileName(const FileDialog& dialog) override;
    QString SaveFileName(const FileDialog& dialog) override;
    std::optional<QString> InputText(const QString& prompt, const QString& title, const QString& initial) override;
    QString ClipboardText() const override;
    void SetClipboardText(const QString& text) override;
    void SetClipboardImage(const QImage& image, const QString& text) override;
    bool OpenUrl(const QUrl& url) override;
    QString FindProgram(const QString& name) const override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    bool ChoosePrinter(QPrinter& printer, const QString& title) override;
    void PrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    void Beep() override;
    void SetBusy(bool busy) override;
    std::unique_ptr<ProgressWindow> ShowProgress(const QString& label, const QString& title) override;

private:
    QWidget* parent_ = nullptr;
    int busyDepth_ = 0;
};
