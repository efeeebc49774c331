#pragma once
// What an assistant reply carries beside its text, under the text of its bubble:
//   AiArtifacts          the insight cards' row, 8 px, then the route chips (each only
//                        when it has something to show);
//   AiInsightCardRow     a sideways-scrolling row, 92 px high, of 140 px cards 8 px apart;
//   AiInsightCardView    the title, then the value in the card's accent and the subtitle;
//   AiRouteChips         a wrap of pills 8 px apart; a tap goes to the route's path,
//                        leaving the chat. Only paths the chat may follow get a chip
//                        (isFollowableAiRoute): a reply never sends the student anywhere
//                        else.

#include "core/models/ai_reply_records.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QList>
#include <QWidget>

namespace kelvra {

// The accent by exact name: "gold", "blue", "green"; anything else is purple.
[[nodiscard]] QColor aiInsightAccent(const QString &accent);
// The routes that get a chip, in the order received.
[[nodiscard]] QList<AiSuggestedRoute> aiFollowableRoutes(const QList<AiSuggestedRoute> &routes);

class AiInsightCardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 140;
    static constexpr int kHeight = 92;

    explicit AiInsightCardView(AiInsightCard card, QWidget *parent = nullptr);
    [[nodiscard]] const AiInsightCard &card() const { return m_card; }
    [[nodiscard]] QColor accent() const { return m_accent; }
    [[nodiscard]] QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AiInsightCard m_card;
    QColor m_accent;
};

class AiInsightCardRow : public QWidget {
    Q_OBJECT
public:
    explicit AiInsightCardRow(const QList<AiInsightCard> &cards, QWidget *parent = nullptr);
    [[nodiscard]] QList<AiInsightCardView *> cards() const;
};

class AiRouteChip : public ui::Pressable {
    Q_OBJECT
public:
    explicit AiRouteChip(AiSuggestedRoute route, QWidget *parent = nullptr);
    [[nodiscard]] const AiSuggestedRoute &route() const { return m_route; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    AiSuggestedRoute m_route;
    ui::ValueAnimation m_hover{0};
};

class AiRouteChips : public QWidget {
    Q_OBJECT
public:
    explicit AiRouteChips(const QList<AiSuggestedRoute> &routes, QWidget *parent = nullptr);
    [[nodiscard]] QList<AiRouteChip *> chips() const;
};

class AiArtifacts : public QWidget {
    Q_OBJECT
public:
    AiArtifacts(const QList<AiInsightCard> &cards, const QList<AiSuggestedRoute> &routes, QWidget *parent = nullptr);
    [[nodiscard]] AiInsightCardRow *cardRow() const { return m_cards; }
    [[nodiscard]] AiRouteChips *routeChips() const { return m_routes; }
    // Whether there is anything to show.
    [[nodiscard]] bool isEmpty() const { return !m_cards && !m_routes; }

private:
    AiInsightCardRow *m_cards = nullptr;
    AiRouteChips *m_routes = nullptr;
};

} // namespace kelvra
