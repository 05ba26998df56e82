#pragma once

#include <QObject>

class AddSearchKeyDialog;
class ColourLegend;
class CustomerKeyPanel;
class DetailController;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeView;
class QWidget;
class SearchController;
class Session;
class SettingsStore;

// The user data in the main window: the files' colours and columns in the result list, the
// customer's own keys (chosen, added), the colour legend and the customer-number fields.
class CustomerKeysController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerKeysController)

public:
    struct Widgets
    {
        QWidget *window = nullptr; // the dialogs' parent
        QLineEdit *editId1 = nullptr;
        QLineEdit *editId2 = nullptr;
        QLineEdit *editX = nullptr;
        QLabel *labelX = nullptr;
        QWidget *lengthPanel = nullptr;
        QTreeView *productList = nullptr;
        CustomerKeyPanel *keys = nullptr;
        ColourLegend *legend = nullptr;
        QLineEdit *country = nullptr;
        QComboBox *customers = nullptr;
    };

    CustomerKeysController(Session &session, SearchController &search, DetailController &detail,
                           const Widgets &widgets, QObject *parent = nullptr);

    // The dialog that adds a key; `settingsDialog` lends it the captions of its buttons.
    void createDialog(QWidget *settingsDialog);
    AddSearchKeyDialog *addSearchKeyDialog() const { return m_dialog; }

    // Reads the user data files, tells the user what needs telling, and shows their colours and columns.
    void loadUserDataFiles();
    // Internal users: the country field and the customer numbers for delivery dates.
    void fillCustomerFields();
    void refreshColourLegend();
    // The chosen customer number while its box shows; empty otherwise.
    QString customerNumber() const;
    // Keeps the customer number typed or chosen while its box shows.
    void save(SettingsStore &settings) const;
    // An open key dialog with changes closes as OK does; they are written when it returns.
    void commitEdits();

    void customerEntryChosen(int index);
    void addSearchKey();

private:
    Session &m_session;
    SearchController &m_search;
    DetailController &m_detail;
    Widgets m_widgets;
    AddSearchKeyDialog *m_dialog = nullptr;
    QWidget *m_settingsDialog = nullptr;
};
