#pragma once

#include "catalogue/ProductRecord.h"
#include "search/ProductListBuilder.h"
#include "settings/DataFolders.h"

#include <QColor>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class Catalogue;

// One of the nine product filter lists: a set of part numbers a user or an
// administrator hands out, with the look of its button and tree node.
struct ProductFilterList
{
    QString fileName; // in the data folders; empty when the build carries the list
    QString shortDescription = QStringLiteral("ERROR");
    bool showInTree = true;
    bool allowEdit = false;
    QString longDescription;
    QString hint;
    QColor colour{0xFF, 0xFF, 0x80};
    QColor colourBack = Qt::black;
    bool showDescriptionOnImage = false; // list 9 only
    QString link;                        // list 9 only
    QSet<QString> partNumbers;           // upper case
};

using ProductFilterLists = std::array<std::optional<ProductFilterList>, 9>;

namespace ProductFilters {

// Lists 1 ... 9: a table the build carries wins over the files; of the files
// whose names begin with "ProductFilter" and the digit, the last listed wins.
ProductFilterLists load(const Catalogue &catalogue, const DataFolders &folders);
ProductFilterLists load(const Catalogue &catalogue, const QString &dataFolder);
// One list from the text of its file.
ProductFilterList read(const QString &fileName, const QByteArray &bytes);
// The lists the result list's build marks its rows with.
void applyTo(const ProductFilterLists &lists, ProductListOptions &options);

} // namespace ProductFilters

// The case folding of the text filters, one character for one ("ß" is not
// "ss"); the second form writes into `folded`, reusing its memory.
QString foldCase(QStringView text);
void foldCase(QStringView text, QString &folded);

// A text filter: the user's text found anywhere in the subject, with "*" for
// any run of characters and "?" for exactly one.
class FilterPattern final
{
public:
    explicit FilterPattern(const QString &text);
    // The text upper-cased against the subject as it stands.
    bool matches(QStringView subject) const;
    // Text and subject case-folded alike.
    bool matchesIgnoringCase(QStringView subject) const;

private:
    // Between the stars, in order; "?" still inside.
    QStringList m_pieces;
    QStringList m_foldedPieces;
};

// Which of the filter controls are on, and their texts.
struct FilterState
{
    std::optional<QString> typeText;        // while the type filter is on
    std::optional<QString> descriptionText; // while the description filter is on
    std::array<std::optional<QString>, 9> addInfoTexts;
    bool coreRange = false;
    std::array<bool, 9> lists{};
    bool customerKeys = false;

    bool anyActive() const;
};

// The filter predicate over result rows, for one state of the controls.
class RowFilter final
{
public:
    // `customerKey` says whether a row belongs to a customer search key; needed
    // only while that filter is on.
    RowFilter(const FilterState &state, std::function<bool(const ProductRecord &)> customerKey = {});

    bool active() const { return m_active; }
    bool passes(const ProductRecord &record) const;
    // The text filters alone: a list of its own (customer keys, a filter list)
    // shows all its members, whatever buttons are down.
    RowFilter textsOnly() const;

private:
    std::optional<FilterPattern> m_type;
    std::optional<FilterPattern> m_description;
    std::array<std::optional<FilterPattern>, 9> m_addInfo;
    bool m_coreRange = false;
    std::array<bool, 9> m_lists{};
    std::function<bool(const ProductRecord &)> m_customerKey;
    bool m_active = false;
};
