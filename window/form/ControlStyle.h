#pragma once

#include <QProxyStyle>

// The platform's look with the small check marks and radio indicators of the
// classic controls, so that the labels fit the boxes the layout gives them.
class ControlStyle : public QProxyStyle {
    Q_OBJECT

public:
    ControlStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
