/*
 * Prints one tab-separated line per searched code, found or not, with the code, type code and
 * description passed through tabField.
 */
#include "PlainOutput.h"

#include "catalogue/ProductRecord.h"

#include <QTextStream>

// The parameter is taken by value, so the replacements change a copy and never the caller's
// string: "a\tb\r\n" becomes "a b" followed by two spaces.
QString tabField(QString text)
{
    // Keep one result a line whatever the catalogue holds.
    return text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

void PlainOutput::printFound(const QString &code, const QString &, const ProductRecord &record)
{
    m_out << tabField(code) << '\t' << record.partNo << '\t' << tabField(record.typeCode) << '\t'
          << tabField(record.description) << '\t' << record.kind << '\n';
}

void PlainOutput::printMissing(const QString &code, const QString &status)
{
    m_out << tabField(code) << '\t' << status << '\n';
}
