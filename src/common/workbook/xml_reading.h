#pragma once

#include <QString>
#include <QXmlStreamReader>

// Small helpers over QXmlStreamReader for the workbook readers, which
// compare local names only (producers differ in their namespace prefixes).

// The value of the attribute with local name `name` of the current element; empty when absent.
QString XmlAttribute(const QXmlStreamReader& xml, QStringView name);

// The text inside the elements named textElement among the current
// element's descendants (rich-text runs), leaving out the elements named in
// skipped, cut at kWorkbookMaxCellChars; the reader ends on the element's end.
QString XmlInnerText(QXmlStreamReader& xml, QStringView textElement, std::initializer_list<QStringView> skipped = {});

// Reads every start element of an xml part through visit, which may read
// on; false when visit says stop or the part is not well-formed.
template <typename Visit>
bool ReadXmlElements(const QByteArray& bytes, Visit visit)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && !visit(xml))
            return false;
    }
    return !xml.hasError();
}
