#pragma once
// One thing to do with a captured card's PNG: save it, copy it, hand it to the story
// editor or to the system's share sheet. An action keeps no state between runs, so it
// may run again once it has finished; execute() never raises.

#include "core/export/card_share_result.h"

#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;
class QWidget;

namespace kelvra {

class CardShareAction {
public:
    virtual ~CardShareAction() = default;

    // The action's name; the export page also tells the running action by it.
    [[nodiscard]] virtual QString label() const = 0;
    [[nodiscard]] virtual QString description() const = 0;
    // One upper-case letter for Ctrl+<letter>; none by default.
    [[nodiscard]] virtual std::optional<QChar> shortcutKey() const { return std::nullopt; }
    // Draws the action's glyph centred in box.
    virtual void paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const = 0;
    // The glyph as a view of the given colour and size; it must not outlive the action.
    [[nodiscard]] QWidget *buildIcon(const QColor &color, qreal size) const;
    [[nodiscard]] virtual QCoro::Task<bool> isAvailable() const;
    virtual QCoro::Task<CardShareResult> execute(QByteArray pngBytes) = 0;
};

} // namespace kelvra
