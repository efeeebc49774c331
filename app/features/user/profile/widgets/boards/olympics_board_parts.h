#pragma once
// The parts of the olympics board: the sub-section header with its add action, the hint
// of an empty sub-section, the goal card with its countdown and bar, the medal summary,
// the medal disc and the medal chip. Each reads only what it is given; the tappable ones
// take the click cursor and answer Enter and Space as a tap.
//
//   goal card:  [icon 42] Headline (15, white | grey when expired)      [ 12 ]
//                         progress line (green when reached)            [ dias ]
//                         ▬▬▬▬▬▬▬▬▬▬──────── (metric goals not reached)
//   medal chip: ( ◉ OBMEP 2025 )
//               (   Ouro       )   tooltip: the olympiad's full name

#include "core/widgets/profile_type.h"
#include "features/user/profile/models/olympic_marks.h"
#include "features/user/profile/models/profile_goal.h"
#include "features/user/profile/models/showcase_olympics.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <map>

namespace kelvra {

class AppProgressBar;
class BoardText;

// The colour every medal picture of a result uses, and whether it glows (bronze and up).
[[nodiscard]] QColor medalColor(MedalResult result);
[[nodiscard]] bool medalGlows(MedalResult result);
// The disc of a result in the square box: the radial gradient, the glow, the glyph.
void paintMedalDisc(QPainter &painter, const QRectF &box, MedalResult result);

// The label in grey eyebrow type, the only-you badge, and the add action at the right.
class OlympicsSubHeader : public QWidget {
    Q_OBJECT
public:
    OlympicsSubHeader(const QString &label, bool onlyYou, const QString &actionLabel, std::function<void()> action,
                      const QColor &accent, QWidget *parent = nullptr);
};

// A paragraph in body type at 13.5 px.
[[nodiscard]] BoardText *boardHint(const QString &text);

// Days left to the exam: the number over «dia»/«dias», or «HOJE».
class GoalCountdown : public QWidget {
    Q_OBJECT
public:
    GoalCountdown(qint64 daysLeft, QColor colour, QWidget *parent = nullptr);
    [[nodiscard]] QString number() const;
    [[nodiscard]] QString caption() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_days;
    QColor m_colour;
};

class GoalCard : public ui::Pressable {
    Q_OBJECT
public:
    GoalCard(const ProfileGoal &goal, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] bool isTappable() const { return bool(onPressed); }
    [[nodiscard]] QColor goalColor() const { return m_colour; }
    [[nodiscard]] AppProgressBar *bar() const { return m_bar; }
    [[nodiscard]] GoalCountdown *countdown() const { return m_countdown; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_reached;
    QColor m_colour;
    ui::IconRef m_icon;
    AppProgressBar *m_bar = nullptr;
    GoalCountdown *m_countdown = nullptr;
};

// The count of real medals per kind, gold first: a disc and «2 ouros», wrapped.
class MedalSummary : public QWidget {
    Q_OBJECT
public:
    explicit MedalSummary(const std::map<MedalResult, int> &counts, QWidget *parent = nullptr);

    struct Entry {
        MedalResult result;
        QString text; // «1 ouro», «3 menções»
    };
    // Gold, silver, bronze and honourable mention with a count above 0, in that order.
    [[nodiscard]] static QList<Entry> entriesFor(const std::map<MedalResult, int> &counts);
    [[nodiscard]] const QList<Entry> &entries() const { return m_entries; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The top-left of each entry at that width, and the height.
    [[nodiscard]] QList<QPointF> positions(int width, int *height) const;

    QList<Entry> m_entries;
};

class MedalChip : public ui::Pressable {
    Q_OBJECT
public:
    MedalChip(const OlympicMedal &medal, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] bool isTappable() const { return bool(onPressed); }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MedalResult m_result;
    QString m_title;
    QString m_label;
};

} // namespace kelvra
