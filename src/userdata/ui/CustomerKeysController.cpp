/*
 * Connects the user data files loaded by the session to the main window. Their colours and extra
 * information columns go to the result list, and the key file also feeds the colour legend and the
 * customer key panel; the customer number box is filled here as well. The constructor wires the
 * panel's choices and the result list's marker clicks, and gives DetailController a callback for
 * the customer number. addSearchKey does nothing until createDialog has built the add dialog, and
 * the panel's add button is only connected there. customerEntryChosen turns a chosen key into a
 * product search, and addSearchKey feeds what SearchKeyEditor writes back into the session.
 */
#include "CustomerKeysController.h"

#include "desktop/TextLines.h"
#include "product/ui/DetailController.h"
#include "product/ui/ProductActions.h"
#include "search/QueryText.h"
#include "search/ui/ColourLegend.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"
#include "userdata/SearchKeyEditor.h"
#include "userdata/UserData.h"
#include "userdata/ui/AddSearchKeyDialog.h"
#include "userdata/ui/CustomerKeyPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

CustomerKeysController::CustomerKeysController(Session &session, SearchController &search, DetailController &detail,
                                               const Widgets &widgets, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_search(search)
    , m_detail(detail)
    , m_widgets(widgets)
{
    connect(widgets.keys, &CustomerKeyPanel::entryChosen, this, &CustomerKeysController::customerEntryChosen);
    QTreeView *list = widgets.productList;
    ColourLegend *legend = widgets.legend;
    // A press in the marker column shows the legend beside that column at the pressed row; a press
    // in any other column hides it.
    connect(list, &QAbstractItemView::pressed, this, [list, legend](const QModelIndex &index) {
        if (index.column() != ResultList::ColumnMarker) {
            legend->hide();
            return;
        }
        // Beside the column, whose cells the tree's indent overlaps, at the row's height.
        const QHeaderView *header = list->header();
        // Right edge of the marker column in viewport coordinates, taken from the header's section
        // position and size.
        const int right = header->sectionViewportPosition(ResultList::ColumnMarker) + header->sectionSize(ResultList::ColumnMarker);
        // The point is mapped into the legend's parent so showAt gets coordinates in the widget
        // the legend lives in; the extra 2 px leave a gap after the column.
        const QPoint at = list->viewport()->mapTo(legend->parentWidget(), QPoint(right, list->visualRect(index).top()));
        legend->showAt(at.x() + 2, at.y());
    });
    // The callback captures this, so the controller must outlive DetailController's use of it.
    detail.customerNumber = [this] { return customerNumber(); };
}

void CustomerKeysController::createDialog(QWidget *settingsDialog)
{
    // Until this runs, m_dialog is null, so addSearchKey and commitEdits do nothing.
    m_settingsDialog = settingsDialog;
    m_dialog = new AddSearchKeyDialog(m_widgets.window);
    connect(m_dialog, &AddSearchKeyDialog::linkTestRequested, &m_detail.actions(), &ProductActions::openLink);
    connect(m_widgets.keys, &CustomerKeyPanel::addRequested, this, &CustomerKeysController::addSearchKey);
}

void CustomerKeysController::fillCustomerFields()
{
    const Session &s = m_session;
    const QProcessEnvironment &environment = s.environment().environment;
    // USERNAME from the process environment is used first; the session's user name is the fallback
    // when it is empty.
    QString userName = environment.value(QStringLiteral("USERNAME"));
    if (userName.isEmpty())
        userName = s.environment().userName;
    const ResourceTable &table = s.catalogue().table(Catalogue::Table::PRICEUSERS);
    QStringList priceUsers;
    for (int line = 0; line < table.count(); ++line)
        priceUsers << table.line(line).trimmed().toUpper();
    const UserData::CustomerFields fields = UserData::customerFields(
        environment.value(QStringLiteral("COMPUTERNAME")), userName, priceUsers, s.deployment().privilegedUsers(),
        s.userData());
    QLineEdit *country = m_widgets.country;
    country->setText(fields.country);
    country->setVisible(fields.countryShown);
    QComboBox *customers = m_widgets.customers;
    customers->setVisible(fields.customersShown);
    // With the box hidden, its items and width from an earlier call stay as they were.
    if (!fields.customersShown)
        return;
    customers->setEditable(true);
    // When replaceList is false, the items already in the box are kept.
    if (fields.replaceList) {
        customers->clear();
        customers->addItems(fields.customers);
    }
    // Wide enough for the widest number, never narrower than it was.
    int widest = 0;
    for (int i = 0; i < customers->count(); ++i)
        widest = qMax(widest, customers->fontMetrics().horizontalAdvance(customers->itemText(i)));
    // Example: a widest text of 80 px with 30 items and 10 visible gives 104 px plus the style's
    // scroll bar extent.
    int wanted = widest + 24;
    if (customers->count() > customers->maxVisibleItems())
        wanted += customers->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The result never drops below the current minimum width or the current width.
    customers->setMinimumWidth(qMax(customers->minimumWidth(), qMax(customers->width(), wanted)));
    // Restores the number stored by save(); in an editable box setCurrentText fills the edit field
    // even when no item matches.
    customers->setCurrentText(s.settings().readText(u"EditCustNo"));
}

QString CustomerKeysController::customerNumber() const
{
    // isVisible also depends on the parents, so while the window is hidden this is empty too.
    return m_widgets.customers->isVisible() ? m_widgets.customers->currentText() : QString();
}

void CustomerKeysController::save(SettingsStore &settings) const
{
    // isHidden checks only the box's own flag, so the number is still stored while the window
    // itself is hidden.
    if (!m_widgets.customers->isHidden())
        settings.writeText(QStringLiteral("EditCustNo"), m_widgets.customers->currentText());
}

void CustomerKeysController::commitEdits()
{
    if (m_dialog)
        m_dialog->commitEdits();
}

void CustomerKeysController::loadUserDataFiles()
{
    // Each notice gets its own box that deletes itself when closed; the button pressed is not read
    // here.
    for (const UserData::Notice &notice : m_session.loadUserData()) {
        // Not modal: start-up goes on, the files are loaded all the same.
        auto *box = new QMessageBox(QMessageBox::Information, notice.title, notice.text,
                                    notice.question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                                    m_widgets.window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
    const SettingsStore &settings = m_session.settings();
    ProductListModel *model = m_search.model();
    const UserData::Files &files = m_session.userData();
    if (const auto &products = files.products) {
        std::array<ProductListModel::GroupColours, 10> colours;
        // The ten product groups supply the back colour, font colour and description for the
        // model's user product colours.
        for (size_t n = 0; n < colours.size(); ++n)
            colours[n] = {products->groups[n].colourBack, products->groups[n].colourFont, products->groups[n].description};
        model->setUserProductColours(colours);
    }
    // Null when no key file was loaded, which also hides the panel.
    const UserData::SearchKeyFile *keys = files.searchKeys ? &*files.searchKeys : nullptr;
    m_widgets.keys->setKeys(keys);
    if (keys) {
        // Whether a row is coloured is decided per record by UserData::colouredByCustomerKey. The
        // lambda holds the file pointer, so the file must stay in the session while the model uses
        // it.
        model->setCustomerKeyColours({keys->backColour, keys->colour, [keys](const ProductRecord &record) {
                                          return UserData::colouredByCustomerKey(*keys, record);
                                      }});
    }
    // Rebuilt after the key file is set, so the legend lists its colour.
    refreshColourLegend();
    std::array<ProductListModel::InfoHighlight, 9> highlights;
    for (size_t k = 0; k < highlights.size(); ++k) {
        // Missing information files leave their highlight default-constructed.
        if (const auto &file = files.information[k])
            highlights[k] = {file->colour, file->emptyValue};
    }
    model->setInfoHighlights(highlights);
    QTreeView *list = m_widgets.productList;
    QHeaderView *header = list->header();
    // Information file n (1..9) maps to column ColumnFirstAddInfo + n - 1, and a missing file
    // hides its column. The width comes from the settings entry numbered n + 4, so file 1 reads
    // number 5; 50 is used when none is stored.
    for (int n = 1; n <= 9; ++n) {
        const auto &file = files.information[size_t(n - 1)];
        const int column = ResultList::ColumnFirstAddInfo + n - 1;
        list->setColumnHidden(column, !file);
        if (!file)
            continue;
        model->setColumnTitle(column, file->description);
        constexpr int kDefaultWidth = 50;
        header->resizeSection(column, settings.readInteger(Keys::numbered(Keys::ColWidthPrefix, n + 4), kDefaultWidth));
    }
}

void CustomerKeysController::refreshColourLegend()
{
    const Session &s = m_session;
    // Four fixed rows come first. The key file's colour follows, titled by its description or the
    // FastType text when that is blank. Then comes each product group that has a description, in
    // group order.
    QList<ColourLegend::Row> rows{
        {QColor(0x00, 0x91, 0xDC), s.text(TextLine::CoreRange)},
        {QColor(0xD0, 0x00, 0x19), s.text(TextLine::Discontinued)},
        {QColor(0x00, 0x96, 0x3C), s.text(TextLine::Configurable)},
        {QColor(0xFF, 0x96, 0x00), s.text(TextLine::VariableLength)},
    };
    if (const auto &keys = s.userData().searchKeys)
        rows.append({keys->colour, keys->description.isEmpty() ? s.text(TextLine::FastType) : keys->description});
    if (const auto &products = s.userData().products) {
        for (const UserData::ProductGroup &group : products->groups) {
            if (!group.description.isEmpty())
                rows.append({group.colourBack, group.description});
        }
    }
    m_widgets.legend->setRows(rows);
}

void CustomerKeysController::customerEntryChosen(int index)
{
    const UserData::SearchKeyFile *keys = m_widgets.keys->keys();
    if (!keys || index < 0 || index >= int(keys->entries.size()))
        return;
    const UserData::SearchKey &key = keys->entries[size_t(index)];
    // The key's part number decides the path taken: a product the result list knows is selected by
    // its part number, using both id codes from the key.
    const ProductRecord *known = m_session.resultList().findProductRecord(key.partNo());
    CustomerChoice choice;
    QString searched;
    if (known) {
        choice.idCode1 = key.fields[1];
        choice.idCode2 = key.fields[2];
        if (known->isVariableLength())
            choice.length = QueryText::extractLength(known->typeCode, key.fields[1]).value_or(QString());
        searched = key.partNo();
    } else {
        // Not a part number of the list: the customer's text is searched as a type code.
        choice.idCode1 = key.fields[1].isEmpty() ? m_detail.details().typeCode : key.fields[1];
        searched = choice.idCode1;
    }
    m_widgets.editId1->setText(choice.idCode1);
    m_widgets.editId2->setText(choice.idCode2);
    // The choice holds only for the duration of selectProduct and is cleared right after, so later
    // selections do not see it.
    m_detail.setCustomerChoice(choice);
    m_search.selectProduct(searched, true, true);
    m_detail.setCustomerChoice(std::nullopt);
    // Called after the search, so the box shows the entry in the legend colour.
    m_widgets.keys->showEntry(index);
}

void CustomerKeysController::addSearchKey()
{
    Session &s = m_session;
    const int focused = s.resultList().focused();
    // Needs a focused result row and the dialog built by createDialog; otherwise nothing happens.
    if (focused < 0 || !m_dialog)
        return;
    const Widgets &w = m_widgets;
    // The part number is taken before the dialog runs, and the written filters and information are
    // stored under it afterwards.
    const QString partNo = s.resultList().record(focused).partNo;
    SearchKeyEditor::Inputs inputs;
    inputs.product = s.resultList().record(focused);
    inputs.searchText1 = w.editId1->text();
    inputs.searchText2 = w.editId2->text();
    // isVisibleTo(window) answers whether each field would show with the window, independent of
    // the window's own visibility.
    inputs.searchField2Shown = w.editId2->isVisibleTo(w.window);
    inputs.lengthInputShown = w.lengthPanel->isVisibleTo(w.window);
    inputs.lengthLabel = w.labelX->text();
    inputs.column1Title = m_search.model()->headerData(ResultList::ColumnType, Qt::Horizontal).toString();
    inputs.column2Title = m_search.model()->headerData(ResultList::ColumnPartNo, Qt::Horizontal).toString();
    inputs.keys = w.keys->keys();
    inputs.chosenEntry = w.keys->shownEntry();
    inputs.information = &s.userData().information;
    inputs.filters = &s.filterLists();
    inputs.addCaption = w.keys->addButton()->text();
    // Captions are borrowed from the settings dialog's children by object name; any not found stay
    // at their defaults.
    if (m_settingsDialog) {
        if (auto *ok = m_settingsDialog->findChild<QAbstractButton *>(QStringLiteral("ButtonOK")))
            inputs.okCaption = ok->text();
        if (auto *hint = m_settingsDialog->findChild<QLabel *>(QStringLiteral("LabelHint")))
            inputs.restartHint = hint->text();
    }
    if (auto *documentation = w.window->findChild<QAbstractButton *>(QStringLiteral("BtnDocumentation")))
        inputs.documentationHint = documentation->toolTip();
    // No form means SearchKeyEditor has nothing to edit, so no dialog opens.
    const std::optional<SearchKeyEditor::Form> form = SearchKeyEditor::prepare(inputs);
    if (!form)
        return;
    // The reader is made for the current user and domain ids, cut to 16 bits.
    const FileEncryption::Reader reader = FileEncryption::readerFor(
        s.deployment(), s.dealerStrings(), quint16(s.userId()), quint16(s.domainId()), s.internalMode());
    SearchKeyEditor::Written written;
    // The dialog calls this with the edited form and gets back the refused flag. Each call
    // replaces written, so after ask returns it holds the last write's results.
    const auto write = [&](const SearchKeyEditor::Form &edited) {
        written = SearchKeyEditor::apply(s.dataFolders(), edited, reader);
        return written.refused;
    };
    // On a false return, nothing written is passed on to the session.
    if (!m_dialog->ask(*form, write))
        return;
    // Slot k is filter list or information file k + 1; only the slots that were written are handed
    // to the session.
    for (size_t k = 0; k < written.filters.size(); ++k) {
        if (written.filters[k])
            s.takeWrittenMembership(partNo, int(k) + 1, *written.filters[k]);
    }
    for (size_t k = 0; k < written.information.size(); ++k) {
        if (written.information[k])
            s.takeWrittenInformation(partNo, int(k) + 1, *written.information[k]);
    }
    // Refilters the list and redraws the details, so the new memberships and information show.
    m_search.rowsFiltered();
    m_detail.showProductDetails(false);
}
