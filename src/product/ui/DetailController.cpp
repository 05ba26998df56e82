/*
 * Drives the product detail view from the search controller's signals. Each show builds a
 * DetailContext from the session and the window's fields, turns it with the focused record into a
 * ProductDetails view, and applies that view to the panel and to the window's elements by object
 * name, then keeps it in m_view. ProductActions and CopyActions get their data through hooks that
 * read m_view, the fields and the selection when called. m_secondLinePartNo and
 * m_orderNumberPartNo tie answers from the search fields and online order-number lookups to the
 * product they named. An event filter handles clicks on the dealer and internal-tools images.
 */
#include "DetailController.h"

#include "desktop/ui/TextBinder.h"
#include "product/BasketPage.h"
#include "product/WebLinks.h"
#include "product/ui/AccessoryExpander.h"
#include "product/ui/CopyActions.h"
#include "product/ui/DetailPanel.h"
#include "product/ui/ProductActions.h"
#include "search/ui/LengthField.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"
#include "userdata/UserData.h"
#include "userdata/ui/CustomerKeyPanel.h"
#include "widgets/FlowToolBar.h"
#include "widgets/LinkLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

DetailController::DetailController(Session &session, Launcher &launcher, SearchController &search, DetailPanel &panel,
                                   const Widgets &widgets, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_search(search)
    , m_panel(panel)
    , m_widgets(widgets)
{
    QWidget &window = *widgets.window;
    connect(&search, &SearchController::showProductDetails, this, &DetailController::showProductDetails);
    m_length = new LengthField(session, widgets.editId1, widgets.editX, widgets.lengthRange, this);
    connect(&search, &SearchController::lengthEdited, m_length, &LengthField::edited);
    // A changed type code rebuilds the view as an ordinary show, not from the customer list.
    connect(m_length, &LengthField::typeCodeChanged, this, [this] { showProductDetails(false); });
    connect(&search, &SearchController::productKeyLookedUp, this, &DetailController::productKeyLookedUp);
    connect(&search, &SearchController::orderNumberFound, this, &DetailController::showAppCode);
    // The flag is consumed by the next showProductDetails, which ties the answer to the product
    // then shown.
    connect(&search, &SearchController::searchFieldsAnswered, this, [this] { m_secondLineAnswered = true; });

    m_pictures = new PicturePanels(session, panel, m_view, widgets.pictures, this);
    // Child rows of the model have no result-list record and yield null.
    m_pictures->rowRecord = [this](const QModelIndex &index) -> const ProductRecord * {
        const ProductListModel &model = *m_search.model();
        return model.isChild(index) ? nullptr : &m_session.resultList().record(model.rowId(index));
    };

    ProductActions::Hooks hooks;
    hooks.editId1 = [this] { return m_widgets.editId1->text(); };
    hooks.editId2 = [this] { return m_widgets.editId2->text(); };
    // Group headings are skipped here, while the row count below counts every selected record,
    // headings included.
    hooks.selectedPartNos = [this] {
        QStringList partNos;
        for (const ProductRecord *record : m_search.selectedRecords()) {
            if (!record->isGroupRow)
                partNos << record->partNo;
        }
        return partNos;
    };
    hooks.selectedRowCount = [this] { return int(m_search.selectedRecords().size()); };
    hooks.basketItems = [this] {
        QList<BasketItem> items;
        for (const ProductRecord *record : m_search.selectedRecords()) {
            if (CopyFormats::exportsRow(*record, userProductsWithheld()))
                items << BasketPage::itemOf(*record, m_search.model()->partNoText(*record));
        }
        return items;
    };
    // Made before the hook that uses it; the hook dereferences m_accessories only when called.
    m_accessories = new AccessoryExpander(session, search, this);
    hooks.showAccessoriesInList = [this] { return m_accessories->expandFocused(); };
    // m_copy is created further down; the lambda reads it at call time, so this hook must not run
    // before the constructor has finished.
    hooks.copyLink = [this](const QString &title, const QString &address, bool mail) {
        m_copy->copyLink(title, address, false, mail);
    };
    m_actions = new ProductActions(session, launcher, panel, *widgets.toolBar, window, m_view, std::move(hooks));
    connect(widgets.customerKeys, &CustomerKeyPanel::documentationRequested, m_actions, &ProductActions::openLink);

    CopyActions::Hooks copyHooks;
    copyHooks.source = [this] { return copySource(); };
    copyHooks.selectedRows = [this] { return selectedTableRows(); };
    copyHooks.tableContext = [this] { return tableContext(); };
    copyHooks.selectedSearchText = [this] {
        // The two selections are joined with nothing between them, and the second field counts
        // only while it is visible.
        return m_widgets.editId1->selectedText()
            + (m_widgets.editId2->isVisible() ? m_widgets.editId2->selectedText() : QString());
    };
    copyHooks.refreshFeatures = [this] { m_pictures->refreshTopFeatures(true); };
    copyHooks.keyFeatures = [this](const QString &partNo) { return m_pictures->keyFeaturesOf(partNo); };
    m_copy = new CopyActions(session, launcher, panel, *widgets.toolBar, *widgets.copyMenu, window, std::move(copyHooks));

    // Each pair names a tool button of the window and the ProductActions slot its click runs.
    for (const auto &[name, slot] : std::initializer_list<std::pair<const char *, void (ProductActions::*)()>>{
             {"LOGO", &ProductActions::logo},
             {"ButtonFeedback", &ProductActions::feedback},
             {"ButtonNewProducts", &ProductActions::newProducts}}) {
        auto *button = window.findChild<QToolButton *>(QString::fromLatin1(name));
        connect(button, &QToolButton::clicked, m_actions, slot);
    }
    connect(panel.link(QStringLiteral("LabelSymbol")), &LinkLabel::activated, m_pictures, &PicturePanels::showSymbolPanel);
    connect(widgets.labelSearch, &LinkLabel::activated, this, [this] { m_actions->openLinkOf(QStringLiteral("LabelSearch")); });
    if (LinkLabel *filter9 = panel.link(QStringLiteral("LnkLabelFilter9")))
        connect(filter9, &LinkLabel::activated, this, [this] {
            // The list's page, not the product's: the detail view's links leave it alone.
            if (const std::optional<ProductFilterList> &list9 = m_session.filterLists()[8])
                m_actions->openLink(list9->link);
        });
    // Clicks on these two images go through eventFilter below.
    for (const char *name : {"ImageDealer", "ImageSPIMS"}) {
        if (auto *image = window.findChild<QWidget *>(QString::fromLatin1(name)))
            image->installEventFilter(this);
    }
}

DetailContext DetailController::detailContext(bool fromCustomerList) const
{
    const Session &s = m_session;
    DetailContext context;
    context.catalogue = &s.catalogue();
    context.bases = &s.linkBases();
    // s refers to m_session, so the lambda stays valid as long as the controller does.
    context.text = [&s](int line) { return s.text(line); };
    context.editId1 = m_widgets.editId1->text();
    context.editId2 = m_widgets.editId2->text();
    context.editX = m_widgets.editX->text();
    context.fromCustomerList = fromCustomerList;
    // A loaded key file is what counts as the panel being visible; without one every customer
    // field keeps its default.
    if (const UserData::SearchKeyFile *keys = m_widgets.customerKeys->keys()) {
        context.customerKeyPanelVisible = true;
        context.customerNumberShown = keys->showFastType;
        context.customerChoice = m_customerChoice;
        // Captures the key-file pointer, not a copy, and looks entries up only when called; each
        // match carries its index, its key and the entry's fields 1 and 2.
        context.customerKeys = [keys](const QString &partNo) {
            std::vector<CustomerKeyEntry> found;
            for (const int index : keys->withPartNo(partNo)) {
                const UserData::SearchKey &key = keys->entries[size_t(index)];
                found.push_back({index, key.key, key.fields[1], key.fields[2]});
            }
            return found;
        };
    }
    context.internalMode = s.internalMode();
    context.showSap = s.options().showSap;
    context.publicShop = s.publicShop();
    context.captionSuffix = s.captionSuffix();
    if (customerNumber)
        context.customerNumber = customerNumber();
    context.dataSheetPackage = !s.localPackages().dataSheetPackage.isEmpty();
    context.localPictures = s.localPackages().localPictures;
    context.shownRows = s.resultList().visibleCount();
    context.totalRows = s.resultList().count();
    // Compares with m_view.partNo, the product already shown; showProductDetails replaces this
    // value because m_view still holds the previous product there.
    context.secondLineAnswered = !m_secondLinePartNo.isEmpty() && m_secondLinePartNo == m_view.partNo;
    context.compareToolsEnabled = m_compareToolsEnabled;
    context.addInfo = UserData::addInfoColumns(s.userData());
    const std::optional<ProductFilterList> &list9 = s.filterLists()[8];
    context.filter9ShowsHints = list9 && list9->showDescriptionOnImage;
    if (const auto &messages = s.userData().messages) {
        // Captures the session's optional by reference. A message with an empty second text
        // returns only the first; otherwise the two are joined by a newline.
        context.message = [&messages](const QString &partNo) {
            const UserData::Message *message = messages->find(partNo);
            if (!message)
                return QString();
            return message->text2.isEmpty() ? message->text1 : message->text1 + u'\n' + message->text2;
        };
    }
    if (const auto &products = s.userData().products) {
        // The pictures lie beside the products file, wherever that was found.
        const QString pictures = s.dataFolders().folderOf(products->fileName) + QStringLiteral("AdditionalPictures/");
        context.userFile = [&products, pictures](const ProductRecord &record) -> std::optional<UserProductFile> {
            // Maps the record's source number to one of ten groups. For example, 9001 gives 2 and
            // index 1, 8000 is clamped to index 0, and 9050 is clamped to index 9.
            const UserData::ProductGroup &group = products->groups[size_t(qBound(1, record.sourceNo() - 8999, 10) - 1)];
            UserProductFile file;
            file.displayName = group.description;
            file.encrypted = products->encrypted;
            file.pictureFolder = pictures;
            return file;
        };
    }
    context.appButtonCaption = m_view.appButtonCaption;
    context.appButtonImage = m_view.appButtonImage;
    // The app code is passed on only while the button shows an online answer (image 1).
    context.appCode = m_view.appButtonImage == 1 ? m_view.appButtonCaption : QString();
    const Session *session = &m_session;
    context.referenceType = [session](const QString &code) {
        return reliabilityReference(session->resultList(), session->catalogue(), code);
    };
    return context;
}

void DetailController::showProductDetails(bool fromCustomerList)
{
    m_search.clearSearchOnEnter();
    const ResultList &list = m_session.resultList();
    const int focused = list.focused();
    const ProductRecord *record = focused >= 0 ? &list.record(focused) : nullptr;
    const QString partNo = record ? record->partNo : QString();
    // What an online answer brought belongs to the product it named; any other product forgets it.
    if (m_view.appButtonImage == 1 && partNo != m_orderNumberPartNo) {
        m_orderNumberPartNo.clear();
        m_view.appButtonCaption.clear();
        m_view.appButtonImage = -1;
        m_view.linkInput.appCode.clear();
    }
    // std::exchange reads and clears the flag. If the search fields were answered since the last
    // show, the shown part becomes the answered one; otherwise the stored part survives only while
    // the same part is shown. For example, answer on A, show A: A is stored; then show B: it is
    // cleared.
    if (std::exchange(m_secondLineAnswered, false))
        m_secondLinePartNo = partNo;
    else if (m_secondLinePartNo != partNo)
        m_secondLinePartNo.clear();
    DetailContext context = detailContext(fromCustomerList);
    context.secondLineAnswered = !m_secondLinePartNo.isEmpty();
    const ProductDetails view = buildProductDetails(record, context);
    // Must run before m_view is replaced, since it compares against the previous product.
    if (view.partNo != m_view.partNo)
        m_pictures->productChanging();
    // The widgets are updated before m_view takes the new view.
    applyDetails(view);
    m_view = view;
    // With no product shown, the last known state of the compare button is kept.
    if (view.hasProduct)
        m_compareToolsEnabled = view.isEnabled(QStringLiteral("BtnCompareMulti"));
    m_pictures->loadPictures(view);
    if (record)
        m_length->check(*record);
    // DeliveryDateButton listens here to cancel its pending query and restore its label.
    emit productShown();
}

void DetailController::productKeyLookedUp(const QString &typed, bool found)
{
    // A found key keeps the current view and applies the key search to it; a missing key gets a
    // fresh not-found view, and only then are the pictures reloaded.
    ProductDetails view = found ? m_view : buildProductKeyNotFound(detailContext(false), typed);
    if (found)
        applyProductKeySearch(view, detailContext(false), typed);
    applyDetails(view);
    m_view = view;
    if (!found)
        m_pictures->loadPictures(view);
}

void DetailController::showAppCode(const QString &code, const QString &partNo)
{
    // The app button offers the configuration's own pages while its product is shown.
    m_orderNumberPartNo = partNo;
    m_view.appButtonCaption = code;
    m_view.appButtonImage = 1;
    m_view.linkInput.appCode = code;
    if (auto *app = m_widgets.window->findChild<QAction *>(QStringLiteral("BtnAppvale"))) {
        app->setText(code);
        app->setVisible(true);
    }
}

void DetailController::forgetAppCode()
{
    m_view.appButtonImage = -1;
    m_view.appButtonCaption.clear();
    m_view.linkInput.appCode.clear();
}

void DetailController::applyDetails(const ProductDetails &view)
{
    const Widgets &w = m_widgets;
    m_panel.show(view);
    // A field is rewritten only when its text changes: rewriting moves the caret of a field being typed in.
    if (view.editId1 && w.editId1->text() != *view.editId1) {
        const QSignalBlocker blocker(w.editId1);
        w.editId1->setText(*view.editId1);
    }
    if (view.editId2 && w.editId2->text() != *view.editId2)
        w.editId2->setText(*view.editId2);
    if (view.editX && w.editX->text() != *view.editX)
        w.editX->setText(*view.editX);
    w.editId2->setVisible(view.editId2Visible);
    // A negative entry resets the customer panel; nothing happens without a key file.
    if (view.customerKey && w.customerKeys->keys()) {
        if (*view.customerKey < 0)
            w.customerKeys->reset();
        else
            w.customerKeys->showEntry(*view.customerKey);
    }
    const QString idStyle = QStringLiteral("QLineEdit { background-color: %1; }").arg(view.idFieldBackground.name());
    w.editId1->setStyleSheet(idStyle);
    w.editId2->setStyleSheet(idStyle);
    if (!view.lengthCaption.isEmpty())
        w.labelX->setText(view.lengthCaption);

    // States, captions and hints go to whatever element of the window carries
    // the name. The window's elements are all made with it: look them up once.
    if (m_namedObjects.isEmpty()) {
        const QHash<QString, QObject *> named = TextBinder::objectsByName(w.window);
        for (auto it = named.begin(); it != named.end(); ++it)
            m_namedObjects.insert(it.key(), it.value());
    }
    const QHash<QString, QPointer<QObject>> &byName = m_namedObjects;
    // Each name is tried as an action first and then as a widget, and names matching neither are
    // ignored.
    const auto applyStates = [&byName](const QHash<QString, bool> &states, void (QAction::*onAction)(bool),
                                       void (QWidget::*onWidget)(bool)) {
        for (auto it = states.begin(); it != states.end(); ++it) {
            if (auto *action = qobject_cast<QAction *>(byName.value(it.key())))
                (action->*onAction)(it.value());
            else if (auto *widget = qobject_cast<QWidget *>(byName.value(it.key())))
                (widget->*onWidget)(it.value());
        }
    };
    applyStates(view.visible, &QAction::setVisible, &QWidget::setVisible);
    applyStates(view.enabled, &QAction::setEnabled, &QWidget::setEnabled);
    // Captions reach only actions and buttons; other widgets carrying the name are skipped.
    for (auto it = view.captions.begin(); it != view.captions.end(); ++it) {
        if (auto *action = qobject_cast<QAction *>(byName.value(it.key())))
            action->setText(it.value());
        else if (auto *button = qobject_cast<QAbstractButton *>(byName.value(it.key())))
            button->setText(it.value());
    }
    for (auto it = view.hints.begin(); it != view.hints.end(); ++it) {
        if (auto *action = qobject_cast<QAction *>(byName.value(it.key())))
            action->setToolTip(it.value());
        else if (auto *widget = qobject_cast<QWidget *>(byName.value(it.key())))
            widget->setToolTip(it.value());
    }
    if (auto *app = w.window->findChild<QAction *>(QStringLiteral("BtnAppvale"))) {
        // An empty caption shows the default text, and an image index of -1 hides the button.
        app->setText(view.appButtonCaption.isEmpty() ? QStringLiteral("Appvale") : view.appButtonCaption);
        app->setVisible(view.appButtonImage >= 0);
    }
    w.labelSearch->setAddress(view.link(QStringLiteral("LabelSearch")));
    w.editId1->setToolTip(view.searchHint);
    w.counter->setText(view.counter);
    // An empty caption leaves the current window title.
    if (!view.windowCaption.isEmpty())
        w.window->setWindowTitle(view.windowCaption);
}

CopySource DetailController::copySource() const
{
    const Session &s = m_session;
    CopySource source;
    source.view = &m_view;
    source.editId1 = m_widgets.editId1->text();
    source.editId2 = m_widgets.editId2->text();
    source.editId2Visible = m_widgets.editId2->isVisible();
    source.editX = m_widgets.editX->text();
    // The packing unit is taken from the view's editNo.
    source.packingUnit = m_view.editNo;
    const Session *session = &m_session;
    source.text = [session](int line) { return session->text(line); };
    source.bases = &s.linkBases();
    source.otrs = s.options().otrs;
    const QTableWidget *features = m_panel.featureList();
    // At most the first five feature rows are taken, and a missing cell gives an empty text.
    for (int row = 0; row < features->rowCount() && row < 5; ++row) {
        const auto item = [features, row](int column) {
            const QTableWidgetItem *cell = features->item(row, column);
            return cell ? cell->text() : QString();
        };
        source.features.append({item(0), item(1)});
    }
    source.relDataSheetShown = m_view.isVisible(QStringLiteral("ToolBarRelDataSheet"));
    source.basketShown = s.basketShown();
    if (const UserData::SearchKeyFile *keys = m_widgets.customerKeys->keys()) {
        source.customerNumber = m_widgets.customerKeys->shownCustomerNo();
        source.customerKeyTitle = keys->description;
    }
    return source;
}

QList<CopyFormats::TableRow> DetailController::selectedTableRows() const
{
    const WebLinks links(m_session.linkBases());
    QList<CopyFormats::TableRow> rows;
    for (const ProductRecord *selected : m_search.selectedRecords()) {
        const ProductRecord &record = *selected;
        if (!CopyFormats::exportsRow(record, userProductsWithheld()))
            continue;
        CopyFormats::TableRow row;
        row.record = record;
        row.photoAddress = links.picture(PictureKind::Photo, record.photoId);
        row.symbolAddress = links.picture(PictureKind::SymbolHiRes, record.symbolId);
        // Each row gets its own context, with the record's type code as the first field and the
        // other fields empty, so the links describe that record and not what the search fields
        // hold.
        DetailContext context = detailContext(false);
        context.editId1 = record.typeCode;
        context.editId2.clear();
        context.editX.clear();
        row.links = buildProductDetails(&record, context).links;
        // For example, a kind "A" record with source number 9001 gets user file 2.
        if (record.kind == u"A")
            row.userFileNumber = record.sourceNo() - 8999;
        // Texts of encrypted or withheld files stay off the clipboard.
        for (size_t k = 0; k < 9; ++k) {
            const auto &file = m_session.userData().information[k];
            // A slot with no information file counts as exportable.
            row.addInfoExportable[k] = !file || file->onClipboard();
        }
        rows.append(row);
    }
    return rows;
}

bool DetailController::userProductsWithheld() const
{
    const auto &products = m_session.userData().products;
    return products && products->encrypted;
}

CopyFormats::TableContext DetailController::tableContext() const
{
    CopyFormats::TableContext context;
    const Session *session = &m_session;
    context.text = [session](int line) { return session->text(line); };
    context.siteBase = session->linkBases().siteBase;
    context.columns = UserData::addInfoColumns(session->userData());
    if (const auto &products = session->userData().products) {
        // Copies one name and colour per slot of userFileNames, reading groups by the same index.
        for (size_t k = 0; k < context.userFileNames.size(); ++k) {
            context.userFileNames[k] = products->groups[k].description;
            context.userFileColours[k] = products->groups[k].colourBack;
        }
    }
    return context;
}

void DetailController::searchButtonClicked()
{
    // The wait cursor covers the link's opening and is restored after it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With no focused row the general search page opens; in dealer mode the dealer's shop;
    // otherwise the shown product's search link.
    if (m_session.resultList().focused() < 0)
        m_actions->openLinkOf(QStringLiteral("LabelSearchSP"));
    else if (m_session.dealerMode())
        m_actions->openLink(dealerShopAddress());
    else
        m_actions->openLink(m_view.link(QStringLiteral("LabelSearch")));
    QApplication::restoreOverrideCursor();
}

QString DetailController::dealerShopAddress() const
{
    QString address = m_session.dealerStrings().text(DealerStrings::ShopAddress);
    // %1 becomes the part number; %2 becomes the length only while the length panel shows,
    // otherwise it stays in the address.
    address.replace(QStringLiteral("%1"), m_view.partNo);
    if (m_widgets.lengthPanel->isVisible())
        address.replace(QStringLiteral("%2"), m_widgets.editX->text());
    return address;
}

void DetailController::applyBranding()
{
    // An administrator's own logo beside the program takes the logo button's place.
    const QImage logo(m_session.folders().programFolder + QStringLiteral("Logo.jpg"));
    // A missing or unreadable Logo.jpg gives a null image, and the button keeps its own look.
    if (!logo.isNull()) {
        auto *button = m_widgets.window->findChild<QToolButton *>(QStringLiteral("LOGO"));
        const int height = button->sizeHint().height();
        button->setIcon(QPixmap::fromImage(logo.scaledToHeight(height, Qt::SmoothTransformation)));
        // Keeps the logo's proportions at the button's height; for example, a 300×100 logo at
        // height 40 gives 120×40. qMax avoids dividing by zero.
        button->setIconSize(QSize(logo.width() * height / qMax(1, logo.height()), height));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // A click on the dealer opens the dealer's shop for the product.
    auto *dealer = m_widgets.window->findChild<QLabel *>(QStringLiteral("ImageDealer"));
    const DealerStrings &strings = m_session.dealerStrings();
    // The dealer image shows only in dealer mode, with the dealer's name as text and web address
    // as hint.
    dealer->setVisible(m_session.dealerMode());
    dealer->setText(strings.text(DealerStrings::DisplayName));
    dealer->setToolTip(strings.text(DealerStrings::WebAddress));
}

bool DetailController::eventFilter(QObject *watched, QEvent *event)
{
    // Only button releases are handled; everything else passes on unchanged.
    if (event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched->objectName() == u"ImageDealer") {
        if (mouse->button() == Qt::LeftButton)
            m_actions->openLink(dealerShopAddress());
        // Hidden from the dealer's customers: the right button with Ctrl, at the image's centre.
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier)) {
            auto *image = static_cast<QWidget *>(watched);
            m_widgets.encryptMenu->popup(image->mapToGlobal(image->rect().center()));
        }
        // Any release on the dealer image is consumed, whatever the button.
        return true;
    }
    if (watched->objectName() == u"ImageSPIMS") {
        if (mouse->button() == Qt::LeftButton)
            m_actions->internalToolsMenu()->popup(mouse->globalPosition().toPoint());
        else if (mouse->button() == Qt::RightButton)
            m_widgets.encryptMenu->popup(mouse->globalPosition().toPoint());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DetailController::applyLanguage()
{
    m_actions->applyLanguage();
    m_copy->applyLanguage();
    setFeedbackHint();
}

void DetailController::setFeedbackHint()
{
    const Session &s = m_session;
    auto *feedback = m_widgets.window->findChild<QToolButton *>(QStringLiteral("ButtonFeedback"));
    // Text-line numbers for the contact wording and the country name.
    constexpr int kContact = 201;
    constexpr int kCountryName = 202;
    const int row = s.languageIndex();
    const bool spanishSupport = row == 20 || row == 21 || row == 22 || row == 24;
    // The hint starts as the button's text; the listed language rows replace it with the Spanish
    // support hint, and outside internal mode the contact line and country replace both.
    QString hint = feedback->text();
    if (spanishSupport)
        hint = kSpanishSupportHint;
    if (!s.internalMode())
        hint = s.text(kContact) + u' ' + s.text(kCountryName);
    feedback->setToolTip(hint);
    // Image 2 invites outside users (and the Spanish-speaking rows) to make contact; 0 asks colleagues for feedback.
    const int image = spanishSupport || !s.internalMode() ? 2 : 0;
    feedback->setProperty("imageIndex", image);
    feedback->setIcon(feedback->style()->standardIcon(image == 2 ? QStyle::SP_MessageBoxQuestion
                                                                 : QStyle::SP_MessageBoxInformation));
}

void DetailController::showBasketButtons(bool shown)
{
    // Outside the public shop each basket action's text and hint get " (OSP)" appended to what
    // they already hold.
    const QString shop = m_session.publicShop() ? QString() : QStringLiteral(" (OSP)");
    for (const char *name : {"BtnAdd2Basket", "BtnAdd2BasketMulti", "AT_OnlineBasket", "RET_Add2Basket"}) {
        if (auto *basket = m_widgets.window->findChild<QAction *>(QString::fromLatin1(name))) {
            basket->setVisible(shown);
            basket->setToolTip(basket->toolTip() + shop);
            basket->setText(basket->text() + shop);
        }
    }
}

void DetailController::showFilterList9()
{
    const std::optional<ProductFilterList> &list9 = m_session.filterLists()[8];
    // Styled only when both the label and the ninth filter list exist, using the list's hint and
    // colours.
    if (LinkLabel *filter9 = m_panel.link(QStringLiteral("LnkLabelFilter9")); filter9 && list9) {
        filter9->setText(list9->hint);
        filter9->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; padding: 0 3px; }")
                                   .arg(list9->colour.name(), list9->colourBack.name()));
    }
}
