/*
 * Reads and writes inflation tables as CSV text. ParseInflationTable cuts the text into lines and
 * checks the heading, which fixes two or three columns. It then turns each later line into an
 * InflationYear and stops with a message at the first bad line. SerializeInflationTable writes the
 * same form back, leaving out the index column when no row has an index. LoadInflationFile reads
 * at most kInflationFileMaxBytes, parses them and puts the path in front of any message.
 * SaveInflationFile passes the serialized bytes to WriteFileSafely.
 */
#include "inflation/inflation_file.h"

#include "common/files/regular_file.h"
#include "common/files/safe_save.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Splits one CSV line into its fields; a quoted field may hold commas and
// doubled quotes. Blanks around fields are dropped.
QStringList SplitCsvLine(QStringView line)
{
    // A quote anywhere opens quoted text, not only at a field's start, and trimming also takes
    // blanks inside the quotes at a field's ends. For example, "a,""b""", c gives the two fields
    // a,"b" and c.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            if (ch != u'"')
                field += ch;
            else if (i + 1 < line.size() && line[i + 1] == u'"')
                field += line[++i];
            else
                quoted = false;
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += ch;
        }
    }
    // The last field is always appended, so an empty line gives one empty field, which the caller
    // takes as a blank line.
    fields.append(field.trimmed());
    // Empty trailing fields (a spreadsheet's unused columns) are not there.
    while (fields.size() > 1 && fields.constLast().isEmpty())
        fields.removeLast();
    return fields;
}

// Accepts only the ASCII digits 0 to 9, so "0999" is accepted but " 999" or "９９９９" is not.
bool IsFourDigitYear(const QString& text)
{
    if (text.size() != 4)
        return false;
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

const QString kNotATable =
    QStringLiteral("It is not an inflation table: its first line is not \"Year,Inf %\" or \"Year,Inf %,Index\".");

InflationFileResult Fail(const QString& message)
{
    InflationFileResult result;
    result.message = message;
    return result;
}

}  // namespace

InflationFileResult ParseInflationTable(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A UTF-8 byte-order mark decodes to U+FEFF at the start; left there, it would make the first
    // heading field fail to match "Year".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Lines split at LF only; the CR of a CR LF end is chopped from each line below.
    const QList<QStringView> lines = QStringView(text).split(u'\n');

    InflationFileResult result;
    bool headingSeen = false;
    qsizetype columns = 2;  // 3 with the index
    int previousYear = 0;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QStringView line = lines[index];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList fields = SplitCsvLine(line);
        if (fields.size() == 1 && fields[0].isEmpty())
            continue;  // a blank line
        // The number counts blank lines too, so it matches the line of the file and not the row of
        // the table.
        const QString where = QStringLiteral("Line %1: ").arg(index + 1);
        if (!headingSeen) {
            // Fields are already trimmed, so " year , INF % " is accepted as a heading.
            if (fields.size() < 2 || fields.size() > 3 || fields[0].compare(u"Year", Qt::CaseInsensitive) != 0
                || fields[1].compare(u"Inf %", Qt::CaseInsensitive) != 0
                || (fields.size() == 3 && fields[2].compare(u"Index", Qt::CaseInsensitive) != 0))
                return Fail(kNotATable);
            columns = fields.size();
            headingSeen = true;
            continue;
        }
        // This test comes before the line is parsed, so cut is set only when another non-blank
        // line follows the last year kept. A file holding exactly kInflationMaxYears years is not
        // cut.
        if (int(result.rows.size()) == kInflationMaxYears) {
            result.cut = true;
            break;
        }
        // A line may have fewer fields than the heading, which leaves the rate or the index empty.
        // Trailing empty fields were dropped, so "1995,2.8,," passes a two-column table.
        if (fields.size() > columns)
            return Fail(where + (columns == 2 ? QStringLiteral("it holds more than a year and a rate.")
                                              : QStringLiteral("it holds more than a year, a rate and an index.")));
        const QString& year = fields[0];
        if (!IsFourDigitYear(year))
            return Fail(where + QStringLiteral("\"%1\" is not a year of four digits.").arg(year.left(20)));
        const int yearNumber = year.toInt();
        // Each year must be the one before plus one: after 1995 only 1996 is accepted. The message
        // quotes the previous row's year text.
        if (!result.rows.empty() && yearNumber != previousYear + 1)
            return Fail(where + QStringLiteral("the year %1 does not follow %2; every year from the first to the last "
                                               "needs its line, in order.")
                                    .arg(year, result.rows.back().year));
        previousYear = yearNumber;

        InflationYear row{year, std::nullopt, std::nullopt};
        if (fields.size() >= 2 && !fields[1].isEmpty()) {
            bool ok = false;
            // The C locale takes only "." as the decimal point, so "2,5" is refused here. An empty
            // rate stays nullopt.
            const double rate = QLocale::c().toDouble(fields[1], &ok);
            if (!ok || !std::isfinite(rate))
                return Fail(where + QStringLiteral("the rate \"%1\" of %2 is not a number.").arg(fields[1].left(20), year));
            row.ratePercent = rate;
        }
        if (fields.size() == 3 && !fields[2].isEmpty()) {
            bool ok = false;
            const double index = QLocale::c().toDouble(fields[2], &ok);
            // A zero or negative index is refused as well as one that cannot be read.
            if (!ok || !std::isfinite(index) || index <= 0.0)
                return Fail(where
                            + QStringLiteral("the index \"%1\" of %2 is not a number above 0.").arg(fields[2].left(20), year));
            row.index = index;
        }
        result.rows.push_back(row);
    }
    // Reached when the bytes are empty or hold only blank lines.
    if (!headingSeen)
        return Fail(kNotATable);
    if (result.rows.empty())
        return Fail(QStringLiteral("It holds no years."));
    result.ok = true;
    return result;
}

QByteArray SerializeInflationTable(const InflationRows& rows)
{
    // A table without an index keeps the two columns every earlier table file has.
    const bool indexed = std::any_of(rows.begin(), rows.end(), [](const InflationYear& row) { return row.index; });
    QByteArray bytes = indexed ? "Year,Inf %,Index\n" : "Year,Inf %\n";
    auto append = [&](std::optional<double> value) {
        bytes += ',';
        if (value)
            bytes += QByteArray::number(*value == 0.0 ? 0.0 : *value, 'g', QLocale::FloatingPointShortest);  // no "-0"
    };
    for (const InflationYear& row : rows) {
        bytes += row.year.toUtf8();
        append(row.ratePercent);
        if (indexed)
            append(row.index);
        bytes += '\n';
    }
    return bytes;
}

InflationFileResult LoadInflationFile(const QString& path)
{
    const auto fail = [&](const QString& why) {
        return Fail(QStringLiteral("The file \"%1\" cannot be opened as an inflation table. %2").arg(path, why));
    };
    QFile file;
    // A non-empty text from OpenRegularFile is the reason the file was refused.
    if (const QString refusal = OpenRegularFile(file, path); !refusal.isEmpty())
        return fail(refusal);
    // One byte more than the limit tells whether the file goes on.
    QByteArray bytes = file.read(kInflationFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString() + u'.');
    const bool more = bytes.size() > kInflationFileMaxBytes;
    if (more) {
        // A line cut by the limit would read as another number.
        bytes.truncate(kInflationFileMaxBytes);
        // If no newline lies within the limit, lastIndexOf gives -1 and the bytes become empty, so
        // parsing fails as not an inflation table.
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    }
    InflationFileResult result = ParseInflationTable(bytes);
    if (!result.ok)
        return fail(result.message);
    // When the file went past the limit but parsing ended before the year limit, the years it
    // holds did not all fit in the bytes read. A cut result is returned as read.
    if (more && !result.cut)
        return fail(QStringLiteral("It is larger than %1 MiB without holding %2 years.")
                        .arg(kInflationFileMaxBytes / (1024 * 1024))
                        .arg(kInflationMaxYears));
    return result;
}

QString SaveInflationFile(const QString& path, const InflationRows& rows)
{
    const QString problem = WriteFileSafely(path, SerializeInflationTable(rows));
    if (problem.isEmpty())
        return {};
    return QStringLiteral("The file \"%1\" cannot be saved. %2").arg(path, problem);
}
