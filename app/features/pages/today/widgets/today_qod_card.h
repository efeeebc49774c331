#pragma once
// The question of the day, answered in place: the eyebrow "QUESTÃO DO DIA" with where the
// question comes from, its statement in the question view's preview style (13.5, no
// images), and one pressable row per alternative. Once answered the right alternative
// turns green, a wrong pick red, and a line tells the XP earned; "Abrir no banco" leads to
// the question's page. Without a question, a line says so.

#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/today_actions.h"

#include <QWidget>
#include <optional>

namespace kelvra {

class TodayQodCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kPreviewFontSize = 13.5;

    TodayQodCard(const TodayQuestion &qod, bool answering, const std::optional<QString> &error, const TodayActions &actions,
                 QWidget *parent = nullptr);

    // "OBMEP 2019 · Matemática"
    [[nodiscard]] static QString sourceLine(const QuestionModel &question);
    // "Acertou! +20 XP", "Não foi dessa vez. +5 XP pela tentativa."
    [[nodiscard]] static QString resultLine(const TodayQodAnswer &answer);
};

} // namespace kelvra
