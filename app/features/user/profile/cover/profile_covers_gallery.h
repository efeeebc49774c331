#pragma once
// The developer panel's look at the profile covers: all 23 at one of the hero's two heights
// (112 on phones, 280 on wide screens) in any of the 16 accents, the intro replayable and the
// falloff centre adjustable.

#include <QColor>
#include <QStringList>
#include <QWidget>

class QLabel;
class QSlider;

namespace kelvra {

class ProfileCoverView;

class ProfileCoversGallery : public QWidget {
    Q_OBJECT
public:
    explicit ProfileCoversGallery(QWidget *parent = nullptr);

    void setCoverHeight(double height);
    void setAccent(const QColor &accent);
    void setFalloffCenter(double centre);
    void replay();

    [[nodiscard]] const QList<ProfileCoverView *> &views() const { return m_views; }
    // The 16 profile accents ("#RRGGBB", the pickers' order), each one AppTheme::resolveAccent keeps.
    [[nodiscard]] static const QStringList &accents();

private:
    void apply();

    QList<ProfileCoverView *> m_views;
    QLabel *m_falloffLabel = nullptr;
    QSlider *m_falloff = nullptr;
    double m_height = 112;
    QColor m_accent;
    double m_falloffCenter = 0.17;
};

} // namespace kelvra
