#pragma once
// What an action control of the export page shows, as a plain struct, and the running
// state every control follows: while any action runs no control takes a tap, the
// running one shows a spinner and the others fade to 40 %.

#include <QColor>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace kelvra {

struct ExportActionView {
    QString label;
    QString description;
    std::optional<QChar> shortcutKey;
    std::function<void(QPainter &, const QRectF &, const QColor &)> paintIcon;
};

enum class ExportActionState { Idle, Running, Waiting }; // Waiting: another action runs

// The chip text of a shortcut: "Ctrl S", or "⌘ S" on Apple systems.
[[nodiscard]] QString shortcutChipText(QChar key);
// A gold spinner arc turned by turn (0..1) inside box.
void paintExportSpinner(QPainter &painter, const QRectF &box, const QColor &color, qreal turn);

} // namespace kelvra
