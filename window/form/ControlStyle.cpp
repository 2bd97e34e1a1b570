/*
 * Wraps the Fusion style and answers the indicator sizes and label spacings itself, scaled with
 * the text; other metrics come from the wrapped style.
 */
#include "ControlStyle.h"

#include "TextScale.h"

#include <QStyleFactory>

// QProxyStyle takes ownership of the style it is given.
ControlStyle::ControlStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return TextScale::scaled(13);
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return TextScale::scaled(4);
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
