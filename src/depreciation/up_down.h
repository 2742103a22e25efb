#pragma once

#include <QWidget>

class QToolButton;

// An up/down control: two small arrow buttons beside the label whose number
// they change. It holds no value; the page decides what a step does.
class UpDown : public QWidget {
    Q_OBJECT
public:
    // name: objectName ("UpDown1"); label: the visible label of the value,
    // which gives the accessible names.
    UpDown(const QString& name, const QString& label, QWidget* parent = nullptr);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    void Up();
    void Down();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};
