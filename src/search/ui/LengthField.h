#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class Session;
struct ProductRecord;

// The length of a variable-length product: its allowed range, the field's
// colour for a length inside or outside it, and the type code with the length
// typed put into the search field.
class LengthField final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LengthField)

public:
    LengthField(Session &session, QLineEdit *searchField, QLineEdit *lengthField, QLabel *rangeLabel,
                QObject *parent = nullptr);

    // Shows the product's range and colours the field for the length in it.
    void check(const ProductRecord &record);
    // A key was released in the length field.
    void edited();

signals:
    // The search field holds the type code with the length; the detail view follows it.
    void typeCodeChanged();

private:
    Session &m_session;
    QLineEdit *m_searchField;
    QLineEdit *m_lengthField;
    QLabel *m_rangeLabel;
};
