#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QVariant>

#include <algorithm>

namespace AccessibleNames {

namespace {

// The name this mechanism gave, to tell it from one given on purpose.
constexpr char kGivenName[] = "zelquistGivenAccessibleName";
// The follower of a root, so that following again adds none.
constexpr char kFollower[] = "zelquistAccessibleNameFollower";

bool isControl(const QWidget *widget)
{
    // Scroll bars belong to their view; a reader announces the view.
    if (qobject_cast<const QScrollBar *>(widget))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QAbstractSlider *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QTabBar *>(widget) ||
           (widget->focusPolicy() & Qt::TabFocus);
}

bool hasCaption(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return !QString(button->text()).remove(u'&').trimmed().isEmpty();
    return false;
}

// Qt reads a label that names the widget as its buddy by itself, as the label changes.
bool hasLabel(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return false;
    const QList<QLabel *> labels = parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    return std::any_of(labels.begin(), labels.end(), [widget](const QLabel *label) {
        return label->buddy() == widget && !label->text().isEmpty();
    });
}

QString plainText(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString derivedName(const QWidget *widget)
{
    if (hasCaption(widget) || hasLabel(widget))
        return {};
    // A field's placeholder stands where a label would; its hint says more than a name.
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget);
        edit && !edit->placeholderText().isEmpty())
        return edit->placeholderText();
    if (!widget->toolTip().isEmpty())
        return plainText(widget->toolTip()).trimmed();
    // The button behind which a tool bar keeps what does not fit shows only an arrow.
    if (widget->objectName() == u"qt_toolbar_ext_button")
        return QStringLiteral("More");
    return {};
}

void name(QWidget *widget)
{
    const QString given = widget->property(kGivenName).toString();
    if (!widget->accessibleName().isEmpty() && widget->accessibleName() != given)
        return;
    const QString derived = derivedName(widget);
    widget->setProperty(kGivenName, derived);
    if (widget->accessibleName() != derived)
        widget->setAccessibleName(derived);
}

class Follower final : public QObject
{
public:
    using QObject::QObject;

    void nameAll(QWidget *root)
    {
        QList<QWidget *> widgets = root->findChildren<QWidget *>();
        widgets.prepend(root);
        for (QWidget *widget : widgets) {
            if (!isControl(widget))
                continue;
            widget->installEventFilter(this); // once: installing again only moves it to the front
            name(widget);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange && isControl(static_cast<QWidget *>(watched)))
            name(static_cast<QWidget *>(watched));
        else if (event->type() == QEvent::Show && watched == parent())
            nameAll(static_cast<QWidget *>(watched)); // controls added since the last pass
        return false;
    }
};

} // namespace

void follow(QWidget *root)
{
    auto *follower = static_cast<Follower *>(root->property(kFollower).value<QObject *>());
    if (!follower) {
        follower = new Follower(root);
        root->setProperty(kFollower, QVariant::fromValue<QObject *>(follower));
        root->installEventFilter(follower);
    }
    follower->nameAll(root);
}

} // namespace AccessibleNames
