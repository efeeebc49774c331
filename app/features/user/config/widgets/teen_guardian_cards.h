#pragma once
// The stateless cards of the student's guardian page, built from the status's parts:
// the card frame, the linked card, the list of the controls that apply, the "why" card
// and the daily-limit text. All in the guardian side's teal.
//
//   ┌──────────────────────────────────┐   TeenGuardianCard (highlighted: teal tint)
//   │ ⛨  Título                        │
//   │ corpo                            │
//   └──────────────────────────────────┘

#include "core/user/guardian/teen_guardian_status.h"

#include <QWidget>
#include <optional>

namespace kelvra {

// A daily limit: "sem limite", "45 min por dia", "2 h por dia", "1 h 30 min por dia".
[[nodiscard]] QString teenLimitText(std::optional<int> minutes);
// Why an earlier link ended, for the student.
[[nodiscard]] QString teenEndedText(const QString &reason);

class TeenGuardianCard : public QWidget {
    Q_OBJECT
public:
    TeenGuardianCard(char32_t icon, const QString &title, QWidget *body, bool highlight = false, QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] bool isHighlighted() const { return m_highlight; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    bool m_highlight;
};

// A body text of the cards (secondary grey unless told).
[[nodiscard]] QWidget *teenCardText(const QString &text, bool primary = false, bool semibold = false);

// "Sua conta é supervisionada": who the guardian is and since when, what the guardian
// sees and, with a daily limit, today's use against it.
[[nodiscard]] TeenGuardianCard *teenLinkedCard(const GuardianLinkInfo &link, const std::optional<MinorControls> &controls,
                                                 qint64 usageTodaySeconds);

// One row per control: the label, then a teal check (on) or a grey mark (off) and the
// state text. The "Kelvra AI" row only when showAi.
class TeenControlsList : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString label;
        bool on;
        QString state;
    };
    [[nodiscard]] static QList<Row> rowsFor(const MinorControls &controls, bool showAi);

    TeenControlsList(const MinorControls &controls, bool showAi, QWidget *parent = nullptr);
    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};

// "Por que isso existe".
[[nodiscard]] TeenGuardianCard *teenWhyCard();

} // namespace kelvra
