/*
 * Attribute lookup and rich-text gathering over QXmlStreamReader, both working at the reader's
 * current element and comparing local names only.
 */
#include "common/workbook/xml_reading.h"

#include "common/workbook/stored_workbook.h"

#include <algorithm>

QString XmlAttribute(const QXmlStreamReader& xml, QStringView name)
{
    // The first attribute with that local name wins, whatever its namespace.
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        if (attribute.name() == name)
            return attribute.value().toString();
    }
    return {};
}

QString XmlInnerText(QXmlStreamReader& xml, QStringView textElement, std::initializer_list<QStringView> skipped)
{
    QString text;
    int inText = 0;
    // Counted, not recursed: nesting depth is the file's choice.
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // A skipped element is read through to its end, so neither depth nor inText sees its
            // content.
            if (std::find(skipped.begin(), skipped.end(), xml.name()) != skipped.end()) {
                xml.skipCurrentElement();
                break;
            }
            ++depth;
            // inText counts nested text elements, so text stays collected until the outermost one
            // closes.
            inText += xml.name() == textElement;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            inText -= inText > 0 && xml.name() == textElement;
            break;
        case QXmlStreamReader::Characters:
            // Text stops growing once it reaches kWorkbookMaxCellChars.
            if (inText > 0 && text.size() < kWorkbookMaxCellChars)
                text += xml.text().left(kWorkbookMaxCellChars - text.size());
            break;
        default:
            break;
        }
    }
    return text;
}
