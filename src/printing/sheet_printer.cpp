/*
 * Turns a table view's print area into paper pages, on a printer or in a PDF. The constructor
 * copies the texts, alignment, colours and boldness of the area's printed rows and columns once,
 * so later changes to the view do not reach the print. Measure chooses the orientation and fit and
 * fills Metrics, all in points; Pages hands these to PaginateGrid. Print then paints each chosen
 * page's header, footer and grid, multiplying points by the device scale. Measure turns the device
 * it is given, so PageCount and Print both leave it in the job's orientation.
 */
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
// Fit to page width shrinks no further: a wider sheet goes on across pages.
constexpr double kMinimumFit = 0.4;
// Screen widths are device-independent pixels at 96 per inch.
constexpr double kPointsPerPixel = 72.0 / 96.0;
// Used for a column whose width reads as zero or less. Doubled, it is the least a stretched last
// column of a grid is cut to.
constexpr int kDefaultColumnPixels = 64;
// Fills every heading box, row or column, whether or not the job asks for grid lines; kGridColor
// frames those boxes too.
const QColor kHeadingFill(232, 232, 232);
const QColor kGridColor(128, 128, 128);

// Role data that is neither a QColor nor a QBrush gives an invalid colour, and so does a missing
// value.
QColor ColorOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.typeId() == QMetaType::QBrush)
        return value.value<QBrush>().color();
    return {};
}

// Keeps the application font's family and style and sets only the size; Measure passes the body
// size already multiplied by the fit.
QFont PrintFont(double pointSize)
{
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    // No ligatures: a PDF reader then finds and copies "Effective" as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

}  // namespace

// Filled by MeasureAt for one paper size and fit. Every length is in points and is multiplied by
// scale only when painted.
struct SheetPrinter::Metrics {
    double scale = 1;         // device units per point
    QSizeF paper;             // points
    QSizeF area;              // the sheet's space inside the margins, points
    double top = 0;           // the sheet's top edge, points
    double rowHeight = 0;     // points
    // Both stay zero when the caption row or the row-heading column is not printed; PaintPage
    // tests the width to leave that column out.
    double headingHeight = 0;
    double rowHeadingWidth = 0;
    QList<double> columnWidths;  // points, scaled and cut to the page
    QFont body;
    QFont header;
};

// columns_, columnWidths_ and captions_ stay parallel, and each row of cells_ holds one Cell per
// entry of columns_. Later code therefore indexes cells by position in columns_, never by sheet
// column.
SheetPrinter::SheetPrinter(const QTableView& view, const SheetPrintJob& job) : job_(job)
{
    const QAbstractItemModel* model = view.model();
    const auto* sheetView = dynamic_cast<const SheetView*>(&view);
    // A grid's headers are its labels: printed whenever the grid shows them.
    rowHeadings_ = sheetView ? job.rowNumbers : !view.verticalHeader()->isHidden();
    headingsAreLabels_ = !sheetView;
    columnTitles_ = job.columnTitles && (sheetView || !view.horizontalHeader()->isHidden());
    // The area is cut to the model's last row and column, and a first row or column below 1 starts
    // at 1, so an area lying wholly past the model prints no cells.
    const int lastRow = std::min(job.area.last.row, model->rowCount());
    const int lastCol = std::min(job.area.last.col, model->columnCount());
    for (int col = std::max(1, job.area.first.col); col <= lastCol; ++col) {
        const bool forced = job.forcedColumns.contains(col);
        int width = 0;
        if (sheetView) {
            width = sheetView->GetSheet().ColumnWidth(col);
            if (width == 0 && !forced)
                continue;  // hidden on screen, hidden on paper
            // A negative width, or a zero width on a forced column, becomes the header's default
            // section size times 100 divided by Zoom(). For example, 80 at a zoom of 125 gives 80
            // * 100 / 125 = 64.
            if (width <= 0)
                width = view.horizontalHeader()->defaultSectionSize() * 100 / std::max(1, sheetView->Zoom());
        } else {
            if (view.isColumnHidden(col - 1) && !forced)
                continue;
            width = view.columnWidth(col - 1);
            // A stretched last column is as wide as the window, not its texts.
            if (col == model->columnCount() && view.horizontalHeader()->stretchLastSection())
                width = std::min(width, std::max(view.horizontalHeader()->sectionSizeHint(col - 1),
                                                 kDefaultColumnPixels * 2));
        }
        if (width <= 0)
            width = kDefaultColumnPixels;
        columns_.append(col);
        // Screen pixels become points here: 64 px gives 48 pt.
        columnWidths_.append(width * kPointsPerPixel);
        captions_.append(model->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    for (int row = std::max(1, job.area.first.row); row <= lastRow; ++row) {
        // Only a grid's hidden rows are skipped; a sheet view prints every row of the area.
        if (!sheetView && view.isRowHidden(row - 1))
            continue;
        rowHeadingTexts_.append(model->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString());
        QList<Cell> line;
        line.reserve(columns_.size());
        for (int col : columns_) {
            const QModelIndex index = model->index(row - 1, col - 1);
            Cell cell;
            cell.text = model->data(index, Qt::DisplayRole).toString();
            const QVariant align = model->data(index, Qt::TextAlignmentRole);
            // A cell without an alignment prints left-aligned; painting uses only the horizontal
            // part.
            cell.align = align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
            // Without the colour option both colours stay invalid, which PaintPage prints as no
            // fill and black text.
            if (job.color) {
                cell.background = ColorOf(model->data(index, Qt::BackgroundRole));
                cell.foreground = ColorOf(model->data(index, Qt::ForegroundRole));
            }
            // A missing font role reads as a default QFont, which is not bold.
            cell.bold = model->data(index, Qt::FontRole).value<QFont>().bold();
            line.append(cell);
        }
        cells_.append(line);
    }
}

// Lays out the grid for one paper size and fit: the body font, padding and column widths shrink
// with fit, but the header font does not. On Letter portrait (612 by 792 pt) with the 1.6 in
// default top margin, the sheet area is 612 - 108 = 504 pt wide and 792 - 115.2 - 72 = 604.8 pt
// high. Neither side drops below 72 pt.
SheetPrinter::Metrics SheetPrinter::MeasureAt(QPagedPaintDevice& device, QSizeF paper, double fit) const
{
    Metrics m;
    m.scale = device.logicalDpiY() / 72.0;
    m.paper = paper;
    m.top = job_.topMarginInches * 72;
    m.area = QSizeF(std::max(72.0, m.paper.width() - 2 * kSideMargin),
                    std::max(72.0, m.paper.height() - m.top - kBottomMargin));
    m.body = PrintFont(kBodyPointSize * fit);
    m.header = PrintFont(kHeaderPointSize);
    const QFontMetricsF fm(m.body, &device);
    // Font metrics come in device units, so they are divided by scale to give points; the padding
    // adds 4 * fit points in all.
    m.rowHeight = fm.height() / m.scale + 2 * kCellPadding * fit / 1.5;
    m.headingHeight = columnTitles_ ? m.rowHeight : 0;
    if (rowHeadings_) {
        // The heading column is as wide as its widest text. Measuring starts from one digit, so an
        // empty list of headings still gives a column.
        double widest = fm.horizontalAdvance(QStringLiteral("0"));
        for (const QString& heading : rowHeadingTexts_)
            widest = std::max(widest, fm.horizontalAdvance(heading));
        if (columnTitles_)
            widest = std::max(widest, fm.horizontalAdvance(job_.rowHeadingCaption));
        // Long labels of a grid's header column take at most half the page.
        // One point to spare: a text exactly as wide as its box may be elided by rounding.
        m.rowHeadingWidth = std::min(widest / m.scale + 2 * kCellPadding * fit + 1, m.area.width() / 2);
    }
    // A column wider than the page is cut to it: its text is elided, never cut by the paper's edge.
    const double widest = std::max(kCellPadding * 4, m.area.width() - m.rowHeadingWidth);
    // Each column is cut to the room beside the row headings, but never below four paddings, 12
    // pt, even when the headings take most of the page.
    for (double width : columnWidths_)
        m.columnWidths.append(std::min(width * fit, widest));
    return m;
}

// Decides the orientation from a portrait measurement at full size, then measures again on the
// turned device. With Automatic, a grid wider than the portrait area goes landscape. With fit to
// width, the scale comes from FitScale over the natural widths and the paper's width inside the
// side margins, with kMinimumFit passed along.
SheetPrinter::Metrics SheetPrinter::Measure(QPagedPaintDevice& device) const
{
    // The grid's natural width decides an automatic orientation and the fit.
    QPageLayout layout = device.pageLayout();
    // Only this copy is turned; the device keeps its orientation until the choice below is set on
    // it.
    layout.setOrientation(QPageLayout::Portrait);
    const Metrics natural = MeasureAt(device, layout.fullRect(QPageLayout::Point).size(), 1);
    PrintGrid grid;
    grid.columnWidths = columnWidths_;
    // The unscaled column widths and the fit-1 heading width are used, so the orientation and the
    // fit are judged on natural sizes.
    grid.rowHeadingWidth = natural.rowHeadingWidth;
    bool landscape = job_.orientation == PaperOrientation::Landscape;
    if (job_.orientation == PaperOrientation::Automatic)
        landscape = GridWidth(grid) > natural.area.width();

    device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Point).size();
    if (!job_.fitWidth)
        return MeasureAt(device, paper, 1);
    const double width = std::max(72.0, paper.width() - 2 * kSideMargin);
    return MeasureAt(device, paper, FitScale(grid, width, kMinimumFit));
}

// The returned pages index the printed rows of cells_ and positions in columns_, which PaintPage
// relies on.
QList<PrintPage> SheetPrinter::Pages(const Metrics& m) const
{
    PrintGrid grid;
    grid.rowCount = int(cells_.size());
    grid.columnWidths = m.columnWidths;
    grid.rowHeight = m.rowHeight;
    grid.headingHeight = m.headingHeight;
    grid.rowHeadingWidth = m.rowHeadingWidth;
    grid.labelColumns = job_.labelColumns;
    return PaginateGrid(grid, m.area, job_.center);
}

int SheetPrinter::PageCount(QPagedPaintDevice& device)
{
    // At least one, because Print still gives a header-only page for an empty area. Measuring
    // turns the device just as Print would.
    return std::max(1, int(Pages(Measure(device)).size()));
}

int SheetPrinter::Print(QPagedPaintDevice& device, int fromPage, int toPage)
{
    // Full-page coordinates put the origin at the paper's corner, which the margins and header
    // positions in points assume. A device that is not a printer gets zero margins for the same
    // reason.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    else
        device.setPageMargins(QMarginsF(0, 0, 0, 0));

    const Metrics metrics = Measure(device);
    const QList<PrintPage> pages = Pages(metrics);
    const int pageCount = std::max(1, int(pages.size()));
    // A fromPage of 0 or less starts at the first page, and a toPage of 0 or less runs to the
    // last; a toPage past the end is cut. For example, fromPage 2 and toPage 9 on 4 pages print
    // pages 2 to 4 and return 3. A fromPage past the end prints nothing and returns 0.
    const int first = std::max(1, fromPage);
    const int last = toPage > 0 ? std::min(toPage, int(pages.size())) : int(pages.size());
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    int printed = 0;
    for (int number = first; number <= last; ++number) {
        // A new page comes before every page but the first. If the device cannot start one, the
        // count stops at the pages already painted.
        if (printed > 0 && !device.newPage())
            break;
        // The header and footer get the total page count, not the number of pages in the range.
        PaintHeaderFooter(painter, metrics, number, pageCount);
        PaintPage(painter, metrics, pages[number - 1]);
        ++printed;
    }
    // A sheet with nothing to print still gives one page with its header.
    if (pages.isEmpty()) {
        PaintHeaderFooter(painter, metrics, 1, 1);
        printed = 1;
    }
    painter.end();
    return printed;
}

QByteArray SheetPrinter::Pdf()
{
    QByteArray bytes;
    // The buffer is declared before the writer, and the inner block ends the writer while the
    // buffer it writes into still exists.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(job_.documentName);
        writer.setCreator(AppTitle());
        // At 600 dpi MeasureAt's scale is 600 / 72, so one point is about 8.33 device units.
        writer.setResolution(600);
        // Letter paper for the US measurement system, A4 for every other locale.
        writer.setPageSize(QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                                : QPageSize::A4));
        Print(writer);
    }
    return bytes;
}

void SheetPrinter::PaintHeaderFooter(QPainter& painter, const Metrics& m, int number, int pageCount) const
{
    // The date uses the fixed pattern "mm/dd/yyyy" whatever the locale, and header and footer
    // share it.
    const QString date = FormatDate(job_.date, u"mm/dd/yyyy");
    const double k = m.scale;
    const double left = kSideMargin;
    const double width = m.paper.width() - 2 * kSideMargin;
    QFont bold = m.header;
    bold.setBold(true);
    const QFontMetricsF fm(m.header, painter.device());
    // Line spacing in points, used both to step between lines and to lift the footer above the
    // bottom edge.
    const double lineHeight = fm.lineSpacing() / k;

    // Draws one section's lines from top with the given alignment; a line
    // wider than the page loses its end to an ellipsis, never half a letter.
    const auto drawSection = [&](const QList<HeaderLine>& lines, Qt::Alignment align, double top) {
        double y = top;
        for (const HeaderLine& line : lines) {
            double lineWidth = 0;
            for (const HeaderRun& run : line)
                lineWidth += QFontMetricsF(run.bold ? bold : m.header, painter.device()).horizontalAdvance(run.text) / k;
            // A centred or right-aligned line too wide for the page would start left of the
            // margin. Clamping keeps its start on paper and leaves the cut to elision at the
            // right.
            double x = align == Qt::AlignLeft ? left : align == Qt::AlignRight ? left + width - lineWidth
                                                                               : left + (width - lineWidth) / 2;
            x = std::max(x, left);
            for (const HeaderRun& run : line) {
                painter.setFont(run.bold ? bold : m.header);
                const QFontMetricsF runMetrics(painter.font(), painter.device());
                // Each run is elided to the room left before the right margin, in device units, so
                // the line stops at the margin.
                const double room = std::max(0.0, left + width - x) * k;
                const QString shown = runMetrics.elidedText(run.text, Qt::ElideRight, room);
                // drawText takes a baseline, so adding the ascent puts the top of the text at y.
                painter.drawText(QPointF(x * k, y * k + runMetrics.ascent()), shown);
                x += runMetrics.horizontalAdvance(shown) / k;
            }
            y += lineHeight;
        }
    };
    painter.setPen(Qt::black);
    const HeaderSections header = ExpandHeaderFooter(job_.header, date, number, pageCount);
    drawSection(header.left, Qt::AlignLeft, kHeaderTop);
    drawSection(header.center, Qt::AlignHCenter, kHeaderTop);
    drawSection(header.right, Qt::AlignRight, kHeaderTop);

    const HeaderSections footer = ExpandHeaderFooter(job_.footer, date, number, pageCount);
    // Each footer section ends 36 pt above the paper's bottom edge, however many lines it has. For
    // example, 2 lines of 12 pt on 792 pt paper start at 792 - 36 - 24 = 732.
    const auto footerTop = [&](const QList<HeaderLine>& lines) {
        return m.paper.height() - kFooterBottom - lines.size() * lineHeight;
    };
    drawSection(footer.left, Qt::AlignLeft, footerTop(footer.left));
    drawSection(footer.center, Qt::AlignHCenter, footerTop(footer.center));
    drawSection(footer.right, Qt::AlignRight, footerTop(footer.right));
}

// Paints one page: the caption row, then for each row its heading, cell fills and grid lines, then
// its texts. Everything is offset by page.left from the left margin.
void SheetPrinter::PaintPage(QPainter& painter, const Metrics& m, const PrintPage& page) const
{
    const double k = m.scale;
    const auto box = [k](double x, double y, double w, double h) { return QRectF(x * k, y * k, w * k, h * k); };
    const double left = kSideMargin + page.left;
    const double top = m.top;
    QFont boldBody = m.body;
    boldBody.setBold(true);
    QPen gridPen(kGridColor);
    gridPen.setWidthF(0.5 * k);
    // Padding is held in device units and shrinks with the body font: at a fit of 0.5 the 4.5 pt
    // body gets 1.5 pt on each side.
    const double padding = kCellPadding * k * (m.body.pointSizeF() / kBodyPointSize);

    // The page's columns: the repeated labels, then its own block.
    QList<int> columns;
    // These are positions in columns_ and cells_: the first labelColumns positions repeat on every
    // page, ahead of the page's own block.
    for (int c = 0; c < page.labelColumns; ++c)
        columns.append(c);
    for (int c = page.firstColumn; c < page.firstColumn + page.columnCount; ++c)
        columns.append(c);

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
    // Row headings of a grid are labels, read from the left.
    const Qt::Alignment headingAlign = headingsAreLabels_ ? Qt::AlignLeft : Qt::AlignHCenter;

    double y = top;
    double x = left + m.rowHeadingWidth;
    // The caption row is repeated at the top of every page the grid spans.
    if (columnTitles_) {
        if (m.rowHeadingWidth > 0)
            drawHeading(box(left, y, m.rowHeadingWidth, m.headingHeight), job_.rowHeadingCaption, Qt::AlignHCenter);
        for (int c : columns) {
            drawHeading(box(x, y, m.columnWidths[c], m.headingHeight), captions_[c], Qt::AlignHCenter);
            x += m.columnWidths[c];
        }
        y += m.headingHeight;
    }
    for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) {
        if (m.rowHeadingWidth > 0)
            drawHeading(box(left, y, m.rowHeadingWidth, m.rowHeight), rowHeadingTexts_[r], headingAlign);
        x = left + m.rowHeadingWidth;
        // Backgrounds and grid lines first: a long text may run over its empty neighbours.
        for (int c : columns) {
            const QRectF rect = box(x, y, m.columnWidths[c], m.rowHeight);
            if (cells_[r][c].background.isValid())
                painter.fillRect(rect, cells_[r][c].background);
            if (job_.gridLines) {
                painter.setPen(gridPen);
                painter.drawRect(rect);
            }
            x += m.columnWidths[c];
        }
        x = left + m.rowHeadingWidth;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const Cell& cell = cells_[r][columns[i]];
            // Only the horizontal part of the cell's alignment is kept; drawText always centres
            // vertically.
            const Qt::Alignment align = cell.align & Qt::AlignHorizontal_Mask;
            double width = m.columnWidths[columns[i]];
            // A text aligned neither right nor centred runs on over the empty cells after it on
            // this page, up to the first non-empty one, and is elided at that extent. The fills
            // were drawn first, so they cannot cover it.
            if (!(align & (Qt::AlignRight | Qt::AlignHCenter)))
                for (qsizetype next = i + 1; next < columns.size() && cells_[r][columns[next]].text.isEmpty(); ++next)
                    width += m.columnWidths[columns[next]];
            painter.setPen(cell.foreground.isValid() ? cell.foreground : QColor(Qt::black));
            drawText(box(x, y, width, m.rowHeight), cell.text, align, cell.bold ? boldBody : m.body);
            x += m.columnWidths[columns[i]];
        }
        y += m.rowHeight;
    }
}
