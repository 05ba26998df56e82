#pragma once

#include "FileEncryption.h"
#include "product/ProductDetails.h"
#include "search/CatalogueTree.h"
#include "search/ProductFilters.h"
#include "search/ProductListBuilder.h"
#include "search/ProductMatcher.h"
#include "settings/DataFolders.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// The files users and administrators put in the data folders to extend the
// catalogue: their own search keys, messages, information columns, products,
// a restricted list of part numbers and customer numbers. Read once at start;
// nothing here writes them.
class UserDataText;

namespace UserData {

// A message box the window shows while loading goes on.
struct Notice
{
    QString title;
    QString text;
    bool question = false; // OK and Cancel rather than OK alone
};

// The names in `folder` that match `pattern` ("*" any run of characters,
// without regard to case), files only, sorted by name without regard to case.
QStringList listFiles(const QString &folder, const QString &pattern);

// "$00BBGGRR" or a colour name ("clRed", "red"); none for anything else.
std::optional<QColor> parseColour(const QString &text);
// A colour of the file's Settings section; the default when it is absent or does not parse.
QColor colourSetting(const UserDataText &text, QStringView name, const QColor &defaultColour);

struct Validity
{
    std::optional<QDate> expires;
    QString title;
    QString message;
    bool malformed = false;
};

struct SearchKey
{
    QString key;                 // the customer's part number
    std::array<QString, 10> fields; // f1 ... f10; f10 with "|" read as ";"
    QString partNo() const { return fields[0]; }
    // What the key drop-down lists: key | f2 | f3, or as much of it as is set.
    QString listText() const;
};

struct SearchKeyFile
{
    QString fileName;
    QString description;
    bool showFastType = false;
    bool showInTree = true;
    QString documentation;
    QColor colour{0xFF, 0xFF, 0x00};     // the legend mark
    QColor backColour{0xFF, 0xFF, 0xCE}; // the legend label and the quick-add key panel
    int columnWidth1 = 150;
    int columnWidth2 = 250;
    std::vector<SearchKey> entries; // sorted by the whole line without regard to case
    std::vector<int> byPartNo;      // entry indices ordered by part number, then by entry order
    // The indices of the entries for a part number, in entry order.
    std::span<const int> withPartNo(const QString &partNo) const;
};

struct Message
{
    QString partNo;
    QString text1;
    QString text2;
};

struct MessageFile
{
    QString fileName;
    QString documentLink;
    std::vector<Message> entries; // in file order
    QHash<QString, qsizetype> byPartNo;
    const Message *find(const QString &partNo) const;
};

struct InformationFile
{
    int number = 0; // 1 ... 9
    QString fileName;
    FileEncryption::Markers markers;
    bool notShowOnClipboard = false;
    QString emptyValue;
    bool showAlternatives = false;
    bool alternativesEnabled = false; // file 4 with ShowAlternatives and a fitting marker
    QColor colour = Qt::white;
    bool allowEdit = false;
    bool alignLeft = false;
    QString description;
    std::optional<bool> showFilter; // absent: hints only; true: hints and panel; false: neither
    std::vector<std::pair<QString, QString>> entries; // part number, text; in file order
    QHash<QString, qsizetype> byPartNo;
    // The text for a part number, or the file's empty-value text.
    QString textFor(const QString &partNo) const;
    // Copies may carry this file's texts.
    bool onClipboard() const { return !notShowOnClipboard && !markers.any(); }
    // The hints of the column's two filter buttons, unless the file turns them off.
    std::optional<std::pair<QString, QString>> filterHints() const;
    bool filterPanelShown() const { return showFilter == true; }
};

struct ProductGroup
{
    QString description;
    QColor colourBack{0x00, 0xA8, 0xA8};
    QColor colourFont{0x44, 0xFF, 0xFF};
};

struct ProductsFile
{
    QString fileName;
    bool showInTree = true;
    bool sortOnTop = false;
    std::array<ProductGroup, 10> groups;
    bool encrypted = false; // such products never reach the clipboard formats
    QStringList lines;      // the data section, decrypted for the reader
};

struct Options
{
    QString folder; // the file's folder with its final "/", as messages name it
    FileEncryption::Reader reader;
    QDate today;
    bool skipAllInformation = false;      // command-line switch N
    std::array<bool, 9> skipInformation{}; // switches 1 ... 9
    // Text resources built into a release in place of information files, by number.
    QHash<int, QByteArray> informationResources;
};

struct Files
{
    std::optional<SearchKeyFile> searchKeys;
    std::optional<MessageFile> messages;
    std::array<std::optional<InformationFile>, 9> information;
    std::optional<ProductsFile> products;
    std::optional<QStringList> visiblePartNumbers; // PartNumbers.txt
    std::optional<QStringList> customers;          // the first Customers*.txt
    QList<Notice> notices;                         // expiry warnings and read errors, in order
};

Files load(const DataFolders &folders, const Options &options);
// The files of one folder.
Files load(const QString &folder, const Options &options);

// What the result list's build takes from the files: the information texts,
// the user products, the customer keys' variant rows and the visible part numbers.
void applyTo(const Files &files, ProductListOptions &options);
// The information columns as the detail view and the copies show them.
std::array<AddInfoColumn, 9> addInfoColumns(const Files &files);

// The country and customer-number fields of internal users.
struct CustomerFields
{
    QString country; // the second and third letters of the computer's name
    bool countryShown = false;
    bool customersShown = false;
    QStringList customers; // replaces the drop-down's list when shown and a file is there
    bool replaceList = false;
};
CustomerFields customerFields(const QString &computerName, const QString &userName, const QStringList &priceUsers,
                              const QStringList &privilegedUsers, const Files &files);

// Whether a customer key colours a result row: a key without type text does,
// one with type text too unless the row is configurable or of variable length,
// where the row must be that key's variant.
bool colouredByCustomerKey(const SearchKeyFile &file, const ProductRecord &record);

// The tree's nodes for the customer keys, the filter lists and the user
// product groups, as far as their files show them there.
void addTreeExtras(const Files &files, const ProductFilterLists &filters, CatalogueTree::Extras &extras);

// Whether a row belongs to a customer key, as the tree's key node and the key filter ask;
// false for every row without a key file. The files must outlive the rule.
std::function<bool(const ProductRecord &)> customerKeyRule(const Files &files);

// The customer keys the search looks through, when the key file asks for it.
std::vector<ProductMatcher::CustomerKey> fastTypeKeys(const Files &files);

// The pieces of one file's text, for the loaders and for fuzzing them.
SearchKeyFile readSearchKeys(const QString &fileName, const QByteArray &bytes, const Options &options,
                             QList<Notice> &notices);
InformationFile readInformation(int number, const QString &fileName, const QByteArray &bytes, const Options &options,
                                QList<Notice> &notices);
ProductsFile readProducts(const QString &fileName, const QByteArray &bytes, const Options &options);

} // namespace UserData
