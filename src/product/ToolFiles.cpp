/*
 * Builds the two tool files as lists of text lines and encodes them with CR LF after each line.
 * The parts list goes through lines() as UTF-8; the basket job encodes its own lines as Latin-1.
 */
#include "ToolFiles.h"

#include "catalogue/ProductRecord.h"

#include <QStringList>

namespace ToolFiles {

namespace {

QString attribute(const QString &name, const QString &value)
{
    // Yields ` name="value"` with its leading blank, so attributes can simply be appended one
    // after another.
    return u' ' + name + QStringLiteral("=\"") + value.toHtmlEscaped() + u'"';
}

QByteArray lines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace

QByteArray draftixFile(const QList<DraftixItem> &items)
{
    QStringList out{QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
                    QStringLiteral("<parts-list creator=\"Zelquist\">")};
    for (const DraftixItem &item : items) {
        QString line = QStringLiteral("<item") + attribute(QStringLiteral("quantity"), item.quantity)
            + attribute(QStringLiteral("part-no"), item.partNo) + attribute(QStringLiteral("type"), item.type);
        if (item.symbol)
            line += attribute(QStringLiteral("symbol"), *item.symbol);
        // This blank plus each attribute's own leading blank puts two blanks before the first
        // extra attribute, or before ">" when there is none.
        line += u' ';
        for (const auto &[name, value] : item.attributes)
            line += attribute(name, value);
        line += item.blankBeforeEnd ? QStringLiteral(" >") : QStringLiteral(">");
        // Each item takes two lines: the opening tag and then its closing tag.
        out << line << QStringLiteral("</item>");
    }
    out << QStringLiteral("</parts-list>");
    return lines(out);
}

QByteArray cadBasketJob(const QList<const ProductRecord *> &rows)
{
    QStringList out{QStringLiteral("FILETYPE=ZUDEvevev_Tool_ASCII_File")};
    for (const ProductRecord *row : rows) {
        // Rows are dereferenced directly, so the list must hold no null pointers.
        if (row->isGroupRow || row->kind == u"F" || row->kind == u"A" || row->kind == u"O")
            continue;
        // Each product becomes nine lines from START: to END:. The type code fills both FA and TB,
        // and the other keys stay empty.
        out << QStringLiteral("START:") << QStringLiteral("PN:=") + row->partNo << QStringLiteral("O1:=")
            << QStringLiteral("O2:=") << QStringLiteral("FA:=") + row->typeCode
            << QStringLiteral("TB:=") + row->typeCode << QStringLiteral("XH:=") << QStringLiteral("CA:=")
            << QStringLiteral("END:");
    }
    // The tool reads its jobs in the 8-bit code page, as the parts list writes them too.
    QByteArray bytes;
    for (const QString &line : out)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

} // namespace ToolFiles
