/*
 * Builds a dialog with two radio buttons, for a drill template and for the full model, each above
 * a plain-colour picture, a large question mark beside them, and OK and Cancel. Clicking a picture
 * checks its button through an event filter. done stores the checked button only when the dialog
 * is accepted. On any other result it checks the button of the last confirmed choice again, so
 * drillTemplate() and the buttons offered next time agree.
 */
#include "DrillTemplateDialog.h"

#include "widgets/AccessibleNames.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Clicking a picture chooses its radio button.
class Chooser final : public QObject
{
public:
    // The filter is parented to its label, so it is deleted together with the label.
    Chooser(QRadioButton *button, QObject *parent)
        : QObject(parent)
        , m_button(button)
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The button is checked on release, not on press.
        if (event->type() == QEvent::MouseButtonRelease)
            m_button->setChecked(true);
        // Returning false lets the label still handle the event itself.
        return false;
    }

private:
    QRadioButton *m_button;
};

} // namespace

DrillTemplateDialog::DrillTemplateDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DrillTempForm"));
    setWindowTitle(QStringLiteral("CAD"));

    // The captions are the defaults of their text bindings.
    m_drill = new QRadioButton(QStringLiteral("Drill template"), this);
    m_drill->setObjectName(QStringLiteral("CBDrillTemplate"));
    m_full = new QRadioButton(QStringLiteral("Full featured CAD model"), this);
    m_full->setObjectName(QStringLiteral("CBFullCAD"));
    // The full model starts checked, matching m_drillTemplate's initial false.
    m_full->setChecked(true);

    auto *grid = new QGridLayout;
    // Each choice takes one column: its radio button in row 0 and its 96 by 96 picture in row 1.
    const auto picture = [&](const char *name, QRadioButton *button, const QColor &colour, int column) {
        QPixmap pixmap(96, 96);
        pixmap.fill(colour);
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setPixmap(pixmap);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(new Chooser(button, label));
        grid->addWidget(button, 0, column);
        grid->addWidget(label, 1, column, Qt::AlignCenter);
    };
    picture("Image1", m_drill, QColor(0xE8, 0xEE, 0xF4), 0);
    picture("Image2", m_full, QColor(0xD0, 0xDC, 0xE8), 1);
    auto *question = new QLabel(QStringLiteral("?"), this);
    QFont large = question->font();
    large.setPointSize(48);
    large.setBold(true);
    question->setFont(large);
    question->setAlignment(Qt::AlignCenter);
    // The question mark spans both rows in column 2.
    grid->addWidget(question, 0, 2, 2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(404, 234);
    AccessibleNames::follow(this);
}

void DrillTemplateDialog::done(int result)
{
    // A cancelled dialog offers the confirmed choice next time, not what was clicked.
    if (result == Accepted)
        m_drillTemplate = m_drill->isChecked();
    else
        (m_drillTemplate ? m_drill : m_full)->setChecked(true);
    // The choice is stored before the base call, so slots on accepted() or finished() already see
    // the new value.
    QDialog::done(result);
}
