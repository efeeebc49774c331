#pragma once
// The "Moldura do avatar" card: the nine frames as cells previewing the student's own
// avatar in each frame, the chosen frame's description and, for frames that take a tone,
// the tone row. Cells, columns and ring size follow the width; the chosen frame's preview
// wears the chosen tone, the others the default one. Taps go to the controller's setters;
// the section follows the controller, updating its rings in place (a ring only spins in
// when it first shows).
//
//   ┌────────┐ ┌────────┐ ┌────────┐   columns floor((W + 10) / 106) in 2..5, 10 apart
//   │  (◎)   │ │  (◎)   │ │  (◎)   │   ring = cell − 28 in 56..84; radius 16
//   │ Nível  │ │  Liga  │ │  Aro   │
//   └────────┘ └────────┘ └────────┘
//   Um aro liso na cor do seu perfil.
//   TOM
//   (●) (●) (●) (●) (●) (●)             dots 36, 12 apart, runs 10 apart

#include "features/user/profile/models/avatar_frame.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace kelvra {

class AvatarFrameRing;
class ProfileEditController;
struct AvatarFrameRingParams;

struct FrameGridGeometry {
    int columns = 2;
    double cell = 0;
    double ring = 56;
    friend bool operator==(const FrameGridGeometry &, const FrameGridGeometry &) = default;
};

// One frame's cell: the ring preview over the label, chosen in purple (150 ms).
class FrameOption : public ui::Pressable {
    Q_OBJECT
public:
    FrameOption(AvatarFrame frame, bool chosen, const AvatarFrameRingParams &ring, QWidget *parent = nullptr);
    void setChosen(bool chosen);
    void setRing(const AvatarFrameRingParams &ring);
    [[nodiscard]] AvatarFrame frame() const { return m_frame; }
    [[nodiscard]] bool isChosen() const { return m_chosen; }
    [[nodiscard]] AvatarFrameRing *ring() const { return m_ring; }
    [[nodiscard]] static int heightFor(double ring);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AvatarFrame m_frame;
    bool m_chosen;
    AvatarFrameRing *m_ring = nullptr;
    ui::ValueAnimation m_selection;
};

// A tone's dot: a white outline when selected (150 ms) around a disc in the tone's colour.
class ToneDot : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr int kSide = 36;
    ToneDot(FrameTone tone, QColor colour, bool selected, QWidget *parent = nullptr);
    void setLook(QColor colour, bool selected);
    [[nodiscard]] FrameTone tone() const { return m_tone; }
    [[nodiscard]] QColor colour() const { return m_colour; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FrameTone m_tone;
    QColor m_colour;
    bool m_selected;
    ui::ValueAnimation m_selection;
};

// The six tones of a frame, "padrao" in the frame's default (the accent for "aro" and
// "orbita", gold for the others).
class ToneRow : public QWidget {
    Q_OBJECT
public:
    ToneRow(ProfileEditController *controller, QWidget *parent = nullptr);
    void sync(AvatarFrame frame, FrameTone chosen, const QColor &accent);
    [[nodiscard]] const QList<ToneDot *> &dots() const { return m_dots; }

private:
    QList<ToneDot *> m_dots;
};

class EditFrameSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    explicit EditFrameSection(ProfileEditController *controller, QWidget *parent = nullptr);

    [[nodiscard]] static FrameGridGeometry geometryFor(int width);
    [[nodiscard]] const QList<FrameOption *> &options() const { return m_options; }
    [[nodiscard]] ToneRow *toneRow() const { return m_tones; }
    // Whether the tone row shows (the chosen frame takes a tone).
    [[nodiscard]] bool showsTones() const;
    [[nodiscard]] QString description() const;
    [[nodiscard]] FrameGridGeometry geometry() const { return m_geometry; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void place();
    [[nodiscard]] AvatarFrameRingParams ringFor(AvatarFrame frame, double size) const;

    QPointer<ProfileEditController> m_ctrl;
    QList<FrameOption *> m_options;
    QLabel *m_description = nullptr;
    QLabel *m_toneEyebrow = nullptr;
    ToneRow *m_tones = nullptr;
    FrameGridGeometry m_geometry;
};

} // namespace kelvra
