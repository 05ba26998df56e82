#pragma once

#include "product/CopyFormats.h"
#include "product/ProductDetails.h"
#include "product/ui/PicturePanels.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AccessoryExpander;
class CopyActions;
class CustomerKeyPanel;
class DetailPanel;
class FlowToolBar;
class Launcher;
class LengthField;
class LinkLabel;
class ProductActions;
class QLabel;
class QLineEdit;
class QMenu;
class SearchController;
class Session;

// The product the main window shows: its ProductDetails, filled from the focused row
// and the search fields, and the actions, copies, pictures and length field that read it.
class DetailController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailController)

public:
    struct Widgets
    {
        QWidget *window = nullptr; // its named elements take the view's states; its title the caption
        QLineEdit *editId1 = nullptr;
        QLineEdit *editId2 = nullptr;
        QLineEdit *editX = nullptr;
        QLabel *labelX = nullptr;      // the length field's caption
        QLabel *lengthRange = nullptr; // the length field's range
        QWidget *lengthPanel = nullptr;
        LinkLabel *labelSearch = nullptr;
        QLabel *counter = nullptr;
        FlowToolBar *toolBar = nullptr;
        QMenu *copyMenu = nullptr;
        CustomerKeyPanel *customerKeys = nullptr;
        QMenu *encryptMenu = nullptr; // hidden behind the dealer and tools images
        PicturePanels::Places pictures;
    };

    // The feedback button's hint on the rows served by the Spanish-speaking support.
    static inline const QString kSpanishSupportHint = QStringLiteral("Soporte técnico: envíenos su consulta");

    DetailController(Session &session, Launcher &launcher, SearchController &search, DetailPanel &panel,
                     const Widgets &widgets, QObject *parent = nullptr);

    const ProductDetails &details() const { return m_view; }
    QString shownPartNo() const { return m_view.partNo; }
    ProductActions &actions() const { return *m_actions; }
    AccessoryExpander &accessories() const { return *m_accessories; }
    CopyActions &copies() const { return *m_copy; }
    PicturePanels &pictures() const { return *m_pictures; }

    // Fills the view from the focused row of the result list.
    void showProductDetails(bool fromCustomerList);
    DetailContext detailContext(bool fromCustomerList) const;
    // An order number's app code goes on the app button while its product is shown.
    void showAppCode(const QString &code, const QString &partNo);
    // The product came from the list, not from an order number: the app button has nothing to offer.
    void forgetAppCode();
    // A customer entry being shown; the view takes its codes instead of the search fields'.
    void setCustomerChoice(std::optional<CustomerChoice> choice) { m_customerChoice = std::move(choice); }
    // The chosen customer number while its box shows; empty otherwise.
    std::function<QString()> customerNumber;
    bool compareToolsEnabled() const { return m_compareToolsEnabled; }

    // What the copies of the shown product are made from.
    CopySource copySource() const;
    QList<CopyFormats::TableRow> selectedTableRows() const;
    // User products stay out of copies and the basket while their file is encrypted.
    bool userProductsWithheld() const;
    CopyFormats::TableContext tableContext() const;

    // The search button beside the search fields.
    void searchButtonClicked();
    // An administrator's own logo, and a dealer's release's dealer beside the maker.
    void applyBranding();
    // After the interface texts are applied.
    void applyLanguage();
    // The ninth filter list's hint beside the product, in the list's colours.
    void showFilterList9();
    // With the sales platform chosen instead of the online shop, the buttons say so.
    void showBasketButtons(bool shown);

signals:
    // The view shows a product (again), after its pictures were asked for.
    void productShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyDetails(const ProductDetails &view);
    void productKeyLookedUp(const QString &typed, bool found);
    // The dealer's shop page of the shown product (and its length while the length field shows).
    QString dealerShopAddress() const;
    void setFeedbackHint();

    Session &m_session;
    SearchController &m_search;
    DetailPanel &m_panel;
    Widgets m_widgets;
    ProductDetails m_view;
    PicturePanels *m_pictures = nullptr;
    LengthField *m_length = nullptr;
    ProductActions *m_actions = nullptr;
    AccessoryExpander *m_accessories = nullptr;
    CopyActions *m_copy = nullptr;
    QString m_orderNumberPartNo; // the product the order number on the app button names
    bool m_secondLineAnswered = false; // an online answer just filled both search lines
    QString m_secondLinePartNo; // the product whose second search line an answer filled
    bool m_compareToolsEnabled = true; // as the last product shown left them
    std::optional<CustomerChoice> m_customerChoice;
    QHash<QString, QPointer<QObject>> m_namedObjects; // the window's named elements, looked up once
};
