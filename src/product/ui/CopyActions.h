#pragma once

#include "product/CopyFormats.h"

#include <QHash>
#include <QObject>

#include <functional>

class DetailPanel;
class FlowToolBar;
class Launcher;
class QAction;
class QMenu;
class QWidget;
class Session;
class ExportChoicesDialog;

// The copy menus of the detail view and the copy-all button: plain texts,
// formatted product information, the table of several products, titled
// links, and their hand-over to the mail program or word processor.
class CopyActions final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyActions)

public:
    // Every hook must be set.
    struct Hooks
    {
        std::function<CopySource()> source;
        // The selected rows that are no group headings, in selection order.
        std::function<QList<CopyFormats::TableRow>()> selectedRows;
        std::function<CopyFormats::TableContext()> tableContext;
        // The text selected in the search fields (first line, then second); empty for none.
        std::function<QString()> selectedSearchText;
        // Asks for the key features of the shown product and waits for them.
        std::function<void()> refreshFeatures;
        // Asks for the key features of any product and waits for them.
        std::function<QList<std::pair<QString, QString>>(const QString &partNo)> keyFeatures;
    };

    // More rows than this copy without pictures and key features.
    static constexpr int kRowsWithPictures = 100;

    CopyActions(Session &session, Launcher &launcher, DetailPanel &panel, FlowToolBar &toolBar, QMenu &copyMenu,
                QWidget &window, Hooks hooks);

    // A plain-text entry by its object name.
    void copyPlain(const QString &entry, int tag = 0);
    // A titled link; with `mail` a new mail follows.
    void copyLink(const QString &title, const QString &address, bool withProductHeader, bool mail);
    void copyAll();
    void copyTableLine();
    void outlookTableLine();
    void outlookCopyAll();
    // The full information of the shown product with the stored choices, without asking.
    void copyFullInformation();
    void fullInformationToDocument();

    // The copy menu a click on a label opens; null for other labels.
    QMenu *labelMenu(const QString &labelName) const { return m_labelMenus.value(labelName); }
    // After the interface texts are applied.
    void applyLanguage();

    const CopyFormats::ExportChoices &choices() const { return m_choices; }
    void readChoices();
    void saveChoices() const;

    // Replaceable for tests: the dialog's result (0 when cancelled) and error messages.
    std::function<int(ExportChoicesDialog &)> runDialog;
    std::function<void(const QString &title, const QString &text)> showError;

private:
    QAction *action(const QString &name, const QString &caption);
    QMenu *menu(const char *name);
    void showFeatureEntries(const QList<std::pair<QString, QString>> &features);
    enum class Destination { Clipboard, Document, Mail };
    static Destination destinationOf(int dialogResult);
    void deliver(const CopyFormats::Buffers &buffers, Destination destination, const QString &subject);
    void deliverFullInformation(Destination destination);
    void deliverTable(QList<CopyFormats::TableRow> rows, Destination destination);
    int askChoices(bool manyRows, bool typeAndDescription);

    Session &m_session;
    Launcher &m_launcher;
    DetailPanel &m_panel;
    QWidget &m_window;
    Hooks m_hooks;
    CopyFormats::ExportChoices m_choices;
    ExportChoicesDialog *m_dialog = nullptr;
    QHash<QString, QMenu *> m_labelMenus;
};
