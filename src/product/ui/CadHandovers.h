#pragma once

#include "product/ConfigurationService.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ExternalTools;
class Launcher;
class QAction;
class QMenu;
class QPushButton;
class QWidget;
class Session;
struct ProductDetails;
struct ProductRecord;
struct ProgramStart;

// The hand-overs of the shown product and the selected rows to the CAD
// catalogue viewer and the circuit-diagram program, and the check of a
// configured product's code against the maker's configuration service,
// whose answer the CAD hand-over reuses.
class CadHandovers final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CadHandovers)

public:
    struct Hooks
    {
        std::function<QString()> editId1;
        std::function<QString()> editId2;
        std::function<bool()> editId2Visible;
        std::function<QString()> editX;
        std::function<QString()> quantity;
        std::function<void(const QString &id1, const QString &id2)> setIdCodes;
        // The focused row, or null; the rows selected, in selection order, child rows included.
        std::function<const ProductRecord *()> focusedRecord;
        std::function<QList<const ProductRecord *>()> selectedRecords;
        // Whether a row may leave the program (user products of an encrypted file may not).
        std::function<bool(const ProductRecord &)> exports;
        // The chosen customer number while its box shows; empty otherwise.
        std::function<QString()> customerNumber;
        // The customer's own key for a part number: its codes and number, from the last entry that names it.
        struct CustomerKey
        {
            QString idCode1;
            QString idCode2;
            QString customerNo;
        };
        std::function<std::optional<CustomerKey>(const QString &partNo)> customerKey;
        // Selects the part number's row and shows it again.
        std::function<void(const QString &partNo)> searchPartNo;
        std::function<void()> refill;
        // Whether a drill template is wanted; none when the user cancelled.
        std::function<std::optional<bool>()> askDrillTemplate;
        std::function<void()> bringToFront;
    };

    enum class ConfigurationState { Undetermined, Valid, Invalid };

    CadHandovers(Session &session, Launcher &launcher, const ExternalTools &tools, const ProductDetails &view,
                 QWidget &window, Hooks hooks);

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

    // Message boxes go through this, so tests can read them.
    std::function<void(const QString &title, const QString &text, bool warning)> showMessage;

private:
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
    const ExternalTools &m_tools;
    const ProductDetails &m_view;
    QWidget &m_window;
    Hooks m_hooks;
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
