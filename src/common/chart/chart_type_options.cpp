/*
 * Builds a horizontal row of two radio buttons in one exclusive group, each of which sets the
 * chart model's type when it is turned on. Checking the first button at the end fires its toggled
 * handler, so the chart takes the first type at once.
 */
#include "common/chart/chart_type_options.h"

#include "common/chart/chart_view.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

QString TypeCaption(ChartType type)
{
    switch (type) {
    case ChartType::Bar: return QStringLiteral("Bar");
    case ChartType::Line: return QStringLiteral("Line");
    case ChartType::Pie: return QStringLiteral("Pie");
    }
    // A value outside the three enumerators gives an empty caption.
    return QString();
}

}  // namespace

QHBoxLayout* MakeChartTypeOptions(ChartView* chart, const QString& name, ChartType first, ChartType second,
                                  QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* group = new QButtonGroup(parent);
    int index = 0;
    for (ChartType type : {first, second}) {
        auto* option = new QRadioButton(TypeCaption(type), parent);
        option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index++));
        option->setAccessibleName(TypeCaption(type));
        group->addButton(option);
        row->addWidget(option);
        // Using chart as the context object ends the connection when the chart is destroyed.
        QObject::connect(option, &QRadioButton::toggled, chart, [chart, type](bool on) {
            if (on)
                chart->Model().SetType(type);
        });
    }
    row->addStretch();
    // This must come after the connects so that the first button's toggled signal reaches the
    // model.
    group->buttons().constFirst()->setChecked(true);
    return row;
}
