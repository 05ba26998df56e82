#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct ProductRecord;

// The files the engineering programs are handed: the circuit-diagram
// program's parts list (UTF-8) and the CAD basket tool's job (Latin-1). Both
// are written as those programs read them, CR LF after every line.
namespace ToolFiles {

// One product of the circuit-diagram parts list.
struct DraftixItem
{
    QString quantity;
    QString partNo;
    QString type;
    // None: the item has no symbol attribute at all, as a parts list's items.
    std::optional<QString> symbol;
    // After the four above, each as ` name="value"`, in this order.
    QList<std::pair<QString, QString>> attributes;
    // Variable-length items close with a blank before ">", as the program has always been given them.
    bool blankBeforeEnd = false;
};

// The parts list for the circuit-diagram program. Every attribute value is
// XML-escaped, so that "&" or "<" in a code cannot break the file.
QByteArray draftixFile(const QList<DraftixItem> &items);

// The CAD basket tool's job for the rows in the order given: heading rows and
// kinds "F", "A" and "O" (configurable products, user products, others the
// tool cannot draw) are left out.
QByteArray cadBasketJob(const QList<const ProductRecord *> &rows);

} // namespace ToolFiles
