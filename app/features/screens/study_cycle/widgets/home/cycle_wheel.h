#pragma once
// The round as a ring: one segment per block, clockwise from twelve o'clock in round
// order, each in its subject's shade and filled by how far the block has got; with no
// blocks, placeholder segments (the setup hero's empty wheel) or just the background.
// Hovering or tapping a segment focuses it, and the middle shows what the caller's centre
// builder gives for the focused block or for none. On first show the segments grow in one
// after another (900 ms, once for the wheel's life: new inputs never replay it).
//
// The ring is painted by one painter on a layer of its own, apart from the centre content,
// and only when something it draws changed. Each segment is an accessible button named by
// its block, whose press acts like a tap.

#include "core/models/study_block.h"
#include "features/screens/study_cycle/widgets/home/cycle_wheel_geometry.h"
#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;

namespace kelvra {

// What the ring draws: the painter reads only this.
struct CycleWheelPaint {
    const QList<StudyBlock> *blocks = nullptr;
    const QHash<QString, ui::Rgba> *colors = nullptr;
    QString nowBlockId;
    std::optional<int> focus;
    double progress = 1; // the intro's curved value
    double size = 0;
    int placeholderCount = 0;
};

// Paints the ring into the square (0, 0, size, size).
void paintCycleWheel(QPainter &painter, const CycleWheelPaint &state);
// The colour a block's segment takes (all gold when the round is complete is the painter's rule).
[[nodiscard]] QColor cycleWheelColor(const StudyBlock &block, const QHash<QString, ui::Rgba> &colors);

struct CycleWheelInput {
    using CenterBuilder = std::function<QWidget *(const StudyBlock *focused)>;

    QList<StudyBlock> blocks;
    QHash<QString, ui::Rgba> colors;
    double size = 200;
    std::optional<QString> nowBlockId;
    CenterBuilder centerBuilder;
    int placeholderCount = 0;
};

class CycleWheel : public QWidget {
    Q_OBJECT
public:
    explicit CycleWheel(CycleWheelInput input, QWidget *parent = nullptr);
    ~CycleWheel() override;

    // New inputs from the home's view model; the focus and the intro are kept.
    void setInput(CycleWheelInput input);

    [[nodiscard]] const WheelGeometry &wheelGeometry() const { return m_geometry; }
    [[nodiscard]] std::optional<int> focusIndex() const { return m_focus; }
    // The block handed to the centre: the focused one while its index still exists.
    [[nodiscard]] const StudyBlock *focusedBlock() const;
    [[nodiscard]] double introProgress() const { return m_intro.value(); }
    [[nodiscard]] bool introRunning() const { return m_intro.animating(); }
    // How often the painter has run for the ring (exposures alone reuse its last picture).
    [[nodiscard]] int ringPaintCount() const { return m_ringPaints; }
    [[nodiscard]] QWidget *centerContent() const { return m_center; }
    [[nodiscard]] const QList<StudyBlock> &blocks() const { return m_input.blocks; }
    [[nodiscard]] CycleWheelPaint paintState() const;
    // The accessible name of segment i: "Bloco 3: Ondas · 50 min" ("feito" once done).
    [[nodiscard]] QString segmentLabel(int index) const;
    // A tap at a point of the wheel's square (what a release does; used by accessibility too).
    void tapAt(QPointF point);
    void tapSegment(int index);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class CycleWheelRing;
    void setFocusIndex(std::optional<int> focus);
    void rebuildCenter();
    void noteRingPainted() { ++m_ringPaints; }
    void invalidateRing();

    CycleWheelInput m_input;
    WheelGeometry m_geometry;
    std::optional<int> m_focus;
    ui::ValueAnimation m_intro{0};
    bool m_introStarted = false;
    QWidget *m_ring = nullptr;
    QPointer<QWidget> m_center;
    int m_ringPaints = 0;
    quint64 m_ringGeneration = 1;
};

} // namespace kelvra
