/*
 * Makes labels and strips a caption's mnemonic marks and closing colon so it reads plainly.
 */
#include "common/widgets/labels.h"

#include <QLabel>

QLabel* MakeLabel(const QString& caption, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QString CaptionText(QString caption)
{
    // Example: "&Save && Quit:" becomes "Save & Quit".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    caption = caption.trimmed();
    if (caption.endsWith(u':'))
        caption.chop(1);
    return caption;
}
