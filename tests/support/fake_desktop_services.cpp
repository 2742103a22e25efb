/*
 * Implements the scripted desktop. Each dialog call records what was asked and takes its answer
 * from the matching queue, falling back to a cancel-like answer when that queue is empty. Print
 * and preview output goes to PDF files only when a path is set. Progress windows are Recorder
 * objects that share counters with the fake, so a message can tell whether one is still open.
 */
#include "support/fake_desktop_services.h"

#include <QElapsedTimer>

#include <algorithm>

#include <QPrinter>

DesktopServices::Answer FakeDesktopServices::Message(const QString& text, const QString& title, Icon icon,
                                                     Buttons buttons)
{
    // overProgress is true while any Recorder from ShowProgress is still alive.
    messages.append({text, title, icon, buttons, openProgressWindows > 0});
    if (!answers.isEmpty())
        return answers.dequeue();
    // With no queued answer, an Ok-only box gets Ok and any other box gets Cancel.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

QString FakeDesktopServices::OpenFileName(const FileDialog& dialog)
{
    fileDialogs.append(dialog);
    // An empty queue gives an empty name, as a cancelled dialog would.
    return openFileNames.isEmpty() ? QString() : openFileNames.dequeue();
}

QString FakeDesktopServices::SaveFileName(const FileDialog& dialog)
{
    fileDialogs.append(dialog);
    return saveFileNames.isEmpty() ? QString() : saveFileNames.dequeue();
}

std::optional<QString> FakeDesktopServices::InputText(const QString&, const QString&, const QString&)
{
    // The queue holds optionals, so a queued nullopt and an empty queue both read as a cancelled
    // prompt.
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

bool FakeDesktopServices::ChoosePrinter(QPrinter& printer, const QString& title)
{
    printDialogs.append(title);
    // Without printToFile, an accepted dialog leaves the printer as it was.
    if (printAccepted && !printToFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
    }
    return printAccepted;
}

void FakeDesktopServices::PrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint)
{
    ++previews;
    // With no file the preview is counted, but paint is never called.
    if (previewToFile.isEmpty())
        return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(previewToFile);
    paint(printer);
}

std::unique_ptr<ProgressWindow> FakeDesktopServices::ShowProgress(const QString& label, const QString& /*title*/)
{
    struct Recorder final : ProgressWindow {
        explicit Recorder(FakeDesktopServices& fake) : fake(fake)
        {
            clock.start();
            // The open count rises here and falls in the destructor, so it equals the number of
            // live windows; the fake must outlive each window it returned.
            ++fake.openProgressWindows;
        }
        ~Recorder() override { --fake.openProgressWindows; }
        bool Step(int done, int total) override
        {
            fake.longestProgressGapMs = std::max(fake.longestProgressGapMs, clock.restart());
            fake.progressSteps.append({done, total});
            // progressSteps is shared by all windows. With cancelAtProgressStep 3, the first two
            // steps return true and the third returns false, whichever window takes it.
            return fake.cancelAtProgressStep == 0 || fake.progressSteps.size() < fake.cancelAtProgressStep;
        }
        void FinalStage(const QString& label) override { fake.progressFinalStages.append(label); }
        FakeDesktopServices& fake;
        QElapsedTimer clock;
    };
    progressLabels.append(label);
    return std::make_unique<Recorder>(*this);
}
