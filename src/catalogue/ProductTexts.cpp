/*
 * Maps a product's description number to its text. BNN_ID gives the row, and ProductStrings, split
 * into 25 equal blocks, gives that row in each language, while Estonian and Catalan read their own
 * tables row for row. Each call reads the catalogue live, but the English index is filled once and
 * not refreshed afterwards.
 */
#include "ProductTexts.h"

using Table = Catalogue::Table;

ProductTexts::ProductTexts(const Catalogue &catalogue)
    : m_catalogue(catalogue)
{
}

int ProductTexts::blockLength() const
{
    // Integer division: 2501 lines give blocks of 100, and the last line is never read.
    return m_catalogue.table(Table::ProductStrings).count() / kLanguageBlocks;
}

int ProductTexts::descriptionLanguage(const Catalogue &catalogue, int languageRow)
{
    const ResourceTable &strings = catalogue.table(Table::ProgramStrings);
    const int block = strings.count() / Catalogue::kProgramStringBlocks;
    bool ok = false;
    const int language = strings.lineOrEmpty(languageRow * block + 2).toInt(&ok);
    const bool known = ok && ((language >= 1 && language <= kLanguageBlocks) || language == kEstonian
                              || language == kCatalan);
    // Unreadable text and numbers outside 1..25, other than 98 and 99, fall back to block 4,
    // English.
    return known ? language : kEnglishBlock + 1;
}

QString ProductTexts::descriptionAt(int index, int language) const
{
    if (language == kEstonian)
        return m_catalogue.table(Table::Strings_ET).lineOrEmpty(index);
    if (language == kCatalan)
        return m_catalogue.table(Table::Strings_CA).lineOrEmpty(index);
    const int block = blockLength();
    if (language < 1 || language > kLanguageBlocks || index < 0 || index >= block)
        return {};
    return m_catalogue.table(Table::ProductStrings).line((language - 1) * block + index);
}

QString ProductTexts::descriptionOf(QStringView number, int language) const
{
    const int index = m_catalogue.table(Table::BNN_ID).indexOf(number);
    return index < 0 ? QStringLiteral("XXX") : descriptionAt(index, language);
}

void ProductTexts::prepareLookups() const
{
    // Filled only while empty, so an empty ProductStrings leaves it to be retried on the next
    // call.
    if (m_englishIndex.isEmpty()) {
        const ResourceTable &strings = m_catalogue.table(Table::ProductStrings);
        const int block = blockLength();
        for (int d = 0; d < block; ++d)
            m_englishIndex.insert(strings.line(kEnglishBlock * block + d), d); // later lines win
    }
}

int ProductTexts::englishIndex(const QString &english) const
{
    prepareLookups();
    return m_englishIndex.value(english, -1);
}

QString ProductTexts::nodeCaption(int nodeRow, int column) const
{
    return m_catalogue.table(Table::NodeNames).lineOrEmpty(nodeRow * kNodeColumns + column);
}

int ProductTexts::buildColumn(int language)
{
    if (language == kEstonian)
        return 3;
    if (language == kCatalan)
        return 5;
    return language - 1;
}

// Differs from buildColumn only for Estonian and Catalan.
int ProductTexts::switchColumn(int language)
{
    if (language == kEstonian)
        return 26;
    if (language == kCatalan)
        return 25;
    return language - 1;
}
