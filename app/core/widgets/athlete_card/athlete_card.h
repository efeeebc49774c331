#pragma once
// The live athlete card beside the onboarding questions: the rim (gold once everything
// required is there, purple until then), the face with its rings at the top right, the
// header with the fill dots, the identity block with the medallion and the state badge,
// and the five rows of the other steps. The part of the step on screen is lit. It only
// reads its data.

#include "core/widgets/athlete_card/athlete_card_data.h"
#include "platform/ui/animation.h"

#include <QList>
#include <QMargins>
#include <QRectF>
#include <QWidget>
#include <optional>

class QLabel;

namespace kelvra {
class ElidedLabel;
}

namespace kelvra {

class AthleteCardRow;
class AthleteMedallion;
class AthleteStrengthDots;

class AthleteCard : public QWidget {
    Q_OBJECT
public:
    // userId: the signed-in user, for the avatar view.
    explicit AthleteCard(QString userId = {}, QWidget *parent = nullptr);

    // activeStep: 0 to 5 lights that step's part; anything else lights nothing.
    void setData(const AthleteCardData &data, std::optional<int> activeStep = std::nullopt);

    [[nodiscard]] const AthleteCardData &data() const { return m_data; }
    [[nodiscard]] AthleteStrengthDots *dots() const { return m_dots; }
    [[nodiscard]] AthleteMedallion *medallion() const { return m_medallion; }
    // Rows in the order of steps 1 to 5.
    [[nodiscard]] AthleteCardRow *row(int step) const { return m_rows.value(step - 1); }
    [[nodiscard]] QString nameText() const;
    [[nodiscard]] QString usernameText() const;
    // The state badge's code; empty while it is hidden.
    [[nodiscard]] QString badgeText() const;
    [[nodiscard]] bool identityLit() const { return m_identityLit; }
    // The face inside the rim (and inside the room kept for the shadow), and its corners.
    [[nodiscard]] QRectF faceRect() const;
    static constexpr qreal kFaceRadius = 24;
    // The room kept around the rim for the shadow: a card w wide on screen is laid out
    // w + left + right wide.
    [[nodiscard]] static QMargins shadowRoom();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_userId;
    AthleteCardData m_data;
    AthleteStrengthDots *m_dots;
    AthleteMedallion *m_medallion;
    ElidedLabel *m_name;
    ElidedLabel *m_username;
    QLabel *m_badge;
    QList<AthleteCardRow *> m_rows;
    bool m_identityLit = false;
    bool m_namePlaceholder = true;
    ui::ValueAnimation m_ready{0}; // the rim, purple 0 to gold 1
    ui::ValueAnimation m_glow{0};  // the medallion's glow
};

} // namespace kelvra
