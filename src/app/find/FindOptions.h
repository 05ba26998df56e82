#pragma once

#include "search/ProductFilters.h"
#include "search/ProductListBuilder.h"

#include <QString>
#include <QStringList>

#include <optional>

class QProcessEnvironment;
class QTextStream;

// Also the status of a deployment file that cannot be read.
constexpr int kFindUsageError = 2;

// What one run of zelquist-find was asked for.
struct FindOptions
{
    ProductListOptions list;
    bool matchcode = false;
    int languageRow = 10;
    bool userData = true;
    QString dataFolder; // empty: the program's data folders
    bool internalUser = false;
    QStringList codes;  // "-" alone: the codes come from standard input

    // The output forms; without any, the search prints its tab-separated lines.
    bool json = false;
    bool links = false;
    QString copyLayout;
    bool copyHtml = false;
    QString qrKind; // --qr: the link kind whose QR code is written
    bool tree = false;
    std::optional<qint32> node;
    FilterState filters; // of --tree and --node

    bool codesFromInput() const { return codes.size() == 1 && codes.first() == u"-"; }
};

struct ParsedFindOptions
{
    FindOptions options;
    QString problem; // empty when the arguments make sense
};

// arguments without the program name; the environment's locale picks the default range.
ParsedFindOptions parseFindOptions(const QStringList &arguments, const QProcessEnvironment &environment);

void printFindUsage(QTextStream &out);
// The problem and the usage on standard error; the exit status of a usage error.
int findUsageError(const QString &problem);
