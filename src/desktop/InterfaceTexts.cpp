/*
 * Reads the interface texts from the catalogue's program-strings table, where the language rows
 * lie back to back in blocks of equal length; header() reads a row's leading lines into a
 * LanguageRow.
 */
#include "InterfaceTexts.h"

#include "catalogue/Catalogue.h"

InterfaceTexts::InterfaceTexts(const Catalogue &catalogue)
    : m_catalogue(catalogue)
{
}

int InterfaceTexts::blockLength() const
{
    // Integer division: with 16250 lines each block is 250, and lines past 65 whole blocks are
    // never read.
    return m_catalogue.table(Catalogue::Table::ProgramStrings).count() / kRows;
}

QString InterfaceTexts::text(int row, int line) const
{
    const int block = blockLength();
    if (row < 0 || row >= kRows || line < 0 || line >= block)
        return {};
    return m_catalogue.table(Catalogue::Table::ProgramStrings).line(row * block + line);
}

LanguageRow InterfaceTexts::header(int row) const
{
    LanguageRow header;
    header.displayName = text(row, 0);
    bool ok = false;
    const int language = text(row, 2).toInt(&ok);
    header.textLanguage = ok ? language : 4;
    header.countryCode = text(row, 3);
    header.siteLocale = text(row, 4);
    header.secondLocale = text(row, 5);
    header.serviceLanguage = text(row, 6);
    header.documentLanguage = text(row, 7);
    header.siteAddress = text(row, 8);
    return header;
}
