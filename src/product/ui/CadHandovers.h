#pragma once

#include "product/ConfigurationService.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class CustomerKeyPanel;
class DetailController;
class DetailPanel;
class DrillTemplateDialog;
class ExternalTools;
class FlowToolBar;
class Launcher;
class QLineEdit;
class SearchController;
class QAction;
class QMenu;
class QPushButton;
class QWidget;
class Session;
struct ProductDetails;
struct ProductRecord;
struct ProgramStart;
namespace UserData {
struct SearchKey;
}

// The hand-overs of the shown product and the selected rows to the CAD
// catalogue viewer and the circuit-diagram program, and the check of a
// configured product's code against the maker's configuration service,
// whose answer the CAD hand-over reuses.
class CadHandovers final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CadHandovers)

public:
    struct Widgets
    {
        QWidget *window = nullptr; // owns the actions and dialogs; comes to the front after a clipboard start
        QLineEdit *editId1 = nullptr;
        QLineEdit *editId2 = nullptr;
        QLineEdit *editX = nullptr;
        QLineEdit *quantity = nullptr;
        CustomerKeyPanel *customerKeys = nullptr; // the customer's own codes for the selection's Draftix file
    };

    enum class ConfigurationState { Undetermined, Valid, Invalid };

    CadHandovers(Session &session, Launcher &launcher, SearchController &search, DetailController &detail,
                 ExternalTools &tools, const Widgets &widgets);

    // Its buttons and entries into the window: the check beside the product, Draftix on the main bar,
    // the local viewer in the CAD button's and the result list's menus, the CAD basket in the selection's.
    void place(DetailPanel &panel, FlowToolBar &mainBar, QMenu *resultMenu, QAction *onlineCad, QAction *selectionCad);

    // DMPDM and MenuItem6; the clipboard's and Return's follow-up runs the first.
    QAction *localCadAction() const { return m_localCad; }
    QAction *localCadMenuAction() const { return m_localCadMenu; }
    QAction *draftixAction() const { return m_draftix; }
    QAction *draftixMenuAction() const { return m_draftixMenuEntry; }
    QAction *cadBasketMenuAction() const { return m_cadBasket; }
    // The Draftix editions' menus, for the single product and for the selection.
    QMenu *draftixMenu(bool multi) const { return multi ? m_draftixMenuMulti : m_draftixMenu; }
    // BtnCheckConfiguration and BtnConfigure side by side.
    QWidget *configurationButtons() const { return m_configurationButtons; }
    ConfigurationState configurationState() const { return m_state; }

    // Once the tools are found: what shows, and the Draftix editions' menus when both exist.
    void applyTools();
    void openInCad(bool fromClipboard = false);
    void compareSelected();
    void cadBasket();
    void draftix(bool multi);
    void checkConfiguration();
    // After the detail view was filled: the check starts again, the configure button names the code.
    void productShown();

private:
    const ProductRecord *focusedRecord() const;
    // Whether a row may leave the program (user products of an encrypted file may not).
    bool exports(const ProductRecord &record) const;
    // The chosen customer number while its box shows; empty otherwise.
    QString customerNumber() const;
    // The customer's last key naming the part number, whose codes and number the Draftix file takes.
    const UserData::SearchKey *lastCustomerKey(const QString &partNo) const;
    void setIdCodes(const QString &idCode1, const QString &idCode2);
    // Whether a drill template is wanted; none when the user cancelled.
    std::optional<bool> askDrillTemplate();
    QString idCodeForService(bool trimmed) const;
    QString idCode2ForService(bool trimmed) const;
    ConfigurationService::Result askService(bool trimmed);
    // The CAD parameters of the shown product's code, from the service unless known.
    QString cadParameters();
    bool run(const ProgramStart &start, const char *failure);
    void message(const QString &title, const QString &text, bool warning = true);
    void setState(ConfigurationState state);
    void refreshConfigureCaption();
    QString draftixCodeWithLength() const;

    Session &m_session;
    Launcher &m_launcher;
    ExternalTools &m_tools; // the Draftix edition menu chooses the edition
    SearchController &m_search;
    DetailController &m_detail;
    const ProductDetails &m_view;
    QWidget &m_window;
    Widgets m_widgets;
    DrillTemplateDialog *m_drillTemplate = nullptr;
    QAction *m_localCad = nullptr;
    QAction *m_localCadMenu = nullptr;
    QAction *m_draftix = nullptr;
    QAction *m_draftixMenuEntry = nullptr;
    QAction *m_cadBasket = nullptr;
    QList<QAction *> m_alternatives; // MNUAlternativesCAD1 ... 4
    QMenu *m_draftixMenu = nullptr;
    QMenu *m_draftixMenuMulti = nullptr;
    QWidget *m_configurationButtons = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_configure = nullptr;
    ConfigurationState m_state = ConfigurationState::Undetermined;
    // What the service said for which product and codes: another product's answer is never reused.
    struct CachedParameters
    {
        QString key;
        QString parameters;
    };
    std::optional<CachedParameters> m_cached;
};
