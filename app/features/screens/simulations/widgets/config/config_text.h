#pragma once
// Plain-text labels of the configuration panels, in the app's font at a pixel size.

#include "platform/ui/tokens.h"

#include <QString>

class QLabel;
class QWidget;

namespace kelvra {

[[nodiscard]] QLabel *configLabel(const QString &text, qreal px, ui::Rgba color,
                                  ui::FontWeight weight = ui::FontWeight::Regular, QWidget *parent = nullptr);
void setConfigLabelColor(QLabel *label, const QColor &color);

} // namespace kelvra
