/*
 * Builds the modal dialog for one link's address and title and checks the entry on OK. Both
 * getters return text cleaned by CleanLinkText, so the checks in Ok and what the caller stores see
 * the same text. The dialog closes by accept only after Ok passes, or by reject from Cancel.
 */
#include "links/url_dialog.h"

#include "common/services/desktop_services.h"
#include "links/link_address.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

UrlDialog::UrlDialog(Mode mode, const QString& url, const QString& title, DesktopServices& services, QWidget* parent)
    : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("frmURL"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("Add URL") : QStringLiteral("Edit URL"));
    // A fixed frame with a caption and no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    txtURL_ = new QLineEdit(url, this);
    txtURL_->setObjectName(QStringLiteral("txtURL"));
    txtURL_->setAccessibleName(QStringLiteral("URL:"));
    txtTitle_ = new QLineEdit(title, this);
    txtTitle_->setObjectName(QStringLiteral("txtTitle"));
    txtTitle_->setAccessibleName(QStringLiteral("Title:"));
    // The address box is at least sixty 'x' widths wide in the dialog's font; the fixed-size
    // layout then holds the dialog at its size hint.
    const int width = fontMetrics().horizontalAdvance(u'x') * 60;
    txtURL_->setMinimumWidth(width);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&URL:"), txtURL_);
    form->addRow(QStringLiteral("&Title:"), txtTitle_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(form);
    column->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    // Centred on the primary screen's free area; with no screen the dialog stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    (mode == Mode::Add ? txtURL_ : txtTitle_)->setFocus();
}

QString UrlDialog::Url() const
{
    return CleanLinkText(txtURL_->text());
}

QString UrlDialog::Title() const
{
    return CleanLinkText(txtTitle_->text());
}

void UrlDialog::Ok()
{
    // Text that is only blanks or control characters counts as empty because the getters trim;
    // e.g. a title of three spaces is refused.
    if (Url().isEmpty() || Title().isEmpty()) {
        services_.Message(QStringLiteral("Enter complete information then click OK button."), {},
                          DesktopServices::Icon::None, DesktopServices::Buttons::Ok);
        return;
    }
    // An address WebAddress refuses is reported, and its text is selected so it can be retyped at
    // once.
    if (!WebAddress(Url())) {
        services_.Warn(NotWebAddressMessage(Url()), windowTitle());
        txtURL_->setFocus();
        txtURL_->selectAll();
        return;
    }
    accept();
}
