#pragma once
// The controls both league layouts share: the period switch, the chip and the scope chip
// bar (with the add-league chip and its menu), the context bar, the notice, the private
// league's header with its code box, and the weekly history panel. They read the page
// snapshot and call the page's actions; only the scope bar keeps state (the selection it
// last revealed).

#include "features/pages/liga/liga_actions.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
#include <QMenu>

namespace kelvra {

namespace ui {
class HorizontalScrollRow;
}

// The invite code in heavy, spaced letters, selectable so it can be copied by hand.
[[nodiscard]] QLabel *ligaCodeLabel(const QString &code, qreal px, qreal spacing);

class LigaPeriodSwitch : public QWidget {
    Q_OBJECT
public:
    LigaPeriodSwitch(LigaPeriod period, std::function<void(LigaPeriod)> onPeriod, QWidget *parent = nullptr);
};

class LigaChipFace;

class LigaChip : public TodayPressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    LigaChip(const QString &label, char32_t icon, bool selected, std::function<void()> onTap, const QColor &accent,
             bool chevron, QWidget *parent = nullptr);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QString label() const { return m_label; }

private:
    QString m_label;
    bool m_selected;
};

class LigaAddLeagueChip : public LigaChip {
    Q_OBJECT
public:
    explicit LigaAddLeagueChip(LigaActions actions, QWidget *parent = nullptr);
    // The menu while it is open (tests pick its entries).
    [[nodiscard]] QMenu *menu() const { return m_menu; }
    void openMenu();

private:
    LigaActions m_actions;
    QPointer<QMenu> m_menu;
};

class LigaScopeBar : public QWidget {
    Q_OBJECT
public:
    LigaScopeBar(LigaSnapshot snapshot, LigaActions actions, bool scrollable, QMargins padding, bool compact,
                 QWidget *parent = nullptr);
    void setSnapshot(LigaSnapshot snapshot);
    [[nodiscard]] QList<LigaChip *> chips() const;
    [[nodiscard]] LigaChip *selectedChip() const { return m_selected; }
    [[nodiscard]] ui::HorizontalScrollRow *line() const { return m_line; }
    // "scope:league id" of the snapshot.
    [[nodiscard]] static QString selectionText(const LigaSnapshot &snapshot);

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    void rebuild();
    void revealSelected();

    LigaSnapshot m_snapshot;
    LigaActions m_actions;
    bool m_scrollable;
    bool m_compact;
    QString m_revealed;
    QString m_drawnChips;
    int m_padLeft = 0;
    bool m_built = false;
    ui::HorizontalScrollRow *m_line = nullptr;
    QWidget *m_wrap = nullptr;
    QPointer<LigaChip> m_selected;
    ui::ValueAnimation m_reveal{0};
};

class LigaContextBar : public QWidget {
    Q_OBJECT
public:
    LigaContextBar(const LigaSnapshot &snapshot, const LigaActions &actions, QWidget *parent = nullptr);
};

class LigaNotice : public QWidget {
    Q_OBJECT
public:
    LigaNotice(char32_t icon, const QString &message, const QString &actionLabel, std::function<void()> onTap,
               const QColor &accent, QWidget *parent = nullptr);
    // The one notice both layouts show: the student is hidden from the rankings.
    [[nodiscard]] static LigaNotice *hiddenFromRankings(const LigaActions &actions);
};

class LigaLeagueHeader : public QWidget {
    Q_OBJECT
public:
    LigaLeagueHeader(const PrivateLeague &league, const LigaActions &actions, QWidget *parent = nullptr);
};

class LigaHistoryPanel : public QWidget {
    Q_OBJECT
public:
    LigaHistoryPanel(const std::vector<LeagueWeekResult> &history, int maxRows, QWidget *parent = nullptr);
};

} // namespace kelvra
