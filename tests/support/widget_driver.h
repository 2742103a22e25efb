#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Drives the controls under a root widget the way a user does, finding them
// by objectName. A fixture names its root and calls these.
class WidgetDriver {
protected:
    virtual ~WidgetDriver() = default;
    virtual QWidget* DriverRoot() const = 0;

    template <typename T> T* Find(const char* name) const
    {
        T* widget = DriverRoot()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The text of a field or a label.
    QString Text(const char* name) const
    {
        if (auto* edit = DriverRoot()->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        if (auto* label = DriverRoot()->findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text();
        ADD_FAILURE() << "no text control " << name;
        return {};
    }
    // Types text into a field as the user does, then leaves the field.
    void Type(const char* name, const QString& text)
    {
        QLineEdit* field = Find<QLineEdit>(name);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    // Picks a list item as the user does.
    void Choose(const char* name, const QString& item)
    {
        QComboBox* box = Find<QComboBox>(name);
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << name << " has no " << item.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
};
