#pragma once

#include "product/BasketPage.h"
#include "product/PartDocuments.h"
#include "product/ProductDetails.h"
#include "product/QRBarcode.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class DetailPanel;
class FlowToolBar;
class Launcher;
class LinkLabel;
class QAction;
class QLabel;
class QMenu;
class QWidget;
class Session;

// The product actions of the main window: the tool-bar buttons that open the
// product's web pages and local documents, the link menus, and the browser
// choice. Addresses come from the detail view; buttons that need the search
// fields rebuild theirs first.
class ProductActions final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductActions)

public:
    struct Hooks
    {
        std::function<QString()> editId1;
        std::function<QString()> editId2;
        // Part numbers of the selected result rows, accessory headings left out.
        std::function<QStringList()> selectedPartNos;
        // How many result rows are selected, and those of them the basket takes, in selection order.
        std::function<int()> selectedRowCount;
        std::function<QList<BasketItem>()> basketItems;
        // Expands the focused row to show its accessories; false when it cannot.
        std::function<bool()> showAccessoriesInList;
        // Copies a title and an address (link menus, entry 0), and puts it into a new mail (entry 1).
        std::function<void(const QString &title, const QString &address, bool mail)> copyLink;
    };

    // `view` is the detail view the window shows; the actions read it as it changes.
    ProductActions(Session &session, Launcher &launcher, DetailPanel &panel, FlowToolBar &toolBar, QWidget &window,
                   const ProductDetails &view, Hooks hooks);


    // Gives the buttons of the link actions their link menu as context menu; again
    // once buttons placed after construction exist (the comparison of several rows).
    void attachLinkMenus();

    // After the interface texts are applied: captions for buttons that only have
    // a hint, and the link menus' entries, composed from the link's name.
    void applyLanguage();

    // Opens an address in the chosen browser; tells the user when it cannot.
    void openLink(const QString &address);
    // The same for a link label's address.
    void openLinkOf(const QString &linkName);
    QString address(const QString &linkName) const;

    void dataSheet();
    void documentation();
    void reliabilityDataSheet();
    void cad();
    void accessories();
    void reverseAccessories();
    void spareParts();
    void userManual();
    void fiori();
    void appButton();
    void logo();
    void feedback();
    void newProducts();
    void compareSelected();
    void compareAlternatives();
    // One selected row: the product's basket address; several: the page that sends them all.
    void addToBasket();
    // Writes a basket page to the temporary folder and opens it; tells the user when it cannot be written.
    void openBasketPage(const QString &page);
    void downloadDataSheet();
    void downloadReliabilityDataSheet();

    // The comparison of the selected rows, for the tool bar that acts on several rows.
    QAction *compareSelectedAction() const { return m_compareSelected; }

    // The internal tools menu (configurators, document search, SAP lookups).
    QMenu *internalToolsMenu() const { return m_toolsMenu; }

    // The link menu of a label (copy, mail, browsers, download, copy link).
    QMenu *linkMenu(const QString &linkName) const { return m_menus.value(linkName); }
    // Runs entry `imageIndex` of a link menu.
    void linkAction(const QString &linkName, int imageIndex);

    // The QR code generator of the link menus, with the code they showed last.
    const QRBarcode &qrBarcode() const { return m_qr; }

    // Message boxes are shown through this, so tests can read them.
    std::function<void(const QString &title, const QString &text, bool warning)> showMessage;
    // Asks for the file a download goes to; empty for none.
    std::function<QString(const QString &proposal, const QString &filter)> askSaveFile;

private:
    struct QueriedDocuments : PartDocuments::Documents
    {
        bool failed = false;
    };
    QueriedDocuments queryPartDocuments();
    QAction *addButton(const char *name, void (ProductActions::*slot)(), FlowToolBar *bar);
    void buildLinkMenu(const QString &linkName, const QString &suffix, const QString &titleButton, bool download);
    // The "QR-Code" submenu of a link menu, for the links that have one.
    void addQrMenu(QMenu &menu, const QString &linkName);
    // The address a QR entry encodes; the data sheet and the comparison are rebuilt and stored first.
    QString qrAddress(const QString &encodedLink);
    void showQr(const QString &encodedLink, QLabel &display, QAction &copy);
    ProductLinkInput currentInput() const;
    void setAddress(const QString &linkName, const QString &address);
    void openFromPackage(const QString &package, const QString &pdfName, const QString &fallbackWindowTitle);
    QString askDownloadTarget(const QString &proposal, const QString &titleButton);
    std::optional<QByteArray> fetch(const QString &address);
    // Writes the bytes to the chosen file, or tells the user the download failed.
    void saveDownload(const QString &target, const QString &source, std::optional<QByteArray> bytes);
    void message(const QString &title, const QString &text, bool warning = true);
    void openSelectionBasketPage(const QList<BasketItem> &items);
    QString hintOf(const QString &buttonName) const;
    // What copies of a link call it: its button's hint, or its own caption.
    QString linkTitle(const QString &linkName) const;
    WebLinks links() const;

    Session &m_session;
    Launcher &m_launcher;
    DetailPanel &m_panel;
    QWidget &m_window;
    Hooks m_hooks;
    const ProductDetails &m_view;
    QHash<QString, QMenu *> m_menus;
    QMenu *m_toolsMenu = nullptr;
    QAction *m_compareSelected = nullptr;
    QHash<QString, QString> m_menuTitles; // link name -> the button whose hint titles copies
    QRBarcode m_qr;
};
