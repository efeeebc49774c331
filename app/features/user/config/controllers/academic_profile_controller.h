#pragma once
// The settings' academic-profile block: the snapshot of the athlete-card answers and the
// olympiad study list (ProfileUpdateService), read when the block is shown and again
// after the update flow saved; and the tiles' subtitles, before and after it is there.

#include "features/user/config/models/profile_update_section.h"
#include "features/user/config/services/profile_update_service.h"
#include "core/widgets/athlete_card/athlete_card_data.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <optional>

namespace kelvra {

class AcademicProfileController : public QObject {
    Q_OBJECT
public:
    explicit AcademicProfileController(QObject *parent = nullptr);

    QCoro::Task<> load();

    [[nodiscard]] const std::optional<ProfileUpdateSnapshot> &snapshot() const { return m_snapshot; }
    [[nodiscard]] std::optional<AthleteCardData> card() const;
    [[nodiscard]] QString subtitle(ProfileUpdateSection section) const { return subtitleFor(section, m_snapshot); }

    // The five tiles' sections, in order (every one but full).
    [[nodiscard]] static QList<ProfileUpdateSection> tileSections();
    [[nodiscard]] static QString subtitleFor(ProfileUpdateSection section, const std::optional<ProfileUpdateSnapshot> &snapshot);
    // "Nenhuma competição", one name, "A e B", "A, B e C", "A, B, C e mais N".
    [[nodiscard]] static QString olympiadSummary(const QStringList &shortNames);

Q_SIGNALS:
    void changed();

private:
    std::optional<ProfileUpdateSnapshot> m_snapshot;
};

} // namespace kelvra
