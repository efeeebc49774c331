#pragma once
// The side panel of the wide export page: the title, the subtitle, one tile per
// available action 10 apart, a divider and the output size line ("PNG de 1080 × 1920 px").

#include "platform/ui/text_block.h"

#include <QList>
#include <QWidget>

namespace kelvra {

class WideActionTile;

class WideExportPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;

    WideExportPanel(QString title, QString subtitle, QString sizeLine, QWidget *parent = nullptr);

    // The panel takes the tiles, replacing any earlier ones.
    void setTiles(QList<WideActionTile *> tiles);
    [[nodiscard]] const QList<WideActionTile *> &tiles() const { return m_tiles; }
    [[nodiscard]] const QString &sizeLine() const { return m_sizeLine.text(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout {
        qreal titleTop, subtitleTop, tilesTop, dividerTop, sizeTop, height;
    };
    [[nodiscard]] Layout layoutFor(int width) const;

    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_subtitle;
    mutable ui::TextBlock m_sizeLine;
    QList<WideActionTile *> m_tiles;
};

} // namespace kelvra
