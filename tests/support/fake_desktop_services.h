#pragma once

#include "common/services/desktop_services.h"

#include <QList>
#include <QQueue>
#include <QSet>

// Scripted desktop for headless tests: queued answers for message boxes and
// dialogs, and a record of everything the program showed or opened.
class FakeDesktopServices final : public DesktopServices {
public:
    struct ShownMessage {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
        bool overProgress = false;  // a progress window was still open under it
    };

    // Answers given to the next message boxes, in order; when none is queued
    // a box is answered with Ok (for Ok boxes) or Cancel.
    QQueue<Answer> answers;
    QQueue<QString> openFileNames;
    QQueue<QString> saveFileNames;
    QQueue<std::optional<QString>> inputs;
    QSet<QString> programsOnPath;     // names FindProgram() reports as found
    bool startSucceeds = true;

    QList<ShownMessage> messages;
    QList<FileDialog> fileDialogs;
    QList<QUrl> openedUrls;
    QList<QStringList> startedPrograms;   // program followed by its arguments
    // Print dialogs accept with printAccepted; a print then goes to the PDF
    // file printToFile (none when empty). Previews are drawn into the PDF
    // file previewToFile (not drawn when empty).
    bool printAccepted = true;
    QString printToFile;
    QString previewToFile;
    QStringList printDialogs;  // their titles
    int previews = 0;
    QString clipboard;
    QImage clipboardImage;
    int beeps = 0;
    int busyDepth = 0;
    // Progress windows: their labels, every step shown, and the step (counted
    // over all windows from 1) at which Cancel is pressed; 0 never.
    QStringList progressLabels;
    QList<std::pair<int, int>> progressSteps;
    int cancelAtProgressStep = 0;
    QStringList progressFinalStages;
    qint64 longestProgressGapMs = 0;
    int openProgressWindows = 0;  // from the window's start to a step, or between two steps

    Answer Message(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    QString OpenFileName(const FileDialog& dialog) override;
    QString SaveFileName(const FileDialog& dialog) override;
    std::optional<QString> InputText(const QString& prompt, const QString& title, const QString& initial) override;
    QString ClipboardText() const override { return clipboard; }
    void SetClipboardText(const QString& text) override { clipboard = text; }
    void SetClipboardImage(const QImage& image, const QString& text) override
    {
        clipboardImage = image;
        clipboard = text;
    }
    bool OpenUrl(const QUrl& url) override
    {
        openedUrls.append(url);
        return true;
    }
    QString FindProgram(const QString& name) const override
    {
        return programsOnPath.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        startedPrograms.append(QStringList{program} + arguments);
        return startSucceeds;
    }
    bool ChoosePrinter(QPrinter& printer, const QString& title) override;
    void PrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    void Beep() override { ++beeps; }
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    std::unique_ptr<ProgressWindow> ShowProgress(const QString& label, const QString& title) override;
};
