#pragma once
// Every dialog of the private leagues and of the tier ladder, in one frame: a desktop
// dialog on windows from 700 wide, a bottom sheet below. A sheet never calls the league
// service: it runs the callbacks the page hands it and shows a refusal's message.
//
// The join field's formatter (ligaFormatCode) is apart from its view so it reads as a table.

#include "features/pages/liga/league_summary.h"
#include "features/pages/liga/liga_actions.h"
#include "core/widgets/today_buttons.h"

#include <QCoroTask>
#include <QVariant>
#include <functional>
#include <optional>

class QLineEdit;

namespace kelvra {

struct LigaSheetOptions {
    QColor accent{0xFFECC855};
    int maxWidth = 480;
    QString subtitle{};
};

// Opens the frame with the body builder's view; the value the body closes it with
// (ligaCloseSheet), none when dismissed.
QCoro::Task<QVariant> showLigaSheet(QWidget *context, std::function<QWidget *()> body, char32_t icon, const QString &title,
                                    LigaSheetOptions options = {});
void ligaCloseSheet(QWidget *inside, const QVariant &value = {});
QCoro::Task<bool> ligaConfirm(QWidget *context, QString title, QString message, QString confirmLabel, bool destructive = false);

// The join field's edit: upper case, only A–Z, 0–9 and "-", the caret at the end of the
// new selection within the cleaned text; then the 9-character cap (a tenth character
// typed into a full field is refused, a longer paste is cut).
struct LigaCodeEdit {
    QString text;
    int caret = 0;
};
[[nodiscard]] LigaCodeEdit ligaFormatCode(const QString &oldText, int oldCaret, const QString &newText, int newCaret);

class LigaDangerButton : public TodayGhostButton {
    Q_OBJECT
public:
    LigaDangerButton(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
};

using LeagueSubmit = std::function<QCoro::Task<PrivateLeague>(QString)>;

QCoro::Task<> showMemberMenu(QWidget *context, RankingEntry row, std::function<QCoro::Task<>()> remove,
                             std::function<void()> viewProfile);
// current: the page's league of that id after a reload (the code box follows a new code).
QCoro::Task<> showManageLeague(QWidget *context, LeagueManageHandlers handlers, PrivateLeague league,
                               std::function<std::optional<PrivateLeague>(QString)> current = {});
QCoro::Task<std::optional<PrivateLeague>> showCreateLeague(QWidget *context, LeagueSubmit create);
QCoro::Task<std::optional<PrivateLeague>> showJoinLeague(QWidget *context, LeagueSubmit join);
QCoro::Task<> showLeagueCode(QWidget *context, PrivateLeague league, std::function<void(PrivateLeague)> copy,
                             std::function<void(PrivateLeague)> share);
QCoro::Task<> showLigaLadder(QWidget *context, std::function<void(int)> pick, int viewedTier, std::optional<LeagueSummary> summary);
QCoro::Task<std::optional<QString>> showLigaStatePicker(QWidget *context, std::optional<QString> current, std::optional<QString> own);

// The ladder's subtitle of a tier: "A partir do nível 10 · 2.025 XP", bronze's own line.
[[nodiscard]] QString ligaLadderSubtitle(int tier);

} // namespace kelvra
