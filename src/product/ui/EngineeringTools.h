#pragma once

#include <QObject>
#include <QStringList>

class DetailController;
class ExternalTools;
class FlowToolBar;
class Launcher;
class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;
class SearchController;
class Session;
struct ProgramStart;

// The maker's engineering tools of the main window: the engineering menu,
// the ID-code tool, the other maker's configurator, the SAP material view of
// the product shown and the EPLAN Data Portal client for the selected rows.
// Messages go through the product actions' message hook.
class EngineeringTools final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EngineeringTools)

public:
    struct Widgets
    {
        QWidget *window = nullptr;
        QLineEdit *editId1 = nullptr;
        QLineEdit *editId2 = nullptr;
        QWidget *sapImage = nullptr; // a click shows the product in SAP
    };

    // `tools` is read at each use: the window finds the programs after making this.
    EngineeringTools(Session &session, Launcher &launcher, SearchController &search, DetailController &detail,
                     const ExternalTools &tools, const Widgets &widgets, QObject *parent = nullptr);

    // The engineering menu's button, the ID-code tool's and the configurator's, side by side.
    QWidget *buttons() const { return m_buttons; }
    QMenu *engineeringMenu() const { return m_menu; }

    // The EPLAN hand-overs of the selected rows: the single product's pair and the multi-selection pair.
    QAction *eplanDxf() const { return m_eplanDxf; }
    QAction *eplanBasket() const { return m_eplanBasket; }
    QAction *eplanDxfMulti() const { return m_eplanDxfMulti; }
    QAction *eplanBasketMulti() const { return m_eplanBasketMulti; }
    // Adds the single pair to the drop-down of `cad` and the multi pair to that of `cadMulti`.
    // A button without one gets its own, shown while an EPLAN entry shows; so a drop-down the
    // CAD hand-overs give the buttons must be there before this is called.
    void placeEplanEntries(FlowToolBar &toolBar, QAction *cad, FlowToolBar &multiToolBar, QAction *cadMulti);

    void runEngineeringTool(int tag);
    void identCodeTool();
    void otherMakersConfigurator();
    void sapMaterial();
    // Asks for the log-in and hands the part numbers to the client; `method` is "AddToBasket" or "GetDXF".
    void handOverToEplan(const QString &method, const QStringList &partNos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addButton(const char *name, const QString &caption, const QString &hint);
    QAction *eplanAction(const char *name, const QString &caption, const QString &method);
    // Part numbers of the selected rows the exports take.
    QStringList selectedPartNos() const;
    // Starts the program; tells the user with `failure` when it cannot start, and how it ended when it
    // failed.
    bool start(const ProgramStart &program, const QString &failure);
    void message(const QString &title, const QString &text, bool warning = true);

    Session &m_session;
    Launcher &m_launcher;
    SearchController &m_search;
    DetailController &m_detail;
    const ExternalTools &m_tools;
    Widgets m_widgets;
    QWidget *m_buttons = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_eplanDxf = nullptr;
    QAction *m_eplanBasket = nullptr;
    QAction *m_eplanDxfMulti = nullptr;
    QAction *m_eplanBasketMulti = nullptr;
};
