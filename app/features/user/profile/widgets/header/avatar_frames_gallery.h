#pragma once
// The developer panel's look at the avatar frames: the nine frames in each of the six
// tones (a tone changes only the frames that take one), spinning in as the page opens and
// again on "Girar de novo", then the showcase hero over the sample showcases in its
// phone (390) and desktop (1024) forms.

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace kelvra {

class AvatarFrameRing;
class ShowcaseHero;

class AvatarFramesGallery : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameSide = 96;

    explicit AvatarFramesGallery(QWidget *parent = nullptr);

    [[nodiscard]] const QList<AvatarFrameRing *> &frames() const { return m_frames; }
    [[nodiscard]] const QList<ShowcaseHero *> &heroes() const { return m_heroes; }
    // Builds the frame grid anew, so every frame spins in again.
    void replay();

private:
    void buildFrames();

    QWidget *m_grid = nullptr;
    QVBoxLayout *m_gridColumn = nullptr;
    QList<AvatarFrameRing *> m_frames;
    QList<ShowcaseHero *> m_heroes;
};

} // namespace kelvra
