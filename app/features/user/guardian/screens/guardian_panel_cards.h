#pragma once
// The guardian panel's cards, each built from the controller's current state and built
// again whenever it notifies (they keep no state of their own): the protections with the
// daily limit, the transparency note, today's use and the last 14 days. Their actions go
// through GuardianPanelController; a failure is toasted only while the card that started
// it is still on screen.

#include "features/user/guardian/services/guardian_records.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class GuardianPanelController;

// The panel screens carry this property: they outlive the cards, which are built again on
// every notification, so a card's result is reported while its screen is still shown.
inline constexpr char kGuardianPanelScreenProperty[] = "guardianPanelScreen";
// Where a card's result toasts: its panel screen, or the card itself outside one.
[[nodiscard]] QWidget *guardianCardContext(QWidget *card);

// Sends one protection change and toasts its failure while context is still shown.
QCoro::Task<> guardianApplyControl(QWidget *context, std::shared_ptr<GuardianPanelController> controller, QString key, Json value);

// "Proteções": the four toggles, then the daily limit's heading and picker.
class GuardianControlsCard : public QWidget {
    Q_OBJECT
public:
    explicit GuardianControlsCard(GuardianPanelController &controller, QWidget *parent = nullptr);
};

class GuardianTransparencyNote : public QWidget {
    Q_OBJECT
public:
    explicit GuardianTransparencyNote(const QString &username, QWidget *parent = nullptr);
    [[nodiscard]] static QString textFor(const QString &username);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "Tempo de uso": today's use against the daily limit.
class GuardianTodayCard : public QWidget {
    Q_OBJECT
public:
    explicit GuardianTodayCard(const GuardianTeenDetail &detail, QWidget *parent = nullptr);
};

// "Últimos 14 dias": the usage bars.
class GuardianUsageCard : public QWidget {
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

    [[nodiscard]] static QString dateText(std::optional<qint64> month, std::optional<qint64> year);
    // The "Ano" list, newest first: current − 12 down to current − 25, with a stored year
    // outside that range put in its place so the dialog can start on it.
    [[nodiscard]] static QList<int> yearOptions(int currentYear, std::optional<qint64> storedYear);
    // The dialog's starting (month, year).
    [[nodiscard]] static std::pair<int, int> startValues(int currentYear, std::optional<qint64> month, std::optional<qint64> year);

private:
    QCoro::Task<> editBirth();
    std::weak_ptr<GuardianPanelController> m_controller;
};

class GuardianHistoryCard : public QWidget {
    Q_OBJECT
public:
    explicit GuardianHistoryCard(const GuardianTeenDetail &detail, QWidget *parent = nullptr);
};

class GuardianAdultsCard : public QWidget {
    Q_OBJECT
public:
    explicit GuardianAdultsCard(const GuardianTeenDetail &detail, QWidget *parent = nullptr);
};

// "Encerrar a supervisão", in grey: the confirmation, then the end of the link.
class GuardianEndLinkCard : public QWidget {
    Q_OBJECT
public:
    explicit GuardianEndLinkCard(GuardianPanelController &controller, QWidget *parent = nullptr);

private:
    QCoro::Task<> endLink();
    std::weak_ptr<GuardianPanelController> m_controller;
    QString m_username;
};

// The guardian's own account: name and e-mail, renaming, "Sair" and the deletion.
class GuardianAccountCard : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDeleteLabel = QStringLiteral("Ofkhjxl dvsbq nuzwo");

    explicit GuardianAccountCard(GuardianPanelController &controller, QWidget *parent = nullptr);

private:
    QCoro::Task<> rename();
    QCoro::Task<> deleteAccount();
    std::weak_ptr<GuardianPanelController> m_controller;
    QString m_name;
};

// No linked teen: how a link starts and, when there are some, the links ended lately.
class GuardianEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit GuardianEmptyState(const GuardianMe &overview, QWidget *parent = nullptr);
    [[nodiscard]] static QString reasonText(const QString &reason);
    [[nodiscard]] static QString endedLine(const GuardianEndedLink &link);
};

} // namespace kelvra
