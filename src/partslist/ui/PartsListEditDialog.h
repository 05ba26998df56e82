#pragma once

#include "partslist/PartsListLine.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class PartsListModel;
class QLineEdit;
class QPushButton;

// Edits one line of a parts list: quantity, codes, description and remark.
// OK and the arrows write the fields through the model; the arrows then go
// on to the line before or after, so edits made there stay even when the
// dialog is cancelled afterwards.
class PartsListEditDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartsListEditDialog)

public:
    // What the dialog needs of the main window.
    struct Lookup
    {
        // The line rebuilt from the catalogue product with this part number or
        // type code; none when the catalogue has no such product.
        std::function<std::optional<PartsListLine>(const QString &key, const PartsListLine &old)> lookUp;
        // The configure button of the main window is showing.
        bool configureShown = false;
        // Presses it and returns ID1, ID2, part number and type.
        std::function<std::array<QString, 4>()> configureAgain;
    };

    // Captions of the buttons no text binding reaches.
    struct Captions
    {
        QString getDataForPartNo = QStringLiteral("Get data for part no.");
        QString getDataForType = QStringLiteral("Get data for type");
        QString configureAgain = QStringLiteral("Configure again");
    };

    // `column` is the column the user clicked: its field takes the focus, here and on every line the arrows
    // go to.
    PartsListEditDialog(PartsListModel &model, int row, int column, Lookup lookup, QWidget *parent = nullptr);

    void setCaptions(const Captions &captions);
    int row() const { return m_row; }

signals:
    // The arrows moved to another line: the window selects it and scrolls to it.
    void rowChanged(int row);
    // The list was replaced or its line removed under the dialog: it closed, its fields dropped.
    void lineLost();

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Field { Quantity, PartNo, Type, Designation, Id1, Id2, Remarks, FieldCount };

    void fill();
    void showTitle();
    void writeBack();
    void step(int delta);
    void lookUp(Field keyField);
    void configureAgain();
    void focusField();
    bool rowValid() const;
    void loseLine();
    QLineEdit *field(Field f) const { return m_fields[size_t(f)]; }

    PartsListModel &m_model;
    int m_row = 0;
    Field m_focusField = PartNo;
    Lookup m_lookup;
    std::array<QLineEdit *, FieldCount> m_fields{};
    QPushButton *m_getForPartNo = nullptr;
    QPushButton *m_getForType = nullptr;
    QPushButton *m_configure = nullptr;
};
