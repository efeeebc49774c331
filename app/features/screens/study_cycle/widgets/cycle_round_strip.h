#pragma once
// The compact round card: the round's caption, how many blocks are left, the time still
// needed, the XP that timer-made blocks give when the round closes, and the round track.
// Roomy on the desktop layout (larger headline, longer XP text, taller track). setData
// keeps the track's segment views.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"

#include <QWidget>

class QVBoxLayout;

namespace kelvra {

class CycleRoundTrack;

class CycleRoundStrip : public QWidget {
    Q_OBJECT
public:
    CycleRoundStrip(const Responsive &r, const CycleHomeData &data, bool roomy, QWidget *parent = nullptr);

    void setData(const CycleHomeData &data);
    [[nodiscard]] CycleRoundTrack *track() const { return m_track; }

    [[nodiscard]] static QString caption(std::optional<int> round);
    [[nodiscard]] static QString headline(const CycleHomeData &data);
    [[nodiscard]] static QString subLine(const CycleHomeData &data);
    // «+15 XP ao fechar» (roomy) or «+15 XP»; empty without XP.
    [[nodiscard]] static QString xpText(const CycleHomeData &data, bool roomy);

private:
    void rebuild(const CycleHomeData &data);

    Responsive m_r;
    bool m_roomy;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_top = nullptr;
    CycleRoundTrack *m_track = nullptr;
};

} // namespace kelvra
