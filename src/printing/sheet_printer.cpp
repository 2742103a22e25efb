#include "printing/sheet_printer.h"

#include "common/format/number_format.h"
#include "common/services/app_title.h"
#include "common/sheet/sheet_view.h"
#include "printing/print_layout.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace {

// Page furniture in points (1/72 inch).
constexpr double kSideMargin = 54;     // 0.75 in left and right
constexpr double kBottomMargin = 72;   // 1 in below the sheet
constexpr double kHeaderTop = 36;      // the header starts 0.5 in from the top
constexpr double kFooterBottom = 36;   // the footer ends 0.5 in from the bottom
constexpr double kCellPadding = 3;
constexpr double kBodyPointSize = 9;
constexpr double kHeaderPointSize = 10;
// Screen widths are device-independent pixels at 96 per inch.
constexpr double kPointsPerPixel = 72.0 / 96.0;
constexpr int kDefaultColumnPixels = 64;
const QColor kHeadingFill(232, 232, 232);
const QColor kGridColor(128, 128, 128);

QColor ColorOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.typeId() == QMetaType::QBrush)
        return value.value<QBrush>().color();
    return {};
}

QFont PrintFont(double pointSize)
{
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    // No ligatures: a PDF reader then finds and copies "Effective" as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

}  // namespace

struct SheetPrinter::Metrics {
    double scale = 1;         // device units per point
    QSizeF paper;             // points
    QSizeF area;              // the sheet's space inside the margins, points
    double top = 0;           // the sheet's top edge, points
    double rowHeight = 0;     // points
    double headingHeight = 0;
    double rowHeadingWidth = 0;
    QFont body;
    QFont header;
};

SheetPrinter::SheetPrinter(const SheetView& view, const SheetPrintJob& job) : job_(job)
{
    const QAbstractItemModel* model = view.model();
    const Sheet& sheet = view.GetSheet();
    const int lastRow = std::min(job.area.last.row, model->rowCount());
    const int lastCol = std::min(job.area.last.col, model->columnCount());
    for (int col = std::max(1, job.area.first.col); col <= lastCol; ++col) {
        int width = sheet.ColumnWidth(col);
        if (width == 0 && !job.forcedColumns.contains(col))
            continue;  // hidden on screen, hidden on paper
        if (width <= 0)
            width = view.horizontalHeader()->defaultSectionSize() * 100 / std::max(1, view.Zoom());
        if (width <= 0)
            width = kDefaultColumnPixels;
        columns_.append(col);
        columnWidths_.append(width * kPointsPerPixel);
        captions_.append(model->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    for (int row = std::max(1, job.area.first.row); row <= lastRow; ++row) {
        rowHeadings_.append(model->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString());
        QList<Cell> line;
        line.reserve(columns_.size());
        for (int col : columns_) {
            const QModelIndex index = model->index(row - 1, col - 1);
            Cell cell;
            cell.text = model->data(index, Qt::DisplayRole).toString();
            const QVariant align = model->data(index, Qt::TextAlignmentRole);
            cell.align = align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
            if (job.color) {
                cell.background = ColorOf(model->data(index, Qt::BackgroundRole));
                cell.foreground = ColorOf(model->data(index, Qt::ForegroundRole));
            }
            cell.bold = model->data(index, Qt::FontRole).value<QFont>().bold();
            line.append(cell);
        }
        cells_.append(line);
    }
}

SheetPrinter::Metrics SheetPrinter::Measure(QPagedPaintDevice& device) const
{
    Metrics m;
    m.scale = device.logicalDpiY() / 72.0;
    m.paper = device.pageLayout().fullRect(QPageLayout::Point).size();
    m.top = job_.topMarginInches * 72;
    m.area = QSizeF(std::max(72.0, m.paper.width() - 2 * kSideMargin),
                    std::max(72.0, m.paper.height() - m.top - kBottomMargin));
    m.body = PrintFont(kBodyPointSize);
    m.header = PrintFont(kHeaderPointSize);
    const QFontMetricsF fm(m.body, &device);
    m.rowHeight = fm.height() / m.scale + 2 * kCellPadding / 1.5;
    m.headingHeight = job_.columnTitles ? m.rowHeight : 0;
    if (job_.rowNumbers) {
        double widest = fm.horizontalAdvance(QStringLiteral("0"));
        for (const QString& heading : rowHeadings_)
            widest = std::max(widest, fm.horizontalAdvance(heading));
        m.rowHeadingWidth = widest / m.scale + 2 * kCellPadding;
    }
    return m;
}

QList<PrintPage> SheetPrinter::Pages(const Metrics& m) const
{
    PrintGrid grid;
    grid.rowCount = int(cells_.size());
    grid.columnWidths = columnWidths_;
    grid.rowHeight = m.rowHeight;
    grid.headingHeight = m.headingHeight;
    grid.rowHeadingWidth = m.rowHeadingWidth;
    return PaginateGrid(grid, m.area, job_.center);
}

int SheetPrinter::PageCount(QPagedPaintDevice& device)
{
    return int(Pages(Measure(device)).size());
}

int SheetPrinter::Print(QPagedPaintDevice& device, int fromPage, int toPage)
{
    device.setPageOrientation(QPageLayout::Portrait);
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    else
        device.setPageMargins(QMarginsF(0, 0, 0, 0));

    const Metrics metrics = Measure(device);
    const QList<PrintPage> pages = Pages(metrics);
    const int first = std::max(1, fromPage);
    const int last = toPage > 0 ? std::min(toPage, int(pages.size())) : int(pages.size());
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    int printed = 0;
    for (int number = first; number <= last; ++number) {
        if (printed > 0 && !device.newPage())
            break;
        PaintHeaderFooter(painter, metrics, number);
        PaintPage(painter, metrics, pages[number - 1], number);
        ++printed;
    }
    // A sheet with nothing to print still gives one page with its header.
    if (pages.isEmpty()) {
        PaintHeaderFooter(painter, metrics, 1);
        printed = 1;
    }
    painter.end();
    return printed;
}

QByteArray SheetPrinter::Pdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(job_.documentName);
        writer.setCreator(AppTitle());
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                                : QPageSize::A4));
        Print(writer);
    }
    return bytes;
}

void SheetPrinter::PaintHeaderFooter(QPainter& painter, const Metrics& m, int number) const
{
    const QString date = FormatDate(job_.date, u"mm/dd/yyyy");
    const double k = m.scale;
    const double left = kSideMargin;
    const double width = m.paper.width() - 2 * kSideMargin;
    QFont bold = m.header;
    bold.setBold(true);
    const QFontMetricsF fm(m.header, painter.device());
    const double lineHeight = fm.lineSpacing() / k;

    // Draws one section's lines from top (or upwards from bottom) with the given alignment.
    const auto drawSection = [&](const QList<HeaderLine>& lines, Qt::Alignment align, double top) {
        double y = top;
        for (const HeaderLine& line : lines) {
            double lineWidth = 0;
            for (const HeaderRun& run : line)
                lineWidth += QFontMetricsF(run.bold ? bold : m.header, painter.device()).horizontalAdvance(run.text) / k;
            double x = align == Qt::AlignLeft ? left : align == Qt::AlignRight ? left + width - lineWidth
                                                                               : left + (width - lineWidth) / 2;
            for (const HeaderRun& run : line) {
                painter.setFont(run.bold ? bold : m.header);
                const QFontMetricsF runMetrics(painter.font(), painter.device());
                painter.drawText(QPointF(x * k, y * k + runMetrics.ascent()), run.text);
                x += runMetrics.horizontalAdvance(run.text) / k;
            }
            y += lineHeight;
        }
    };
    painter.setPen(Qt::black);
    const HeaderSections header = ExpandHeaderFooter(job_.header, date, number);
    drawSection(header.left, Qt::AlignLeft, kHeaderTop);
    drawSection(header.center, Qt::AlignHCenter, kHeaderTop);
    drawSection(header.right, Qt::AlignRight, kHeaderTop);

    const HeaderSections footer = ExpandHeaderFooter(job_.footer, date, number);
    const auto footerTop = [&](const QList<HeaderLine>& lines) {
        return m.paper.height() - kFooterBottom - lines.size() * lineHeight;
    };
    drawSection(footer.left, Qt::AlignLeft, footerTop(footer.left));
    drawSection(footer.center, Qt::AlignHCenter, footerTop(footer.center));
    drawSection(footer.right, Qt::AlignRight, footerTop(footer.right));
}

void SheetPrinter::PaintPage(QPainter& painter, const Metrics& m, const PrintPage& page, int /*number*/) const
{
    const double k = m.scale;
    const auto box = [k](double x, double y, double w, double h) { return QRectF(x * k, y * k, w * k, h * k); };
    const double left = kSideMargin + page.left;
    const double top = m.top;
    QFont boldBody = m.body;
    boldBody.setBold(true);
    QPen gridPen(kGridColor);
    gridPen.setWidthF(0.5 * k);
    const double padding = kCellPadding * k;

    const auto drawText = [&](const QRectF& rect, const QString& text, Qt::Alignment align, const QFont& font) {
        painter.setFont(font);
        const QRectF inner = rect.adjusted(padding, 0, -padding, 0);
        const QString shown = QFontMetricsF(font, painter.device()).elidedText(text, Qt::ElideRight, inner.width());
        painter.drawText(inner, int(align | Qt::AlignVCenter), shown);
    };
    // Headings: grey boxes with a frame, whatever the grid lines.
    const auto drawHeading = [&](const QRectF& rect, const QString& text, Qt::Alignment align) {
        painter.fillRect(rect, kHeadingFill);
        painter.setPen(gridPen);
        painter.drawRect(rect);
        painter.setPen(Qt::black);
        drawText(rect, text, align, m.body);
    };

    double y = top;
    double x = left + m.rowHeadingWidth;
    if (job_.columnTitles) {
        if (m.rowHeadingWidth > 0)
            drawHeading(box(left, y, m.rowHeadingWidth, m.headingHeight), QString(), Qt::AlignCenter);
        for (int c = page.firstColumn; c < page.firstColumn + page.columnCount; ++c) {
            drawHeading(box(x, y, columnWidths_[c], m.headingHeight), captions_[c], Qt::AlignHCenter);
            x += columnWidths_[c];
        }
        y += m.headingHeight;
    }
    for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) {
        if (m.rowHeadingWidth > 0)
            drawHeading(box(left, y, m.rowHeadingWidth, m.rowHeight), rowHeadings_[r], Qt::AlignHCenter);
        x = left + m.rowHeadingWidth;
        const int lastColumn = page.firstColumn + page.columnCount;
        // Backgrounds and grid lines first: a long text may run over its empty neighbours.
        for (int c = page.firstColumn; c < lastColumn; ++c) {
            const QRectF rect = box(x, y, columnWidths_[c], m.rowHeight);
            if (cells_[r][c].background.isValid())
                painter.fillRect(rect, cells_[r][c].background);
            if (job_.gridLines) {
                painter.setPen(gridPen);
                painter.drawRect(rect);
            }
            x += columnWidths_[c];
        }
        x = left + m.rowHeadingWidth;
        for (int c = page.firstColumn; c < lastColumn; ++c) {
            const Cell& cell = cells_[r][c];
            const Qt::Alignment align = cell.align & Qt::AlignHorizontal_Mask;
            double width = columnWidths_[c];
            if (!(align & (Qt::AlignRight | Qt::AlignHCenter)))
                for (int next = c + 1; next < lastColumn && cells_[r][next].text.isEmpty(); ++next)
                    width += columnWidths_[next];
            painter.setPen(cell.foreground.isValid() ? cell.foreground : QColor(Qt::black));
            drawText(box(x, y, width, m.rowHeight), cell.text, align, cell.bold ? boldBody : m.body);
            x += columnWidths_[c];
        }
        y += m.rowHeight;
    }
}
