#pragma once

#include "catalogue/ProductRecord.h"
#include "search/ProductFilters.h"
#include "userdata/UserData.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// A customer's own search key for the shown product, added or changed from the
// customer-key panel, together with the product's place in the editable
// filter lists and its texts in the editable information files. prepare()
// says what the dialog shows; apply() writes what the user confirmed into the
// user's data folder, each file replaced whole or not at all.
namespace SearchKeyEditor {

// What the main window knows when the dialog opens.
struct Inputs
{
    ProductRecord product;
    QString searchText1; // the two search fields
    QString searchText2;
    bool searchField2Shown = false;
    bool lengthInputShown = false;
    QString lengthLabel;
    QString column1Title; // titles of the result list's type and part-number columns
    QString column2Title;
    const UserData::SearchKeyFile *keys = nullptr;
    int chosenEntry = -1; // index into keys->entries; negative: none chosen
    // Information files 1 ... 9 as loaded; only the first four are edited here.
    const std::array<std::optional<UserData::InformationFile>, 9> *information = nullptr;
    const ProductFilterLists *filters = nullptr; // a list is there when its button is visible
    QString addCaption = QStringLiteral("Add");
    QString okCaption = QStringLiteral("OK"); // the settings dialog's
    QString restartHint;                      // the settings dialog's
    QString documentationHint;                // the key panel's documentation button's
};

struct InformationField
{
    QString label;
    QString text;
    bool shown = false;
    QString fileName; // in the data folders; empty while no such file is loaded
    bool allowEdit = false;
    QString wasText; // the text when the dialog opened

    bool operator==(const InformationField &) const = default;
};

struct FilterField
{
    QString caption;
    QString hint;
    QColor colour;     // the filter button's text
    QColor backColour; // the filter button's face
    bool shown = false;
    bool ticked = false;
    bool wasTicked = false; // the product's membership when the dialog opened
    QString fileName;       // in the data folders; empty when the build carries the list

    bool operator==(const FilterField &) const = default;
};

// Everything the dialog shows, and after OK everything the user left in it.
struct Form
{
    QString caption;
    QString addCaption;
    QString keyLabel;
    QColor keyColour;
    QString key;
    QString partNoLabel;
    QString partNo;
    QString id1Label;
    QString id1;
    bool id2Shown = false;
    QString id2;
    QString documentationLabel;
    QString documentationLink;
    bool picturesShown = false;
    QString photo;
    QString symbol;
    std::array<InformationField, 4> information;
    std::array<FilterField, 9> filters;
    QString pleaseNote;

    // Not shown; what writing needs besides the edits.
    QString productPartNo;
    std::optional<QString> chosenKey; // the key of the entry being changed; none when adding

    bool operator==(const Form &) const = default;
};

// What apply() wrote, for the shown product to follow at once.
struct Written
{
    bool key = false;
    std::array<std::optional<bool>, 9> filters;        // the new membership, per list written
    std::array<std::optional<QString>, 4> information; // the new text as the file holds it, per file written
    QString refused; // why nothing was written; empty when the edits were taken

    bool operator==(const Written &) const = default;
};

// The exact name the key is written to; other key files are only read.
inline constexpr QLatin1String kSearchKeyFileName("AdditionalSearchkey.txt");

// None when the chosen entry is not one of the key file's.
std::optional<Form> prepare(const Inputs &inputs);

// The search key first, then the filter lists, then the information files.
// An information file changes only where the user changed its text; a
// product without an entry there gets one. A text goes into an encrypted
// file encrypted as `reader` decrypts it; where that cannot serve the file's
// readers, nothing at all is written and `refused` says why. Otherwise the
// first file that cannot be read or written ends it; what was written stays.
// Files are read where the folders hold them and written to the write folder
// (made when missing), where they then shadow a site-wide file of their name.
Written apply(DataFolders &folders, const Form &form, const FileEncryption::Reader &reader);
// The files of one folder, read and written there.
Written apply(const QString &dataFolder, const Form &form, const FileEncryption::Reader &reader);

} // namespace SearchKeyEditor
