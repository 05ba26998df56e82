#pragma once

#include "PartsListDeleteAllDialog.h"
#include "PartsListEditDialog.h"
#include "partslist/MassDownload.h"
#include "partslist/PartsLists.h"
#include "settings/UserOptions.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class PartsListHandovers;
class PartsListModel;
class ProgressOverlay;
class QLabel;
class QMenu;
class QMimeData;
class QStackedWidget;
class QTabBar;
class QTimer;
class QTableView;
class QToolBar;
class QToolButton;
class WebClient;

// The ten parts lists in tabs, with their tools: edit, delete, move, sort,
// consolidate, multiply, round up, copy between lists, save and load files.
// Embedded in the main window or a window of its own.
class PartsListWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartsListWindow)

public:
    using Placement = PartsListPlacement;

    explicit PartsListWindow(PartsLists &lists, QWidget *parent = nullptr);

    PartsLists &lists() { return m_lists; }
    PartsListModel *model(int number) const { return m_models[size_t(number - 1)]; }
    QTableView *table(int number) const { return m_tables[size_t(number - 1)]; }
    QTableView *currentTable() const { return table(m_lists.currentNumber()); }
    void setCurrent(int number);
    // All ten tables take the font of the main window's catalogue tree.
    void setTableFont(const QFont &font);
    // Where the file dialogs start.
    QString profileFolder;

    // The localised texts: the word for a parts list and the column titles.
    void setTexts(const QString &label, const QStringList &columnTitles);
    // Which tools the installation offers, as the main window's matching controls do.
    struct ToolVisibility
    {
        bool internalMode = false;
        bool configuratorInstalled = false;
        bool basket = false;
        bool draftix = false;
        bool cadBasket = false;
        bool cadCompare = false;
        bool cadBasketEntry = false;   // the CAD basket tool is there
        bool eplan = false;            // the EPLAN client is there
        bool draftixEditions = false;  // both Draftix editions: the user chooses one
    };
    void setToolVisibility(const ToolVisibility &tools);
    // Whether a part number has the identification-code tool; two such lines can be compared.
    std::function<bool(const QString &partNo)> idCodeToolListed;

    // Captions of the tools from the interface texts, by line.
    void applyTexts(const std::function<QString(int line)> &text);
    // Captions of tabs, menus and counters after a change of names or line counts.
    void refreshCaptions();
    // Rows of the current list that are selected, ascending.
    std::vector<int> selectedRows() const;
    void selectRows(const std::vector<int> &rows);

    // Appends lines to a list and shows the last of them.
    void addLines(int number, std::vector<PartsListLine> lines);
    // Empties a list without asking.
    void clearList(int number);
    // Loads parts-list files into the current list, one after the other.
    void loadFiles(const QStringList &paths);
    // Dropped files: the parts lists among them are loaded; true when there were any.
    bool loadDropped(const QMimeData *data);
    void renameList(int number);

    // The commands of the tool bars and the context menu, on the current list.
    void deleteSelected();
    void consolidate();
    void roundUp();
    // The online basket: the page of the current list's lines is written and opened.
    void addToBasket();
    void multiplySelected(int factor);
    void copySelectedTo(int number);
    void moveSelected(const QString &how); // "up", "down", "first", "last"
    void sortByColumn(int column);
    void autoFit();
    void saveCurrentToFile();
    void loadFileIntoCurrent();

    // Replaceable for tests: questions, input and file choices, and messages.
    std::function<bool(const QString &title, const QString &question)> confirm;
    std::function<std::optional<QString>(const QString &title, const QString &prompt, const QString &text)> askText;
    std::function<QString(const QString &title, const QString &proposed, bool save)> askFile;
    std::function<void(const QString &title, const QString &text)> showMessage;
    // Whether to round quantities up to packing units; none when the question is closed other than with OK.
    std::function<std::optional<bool>(const QString &title, const QString &text, const QString &checkBox)> askRoundUp;
    // Set by the main window: whether the internal ordering platform takes the basket (its
    // limit and question apply), and what writes and opens the page of a list's lines.
    std::function<bool()> basketToOrderingPlatform;
    std::function<void(const std::vector<PartsListLine> &lines, const QString &caption, bool roundUp)> openBasket;
    // The hand-overs to the engineering programs; the main window sets what they need.
    PartsListHandovers &handovers() const { return *m_handovers; }
    // The current list's lines to the CAD basket tool, the EPLAN client ("AddToBasket" or "GetDXF"),
    // Draftix; the selected lines to the CAD comparison.
    void cadBasket();
    void eplan(const QString &method);
    void addToDraftix();
    // As the Draftix button: the editions' menu when both are installed, else the hand-over.
    void chooseDraftix();
    void compareInCad();

    // Asks the shipping date of every line of the current list, one after the other, into its
    // delivery-time cell. The window works on meanwhile; Cancel keeps the dates already there.
    void deliveryDates();
    void cancelDeliveryDates();
    bool deliveryDatesRunning() const { return m_deliveryRun != nullptr; }
    ProgressOverlay &progressOverlay() const { return *m_progress; }
    // Set by the main window: the date of a line as the detail view's button asks it, none when
    // the question was cancelled; what cancels it; whether the country field shows (then every
    // line may take the internal route); the delivery-time column's width for the run.
    std::function<std::optional<QString>(const PartsListLine &line, bool noSap)> deliveryDate;
    std::function<void()> cancelDeliveryDate;
    std::function<bool()> countryFieldShown;
    std::function<int()> deliveryColumnWidth;

    // Fetches data sheets or pictures of every line of the current list into a folder the user
    // chooses, by a tag of the mass-download menu; the window works on meanwhile.
    void massDownload(int tag);
    void cancelMassDownload();
    bool massDownloadRunning() const { return m_massRun != nullptr; }
    MassDownloadRun *massDownloadRun() const { return m_massRun; }
    // Set by the main window: where the files come from, what fetches them, the scratch folder
    // for package entries. Replaceable for tests: the folder choice, empty when cancelled.
    std::function<MassDownload::Sources()> massDownloadSources;
    WebClient *webClient = nullptr;
    QString temporaryFolder;
    std::function<QString(const QString &title)> askFolder;

    // Supplies additional information for the lines read from files.
    PartsListStream::AddInfoLookup addInfo;
    // The edit dialog's data lookup: the line rebuilt from a product, none when there is no such product.
    std::function<std::optional<PartsListLine>(const QString &key, const PartsListLine &old)> lookUp;

    // Opens the edit dialog on a line, its field for the column focused.
    void editLine(int row, int column);
    PartsListEditDialog *editDialog() const { return m_editDialog; }
    // Writes what open cell editors and the edit dialog hold into their lines, as Enter and OK would.
    void commitEdits();
    // Asks which lists to empty.
    void openDeleteAllDialog();
    // The localised texts of the delete-all dialog and the edit dialog's buttons.
    PartsListDeleteAllDialog::Texts deleteAllTexts;
    PartsListEditDialog::Captions editCaptions;

signals:
    // Names or line counts changed: the main window's entries follow.
    void captionsChanged();
    // The lines or the name of list n changed.
    void listEdited(int number);
    // Exactly one line is selected: the main window shows its product.
    void lineChosen(const PartsListLine &line);
    void placementChosen(Placement placement);
    void hidden();
    // A move or resize of the free window has come to rest.
    void geometrySettled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildTools();
    void buildContextMenu();
    QTableView *buildTable(int number);
    void selectionChanged();
    void tabContextMenu(const QPoint &at);
    // Opens the cell editor over the cell at a point of the current table's viewport.
    void editCellAt(const QPoint &at);
    // Escape, scrolling and the wheel end an edit unsaved and forget where the user clicked.
    void cancelCellEdit(QTableView *view);
    QToolButton *toolButton(QToolBar *bar, const char *name, const QString &text);
    QToolButton *laterButton(QToolBar *bar, const char *name, const QString &text);

    PartsLists &m_lists;
    QString m_label = QStringLiteral("Parts list");
    QString m_deleteSelected = QStringLiteral("Delete selected");
    QString m_currentSelection = QStringLiteral("Current selection");
    QString m_copyTo = QStringLiteral("Copy to");
    QString m_quantity = QStringLiteral("Quantity");
    QString m_consolidate = QStringLiteral("Consolidate same items");
    QString m_rename = QStringLiteral("Rename");
    QString m_sortBy = QStringLiteral("Sort by");
    QString m_sortWarning = QStringLiteral("The current order of the list will be lost.");
    QStringList m_actionNames{QStringLiteral("Copy all items"), QStringLiteral("Excel"), QStringLiteral("Basket"),
                              QStringLiteral("CAD basket")};
    QStringList m_columnTitles;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    std::array<PartsListModel *, PartsLists::Count> m_models{};
    std::array<QTableView *, PartsLists::Count> m_tables{};
    QLabel *m_count = nullptr;
    QLabel *m_lineNo = nullptr;
    QMenu *m_contextMenu = nullptr;
    QMenu *m_copyToList = nullptr;
    QMenu *m_tabMenu = nullptr; // rebuilt for the tab under the mouse
    QMenu *m_cadMenu = nullptr;
    QMenu *m_draftixMenu = nullptr;
    PartsListHandovers *m_handovers = nullptr;
    QList<QAction *> m_laterActions; // placed, and disabled until their feature lands
    ToolVisibility m_tools;
    int m_sortColumn = 0;
    int m_previousSortColumn = -1;
    bool m_descending = false;
    std::optional<QPoint> m_lastClick; // in the current table's viewport
    std::optional<QPoint> m_menuAt;
    QTimer *m_settle = nullptr;
    QPointer<PartsListEditDialog> m_editDialog;
    ProgressOverlay *m_progress = nullptr;
    struct DeliveryRun
    {
        bool cancelled = false;
    };
    std::shared_ptr<DeliveryRun> m_deliveryRun;
    QPointer<MassDownloadRun> m_massRun;
};
