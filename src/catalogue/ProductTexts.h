#pragma once

#include "Catalogue.h"

#include <QHash>

// Product descriptions and catalogue-tree captions in the description
// language. A product names a description number; the language picks the
// block of ProductStrings (1 ... 25) or the Estonian (99) or Catalan (98) table.
class ProductTexts final
{
public:
    static constexpr int kEstonian = 99;
    static constexpr int kCatalan = 98;
    static constexpr int kLanguageBlocks = 25;
    static constexpr int kEnglishBlock = 3;
    static constexpr int kNodeColumns = 28;

    explicit ProductTexts(const Catalogue &catalogue);

    // Line 2 of the interface-text block of a language row; 4 (English) when it is not a number.
    static int descriptionLanguage(const Catalogue &catalogue, int languageRow);

    // "XXX" when the number list lacks the number.
    QString descriptionOf(QStringView number, int language) const;
    QString descriptionAt(int index, int language) const;
    // The last line of the English (GB) block equal to the text, or -1.
    int englishIndex(const QString &english) const;
    // Builds the index englishIndex() otherwise builds on first use, so that
    // the texts can be read from several threads at once.
    void prepareLookups() const;

    // Caption of a tree node row in a column.
    QString nodeCaption(int nodeRow, int column) const;
    // The caption column when the tree is built, and after a later language change.
    static int buildColumn(int language);
    static int switchColumn(int language);

    // Lines per language block; the catalogue may be loaded after this object is made.
    int blockLength() const;

private:
    const Catalogue &m_catalogue;
    mutable QHash<QString, int> m_englishIndex; // built on first use
};
