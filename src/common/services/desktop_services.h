#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

// A progress window with Cancel for work that takes a while. It appears only
// when the work lasts; each step lets pending window events run.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Shows done of total; false once the user has pressed Cancel.
    virtual bool Step(int done, int total) = 0;
    // From here on the work runs to its end: Cancel goes and label shows.
    virtual void FinalStage(const QString& /*label*/) {}
};

// Everything a page needs from the desktop: message boxes, file dialogs, the
// input box, the clipboard, the browser and other programs, the print dialog
// and print preview, the busy cursor.
// Pages call only this interface, so every dialog can be answered by a
// scripted fake in headless tests.
class DesktopServices {
public:
    enum class Icon { None, Information, Warning, Question, Critical };
    enum class Buttons { Ok, YesNo, YesNoCancel, SaveDiscardCancel };
    enum class Answer { Ok, Yes, No, Cancel, Save, Discard };

    struct FileDialog {
        QString title;
        QString folder;            // start folder
        QString fileName;          // proposed name, may be empty
        QString filter;            // Qt filter text, e.g. "Reports (*.twg)"
        QString defaultSuffix;     // without the dot
    };

    virtual ~DesktopServices() = default;

    // Shows a message box; an empty title gives the program's own title.
    virtual Answer Message(const QString& text, const QString& title, Icon icon, Buttons buttons) = 0;
    // The chosen path, or empty when the user cancelled.
    virtual QString OpenFileName(const FileDialog& dialog) = 0;
    // Save dialogs do not ask about an existing file: the caller asks its own question.
    virtual QString SaveFileName(const FileDialog& dialog) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> InputText(const QString& prompt, const QString& title, const QString& initial) = 0;

    virtual QString ClipboardText() const = 0;
    virtual void SetClipboardText(const QString& text) = 0;
    // A picture with a text alternative (charts copy both).
    virtual void SetClipboardImage(const QImage& image, const QString& text) = 0;

    // Hands an address (web or local file) to the desktop's default application.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Full path of a program found on PATH, or empty.
    virtual QString FindProgram(const QString& name) const = 0;
    // Starts a program detached from this one; false when it could not start.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;

    // The system print dialog for printer; true when the user chose to print.
    // A desktop without printing (the default) prints nothing.
    virtual bool ChoosePrinter(QPrinter& /*printer*/, const QString& /*title*/) { return false; }
    // A preview of the pages paint draws on a printer; the user may print
    // from it. Returns when the preview is closed.
    virtual void PrintPreview(QPrinter& /*printer*/, const std::function<void(QPrinter&)>& /*paint*/) {}

    virtual void Beep() = 0;
    virtual void SetBusy(bool busy) = 0;

    // A progress window for long work; it closes when the returned object goes.
    // The default shows nothing and is never cancelled.
    virtual std::unique_ptr<ProgressWindow> ShowProgress(const QString& /*label*/, const QString& /*title*/)
    {
        struct Silent final : ProgressWindow {
            bool Step(int, int) override { return true; }
        };
        return std::make_unique<Silent>();
    }

    // A question over a list the user looks over before going on (one item
    // a line, scrolling when long); true when the user goes on. The default
    // asks it in a Yes/No message box with the lines below the text.
    virtual bool ConfirmList(const QString& text, const QStringList& lines, const QString& title)
    {
        return Message(text + QStringLiteral("\n\n") + lines.join(u'\n'), title, Icon::Question, Buttons::YesNo)
               == Answer::Yes;
    }

    // Conveniences over Message().
    void Warn(const QString& text, const QString& title = {})
    {
        Message(text, title, Icon::Warning, Buttons::Ok);
    }
    void Inform(const QString& text, const QString& title = {})
    {
        Message(text, title, Icon::Information, Buttons::Ok);
    }
    // Yes/No/Cancel question; true only on Yes.
    bool AskYes(const QString& text, const QString& title = {}, Buttons buttons = Buttons::YesNoCancel)
    {
        return Message(text, title, Icon::Question, buttons) == Answer::Yes;
    }
};

// Shows the busy cursor for the lifetime of the guard.
class BusyCursor {
public:
    explicit BusyCursor(DesktopServices& services) : services_(services) { services_.SetBusy(true); }
    ~BusyCursor() { services_.SetBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    DesktopServices& services_;
};
