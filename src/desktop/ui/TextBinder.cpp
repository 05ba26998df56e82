/*
 * Applies language rows to a window by object name. objectsByName maps names to objects in one
 * walk; apply then runs through textBindings, builds each value from prefix, line text and suffix,
 * and hands it to the setter for the binding's property. setText and setTitle pick the setter by
 * the target's Qt class.
 */
#include "TextBinder.h"

#include "desktop/TextBindings.h"
#include "widgets/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace TextBinder {

namespace {

void setTitle(QObject *target, const QString &text)
{
    // Group boxes and menus are tested before the plain QWidget case, since both are widgets and
    // would otherwise get a window title instead.
    if (auto *group = qobject_cast<QGroupBox *>(target))
        group->setTitle(text);
    else if (auto *menu = qobject_cast<QMenu *>(target))
        menu->setTitle(text);
    else if (auto *widget = qobject_cast<QWidget *>(target))
        widget->setWindowTitle(text);
}

void setText(QObject *target, const QString &text)
{
    // Labels and buttons take the text as caption, a line edit as its placeholder; a target of
    // none of the listed classes is left unchanged.
    if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setText(text);
    else if (auto *action = qobject_cast<QAction *>(target))
        action->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->setPlaceholderText(text);
    else if (qobject_cast<QGroupBox *>(target) || qobject_cast<QMenu *>(target))
        setTitle(target, text); // the caption of a group box or menu is its title
}

} // namespace

QHash<QString, QObject *> objectsByName(QObject *root)
{
    QHash<QString, QObject *> byName;
    // The root goes in under its name even when that name is empty, and children found later
    // cannot replace it.
    byName.insert(root->objectName(), root);
    const QList<QObject *> children = root->findChildren<QObject *>();
    for (QObject *child : children) {
        // Nameless children are skipped, and a repeated name keeps the first object findChildren
        // returned.
        if (!child->objectName().isEmpty() && !byName.contains(child->objectName()))
            byName.insert(child->objectName(), child);
    }
    return byName;
}

int apply(QWidget *root, const std::function<QString(int)> &text)
{
    // One walk over the window instead of one search per binding.
    const QHash<QString, QObject *> byName = objectsByName(root);

    int applied = 0;
    for (const TextBinding &binding : textBindings()) {
        // A binding whose object the window lacks gets null from the lookup and is skipped without
        // being counted.
        QObject *target = byName.value(QString::fromUtf16(binding.objectName));
        if (!target)
            continue;
        const QString value = QString::fromUtf16(binding.prefix) + text(binding.line) + QString::fromUtf16(binding.suffix);
        switch (binding.property) {
        case TextProperty::Text:
            setText(target, value);
            break;
        case TextProperty::ToolTip:
            if (auto *action = qobject_cast<QAction *>(target))
                action->setToolTip(value);
            else if (auto *widget = qobject_cast<QWidget *>(target))
                widget->setToolTip(value);
            break;
        case TextProperty::Title:
            setTitle(target, value);
            break;
        case TextProperty::Placeholder:
            if (auto *edit = qobject_cast<QLineEdit *>(target))
                edit->setPlaceholderText(value);
            break;
        case TextProperty::Header:
            if (auto *view = qobject_cast<QAbstractItemView *>(target); view && view->model())
                view->model()->setHeaderData(binding.column, Qt::Horizontal, value);
            break;
        case TextProperty::AccessibleName:
            if (auto *widget = qobject_cast<QWidget *>(target))
                widget->setAccessibleName(value);
            break;
        }
        // Counted once its object exists, even when that object's class has no setter for the
        // property and nothing changed.
        ++applied;
    }
    // Controls that show no caption are announced by their new hints and placeholders.
    AccessibleNames::follow(root);
    return applied;
}

} // namespace TextBinder
