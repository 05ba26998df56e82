#pragma once

#include "ProductDetails.h"
#include "desktop/TextLines.h"

#include "settings/SettingsStore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <utility>

// What the copies are made of: the detail view as the user sees it, the
// search fields beside it and the few settings that change the layouts.
struct CopySource
{
    const ProductDetails *view = nullptr;
    QString editId1;
    QString editId2;
    bool editId2Visible = false;
    QString editX;
    QString packingUnit; // the product's, not the quantity the user typed
    std::function<QString(int line)> text;
    const LinkBases *bases = nullptr;
    bool otrs = false;  // ticket-friendly copies: links as text
    QList<std::pair<QString, QString>> features; // up to five key features
    std::array<AddInfoColumn, 9> columns{};
    QString customerNumber;   // of the chosen customer entry while the customer keys show
    QString customerKeyTitle; // their configured description
    bool relDataSheetShown = false;
    bool basketShown = false;

    QString t(int line) const { return text ? text(line) : QString(); }
    // The language line every link copy starts with.
    QString languageLine() const { return t(TextLine::Language) + QStringLiteral(": ") + t(TextLine::LanguageName); }
};

// The text of a copy and whether it is marked as the program's own, so that
// the clipboard monitor does not search for it.
struct PlainCopy
{
    QString text;
    bool own = true;
};

namespace CopyFormats {

// EditID1 when it is longer than the type code label, else the label.
QString codeColumn(const QString &editId1, const QString &typeCodeLabel);
// Seven lines of up to 120 characters of EditID1, then seven of EditID2 when it shows.
QString sapLines(const QString &editId1, const QString &editId2, bool withSecondLine);

// The plain-text copy of a menu entry (by its object name); nullopt for an
// entry that is not a plain-text copy. `tag` picks the field of a description
// split at "|" (1 ... 5) or the alternative (1 ... 4).
std::optional<PlainCopy> plainText(const QString &entry, const CopySource &source, int tag = 0);
// Every plain-text entry, in menu order.
QStringList plainTextEntries();

// The two buffers of a formatted copy.
struct Buffers
{
    QString text;
    QByteArray html;
    QString siteBase;

    void addLine(const QString &line, const QString &url = {}, const QString &icon = {});
    void prepareTableLine(const QString &title, const QString &value);
    void addLinkRow(const QString &icon, const QString &title, const QString &url, bool otrs);
    QString iconAddress(const QString &icon) const;
};

// The bytes placed as "HTML Format": the 105-byte header, the page around the
// fragment and a closing zero byte; empty for an empty fragment.
QByteArray htmlClipboardFormat(const QByteArray &fragment);

void productHeader(Buffers &buffers, const CopySource &source);
// A titled link (link menus, entries 0 and 1), optionally after the product header.
Buffers linkCopy(const CopySource &source, const QString &title, const QString &address, bool withProductHeader = false);

// The items of the multi-export dialog, with their settings.
struct ExportChoices
{
    // MulitSelect1 ... 25 in order of their numbers.
    enum Item {
        Type, PartNo, Description, Symbol, Drawing, Documentation, Manual, DataSheet, Accessories, Cad, SpareParts,
        Basket, AddInfo1, AddInfo2, Eplan, KeyFeatures, PackingUnit, AddInfo3, AddInfo4, AddInfo5, AddInfo6, AddInfo7,
        AddInfo8, AddInfo9, RelDataSheet, ItemCount
    };
    std::array<bool, ItemCount> items{};
    bool lineNumbers = false;
    bool star = false;
    bool colourCodes = false;

    ExportChoices();
    bool has(Item item) const { return items[size_t(item)]; }
    static bool defaultOf(Item item);
    static QString settingName(Item item); // "MulitSelect" + number
    static Item addInfoItem(int column);   // column 0 ... 8

    static ExportChoices read(const SettingsStore &settings);
    void write(SettingsStore &settings) const;
};

// The full information of one product; empty buffers for accessory
// headings, user products and discontinued products.
Buffers fullProductInformation(const CopySource &source, const ExportChoices &choices);

// Whether a selected result row goes into copies, tables and the basket page:
// accessory headings never do, user products not while their file is encrypted.
bool exportsRow(const ProductRecord &record, bool userProductsWithheld);

// One row of the multi-product table, read from a result row.
struct TableRow
{
    ProductRecord record;
    QString photoAddress;
    QString symbolAddress;
    QList<std::pair<QString, QString>> features;
    QHash<QString, QString> links; // by link label name, as the detail view builds them
    int userFileNumber = 0;        // 1 ... 8 for user products
    bool addInfoExportable[9] = {true, true, true, true, true, true, true, true, true};
};
struct TableContext
{
    std::function<QString(int line)> text;
    QString siteBase;
    std::array<AddInfoColumn, 9> columns{};
    std::array<QString, 8> userFileNames;
    std::array<QColor, 8> userFileColours;
};
Buffers productTable(const QList<TableRow> &rows, const ExportChoices &choices, const TableContext &context);

// The subject of a mail: [prefix ": "] description, type code, part number (twice).
QString mailSubject(const QString &prefix, const CopySource &source, const QStringList &subjectAddInfo = {});

} // namespace CopyFormats
