#pragma once
// The one export format chooser. Wide windows (700 px and more) get a centred desktop
// dialog with a grid of cards; narrower ones a bottom sheet with one row per format. It
// only answers the choice: nothing when the user dismisses it.

#include "core/export/export_format.h"
#include "platform/ui/text_block.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

class FormatTile;

class ExportFormatSheet : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] static QString defaultSubtitle() { return QStringLiteral("Escolha o formato de exportação"); }

    // The formats shown are exactly `formats`, in that order (all four when unset).
    static QCoro::Task<std::optional<ExportFormat>> show(QWidget *context,
                                                         std::optional<QList<ExportFormat>> formats = std::nullopt,
                                                         QString subtitle = defaultSubtitle());

    ExportFormatSheet(QList<ExportFormat> formats, QString subtitle, QWidget *parent = nullptr);

    [[nodiscard]] const QList<FormatTile *> &tiles() const { return m_tiles; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Metrics {
        qreal pad, handleTop, headerTop, headerIcon, gap, tileGap;
    };
    [[nodiscard]] Metrics metrics() const;
    [[nodiscard]] qreal headerHeight(qreal width) const;

    QList<ExportFormat> m_formats;
    QList<FormatTile *> m_tiles;
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_subtitle;
};

} // namespace kelvra
