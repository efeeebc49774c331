#pragma once
// The settings' academic-profile block. Compact (the phone list): one "Perfil Acadêmico"
// section with the five answer tiles and "Atualizar tudo". With the card (the desktop
// page "Perfil Acadêmico"): the athlete card (a spinner in its place until the snapshot
// is there, the two cross-fading over 250 ms), "O que dá para mudar" with the five tiles
// and "Completo" with "Atualizar tudo". A tile opens the update flow on its section; the
// snapshot is read again only when the flow closed after a save.

#include "features/user/config/models/profile_update_section.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

namespace kelvra {

class AcademicProfileController;
class AthleteCard;
class ConfigTile;

class AcademicProfileSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardMaxWidth = 440;
    static constexpr int kCardPlaceholderHeight = 120;

    explicit AcademicProfileSection(bool showCard, QWidget *parent = nullptr);

    [[nodiscard]] AcademicProfileController *controller() const { return m_controller; }
    [[nodiscard]] ConfigTile *tile(ProfileUpdateSection section) const { return m_tiles.value(section); }
    // Null until the snapshot is there, and always in the compact form.
    [[nodiscard]] AthleteCard *card() const { return m_card; }

    // Opens the update flow on the section; reads the snapshot again after a save.
    QCoro::Task<> open(ProfileUpdateSection section);

private:
    void render();

    AcademicProfileController *m_controller;
    bool m_showCard;
    QMap<ProfileUpdateSection, ConfigTile *> m_tiles;
    QWidget *m_cardSlot = nullptr;
    QWidget *m_cardPlaceholder = nullptr;
    AthleteCard *m_card = nullptr; // the slot's, once there
};

} // namespace kelvra
