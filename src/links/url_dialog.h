#pragma once

#include <QDialog>

class DesktopServices;
class QLineEdit;

// frmURL: the title and web address of one link, "Add URL" or "Edit URL".
// Modal, centred on the screen, without a close box: it ends with OK or
// Cancel. OK takes only a complete entry with a web address.
class UrlDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };

    UrlDialog(Mode mode, const QString& url, const QString& title, DesktopServices& services,
              QWidget* parent = nullptr);

    // The entry as the list keeps it (control characters blanked, trimmed).
    QString Url() const;
    QString Title() const;

    // The Click of "OK": closes only when the entry is complete and the
    // address is a web address; otherwise says what is missing.
    void Ok();

private:
    DesktopServices& services_;
    QLineEdit* txtURL_ = nullptr;
    QLineEdit* txtTitle_ = nullptr;
};
