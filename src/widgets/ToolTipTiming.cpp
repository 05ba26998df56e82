#include "ToolTipTiming.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace {

class NoDelayStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows a widget's own tip for the fixed time; tips that views take from
// their items, and widgets with a duration of their own, pass on unchanged.
class FixedDuration final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->toolTip().isEmpty() || widget->toolTipDuration() >= 0)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, {}, ToolTipTiming::kShownMs);
        return true;
    }
};

} // namespace

namespace ToolTipTiming {

void install(QApplication &application)
{
    QApplication::setStyle(new NoDelayStyle(QApplication::style()->name()));
    application.installEventFilter(new FixedDuration(&application));
}

} // namespace ToolTipTiming
