#pragma once
// The round as a flat bar: one fully rounded segment per block, all of equal width (gaps
// of 3, or 1.5 past 40 blocks), each filled from its left end by how far its block has
// got, the now block edged in gold. Each segment is its own small view with a tooltip
// after 300 ms and an accessible name of the same text. No blocks: no size at all.
// New inputs reuse the segment views.

#include "core/models/study_block.h"
#include "platform/ui/tokens.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

class CycleRoundTrack : public QWidget {
    Q_OBJECT
public:
    CycleRoundTrack(QList<StudyBlock> blocks, QHash<QString, ui::Rgba> colors, std::optional<QString> nowBlockId, qreal height,
                    QWidget *parent = nullptr);

    void setBlocks(QList<StudyBlock> blocks, QHash<QString, ui::Rgba> colors, std::optional<QString> nowBlockId);
    [[nodiscard]] qreal gap() const;
    [[nodiscard]] QList<QWidget *> segments() const { return m_segments; }
    // The tooltip of a block's segment: «Ondas · 50 min», «Ondas · feito».
    [[nodiscard]] static QString segmentText(const StudyBlock &block);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSegments();

    QList<StudyBlock> m_blocks;
    QHash<QString, ui::Rgba> m_colors;
    std::optional<QString> m_nowBlockId;
    qreal m_height;
    QList<QWidget *> m_segments;
};

} // namespace kelvra
