#pragma once
// The guardian panel's cards, each showing the controller's current state: the panel
// screens keep them and, whenever the controller notifies, give them the new state in
// place (refresh / setDetail), so the 14-day bars move from their old heights and only
// what changed is laid out again. They keep no state beyond what they show. Their
// actions go through GuardianPanelController; a failure is toasted only while the card
// that started it is still on screen.

#include "core/user/guardian/guardian_records.h"
#include "core/user/guardian/guardian_ui.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLabel;

namespace kelvra {

class GuardianLimitPicker;
class GuardianToggle;
class GuardianPanelController;

// The panel screens carry this property: they outlive the cards, which are built again on
// every notification, so a card's result is reported while its screen is still shown.
inline constexpr char kGuardianPanelScreenProperty[] = "guardianPanelScreen";
// Where a card's result toasts: its panel screen, or the card itself outside one.
[[nodiscard]] QWidget *guardianCardContext(QWidget *card);

// Sends one protection change and toasts its failure while context is still shown.
QCoro::Task<> guardianApplyControl(QWidget *context, std::shared_ptr<GuardianPanelController> controller, QString key, Json value);

// "Proteções": the four toggles, then the daily limit's heading and picker.
// Needs a detail on the controller when made and at each refresh.
class GuardianControlsCard : public QWidget {
    Q_OBJECT
public:
    explicit GuardianControlsCard(GuardianPanelController &controller, QWidget *parent = nullptr);
    void refresh();

private:
    GuardianPanelController &m_controller;
    QList<GuardianToggle *> m_toggles;
    GuardianLimitPicker *m_picker = nullptr;
};

class GuardianTransparencyNote : public QWidget {
    Q_OBJECT
public:
    explicit GuardianTransparencyNote(const QString &username, QWidget *parent = nullptr);
    void setUsername(const QString &username);
    [[nodiscard]] static QString textFor(const QString &username);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text = nullptr;
};

// A card over one view of the selected teen's detail: made from a detail, then given each
// new one in place.
class GuardianDetailCard : public QWidget {
    Q_OBJECT
public:
    using Update = std::function<void(const GuardianTeenDetail &)>;
    void setDetail(const GuardianTeenDetail &detail) { m_update(detail); }

protected:
    explicit GuardianDetailCard(QWidget *parent) : QWidget(parent) {}
    // The card itself: params.body is the view that update moves to a new detail.
    void place(const char *name, GuardianCardParams params, Update update);

private:
    Update m_update;
};

// "Tempo de uso": today's use against the daily limit.
class GuardianTodayCard : public GuardianDetailCard {
    Q_OBJECT
public:
    explicit GuardianTodayCard(const GuardianTeenDetail &detail, QWidget *parent = nullptr);
};

// "Últimos 14 dias": the usage bars. New days of the same teen move the bars from their
// old heights; another teen's days are shown at once.
class GuardianUsageCard : public GuardianDetailCard {
    Q_OBJECT
public:
    explicit GuardianUsageCard(const GuardianTeenDetail &detail, QWidget *parent = nullptr);
};

// "Data de nascimento": month/year (or "Não informada") and "Corrigir", which opens the
// correction dialog and sends the chosen month and year.
class GuardianBirthCard : public QWidget {
    Q_OBJECT
public:
    explicit GuardianBirthCard(GuardianPanelController &controller, QWidget *parent = nullptr);
    void refresh();

    [[nodiscard]] static QString dateText(std::optional<qint64> month, std::optional<qint64> year);
    // The "Ano" list, newest first: current − 12 down to current − 25, with a stored year
    // outside that range put in its place so the dialog can start on it.
    [[nodiscard]] static QList<int> yearOptions(int currentYear, std::optional<qint64> storedYear);
    // The dialog's starting (month, year).
    [[nodiscard]] static std::pair<int, int> startValues(int currentYear, std::optional<qint64> month, std::optional<qint64> year);

private:
    QCoro::Task<> editBirth();
    std::weak_ptr<GuardianPanelController> m_controller;
    QLabel *m_date = nullptr;
};

class GuardianHistoryCard : public GuardianDetailCard {
    Q_OBJECT
public:
    explicit GuardianHistoryCard(const GuardianTeenDetail &detail, QWidget *parent = nullptr);
};

class GuardianAdultsCard : public GuardianDetailCard {
    Q_OBJECT
public:
    explicit GuardianAdultsCard(const GuardianTeenDetail &detail, QWidget *parent = nullptr);
};

// "Encerrar a supervisão", in grey: the confirmation, then the end of the link.
class GuardianEndLinkCard : public QWidget {
    Q_OBJECT
public:
    explicit GuardianEndLinkCard(GuardianPanelController &controller, QWidget *parent = nullptr);
    void refresh();

private:
    QCoro::Task<> endLink();
    std::weak_ptr<GuardianPanelController> m_controller;
    QString m_username;
    QLabel *m_text = nullptr;
};

// The guardian's own account: name and e-mail, renaming, "Sair" and the deletion.
class GuardianAccountCard : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDeleteLabel = QStringLiteral("Excluir minha conta");

    explicit GuardianAccountCard(GuardianPanelController &controller, QWidget *parent = nullptr);
    void refresh();

private:
    QCoro::Task<> rename();
    QCoro::Task<> deleteAccount();
    std::weak_ptr<GuardianPanelController> m_controller;
    QString m_name;
    GuardianCard *m_card = nullptr;
};

class GuardianTeenHeader;

// The selected teen's header and cards, made once by a panel screen (which places them)
// and given each new detail in place. Both need a detail on the controller.
struct GuardianDetailCards {
    GuardianTeenHeader *header = nullptr;
    GuardianTodayCard *today = nullptr;
    GuardianControlsCard *controls = nullptr;
    GuardianTransparencyNote *note = nullptr;
    GuardianUsageCard *usage = nullptr;
    GuardianAdultsCard *adults = nullptr;
    GuardianBirthCard *birth = nullptr;
    GuardianHistoryCard *history = nullptr;
    GuardianEndLinkCard *endLink = nullptr;

    [[nodiscard]] static GuardianDetailCards make(GuardianPanelController &controller);
    void refresh(GuardianPanelController &controller) const;
};

// No linked teen: how a link starts and, when there are some, the links ended lately.
class GuardianEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit GuardianEmptyState(const GuardianMe &overview, QWidget *parent = nullptr);
    void setOverview(const GuardianMe &overview);
    [[nodiscard]] static QString reasonText(const QString &reason);
    [[nodiscard]] static QString endedLine(const GuardianEndedLink &link);

private:
    QWidget *m_ended = nullptr;     // the heading and lines of the links ended lately
    QStringList m_endedLines;
};

} // namespace kelvra
