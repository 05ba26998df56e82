#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;
namespace UserData {
struct SearchKeyFile;
}

// The customer's own part numbers above the result list: a legend in the key
// file's colours, the drop-down of every key and, when the file names one, a
// button for the chosen key's documentation. Hidden while no key file is loaded.
class CustomerKeyPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerKeyPanel)

public:
    explicit CustomerKeyPanel(QWidget *parent = nullptr);

    // The keys to offer; null hides the panel. The file must outlive the panel's use of it.
    void setKeys(const UserData::SearchKeyFile *file);
    const UserData::SearchKeyFile *keys() const { return m_file; }

    // Back to the empty entry: the key name as hint, white, nothing chosen.
    void reset();
    // Shows an entry in the legend colour.
    void showEntry(int index);
    // The entry shown, or -1.
    int shownEntry() const;
    // The customer's number of the entry shown; empty for none.
    QString shownCustomerNo() const;

    QComboBox *box() const { return m_box; }
    // Down: the list shows only rows that belong to a key.
    QToolButton *filterButton() const { return m_filter; }
    QToolButton *addButton() const { return m_add; }

signals:
    // The user chose an entry from the drop-down (also by Return on the highlighted one).
    void entryChosen(int index);
    void documentationRequested(const QString &link);
    void filterToggled();
    // The user wants to add a key for the product shown, or change the chosen one.
    void addRequested();

private:
    void paintBox(const QColor &colour);
    void updateDocumentation();

    const UserData::SearchKeyFile *m_file = nullptr;
    QLabel *m_mark = nullptr;
    QLabel *m_legend = nullptr;
    QComboBox *m_box = nullptr;
    QToolButton *m_documentation = nullptr;
    QToolButton *m_filter = nullptr;
    QToolButton *m_add = nullptr;
};
