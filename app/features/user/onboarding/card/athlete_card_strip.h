#pragma once
// The athlete card in one line, for windows without room for the card: the medallion,
// the first name over a summary of the answers, and the fill dots.

#include "core/widgets/athlete_card/athlete_card_data.h"

#include <QWidget>

namespace kelvra {

class AthleteMedallion;
class AthleteStrengthDots;
class ElidedLabel;

class AthleteCardStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSummaryChips = 2;

    explicit AthleteCardStrip(QString userId = {}, QWidget *parent = nullptr);

    void setData(const AthleteCardData &data);

    // The state code, the first two olympiads, "+N" for the rest and the level, joined
    // by " · "; "Montando seu cartão" with nothing to join.
    [[nodiscard]] static QString summaryOf(const AthleteCardData &data);

    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] AthleteStrengthDots *dots() const { return m_dots; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_userId;
    AthleteMedallion *m_medallion;
    ElidedLabel *m_title;
    ElidedLabel *m_summary;
    AthleteStrengthDots *m_dots;
};

} // namespace kelvra
