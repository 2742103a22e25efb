#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// An up/down control: two small arrow buttons beside the label whose number
// they change. It holds no value; the page decides what a step does. To a
// screen reader it is a spin box whose value is the text the page shows
// beside it (SetValueText).
class UpDown : public QWidget {
    Q_OBJECT
public:
    // name: objectName ("UpDown1"); label: the visible label of the value,
    // which gives the accessible names.
    UpDown(const QString& name, const QString& label, QWidget* parent = nullptr);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

    // Where the value the arrows change is shown (a label or a field's text).
    void SetValueText(std::function<QString()> text) { valueText_ = std::move(text); }
    QString ValueText() const { return valueText_ ? valueText_() : QString(); }

signals:
    void Up();
    void Down();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Step(bool up);

    std::function<QString()> valueText_;
    QToolButton* up_;
    QToolButton* down_;
};
