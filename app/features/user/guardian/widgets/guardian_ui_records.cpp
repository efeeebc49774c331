// The guardian panel's record views: GuardianHistory and GuardianAdultsList (declared in
// guardian_ui.h).

#include "core/user/widgets/user_avatar_widget.h"
#include "features/user/guardian/widgets/guardian_ui.h"
#include "platform/ui/icon_glyph_view.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kRecordsTextPx = 13;
constexpr qreal kRecordsDayPx = 11.5;
constexpr qreal kRecordsIconPx = 14;
constexpr qreal kRecordsNamePx = 14;
constexpr int kRecordsAvatar = 36;
constexpr int kHeaderAvatar = 64;
constexpr qreal kHeaderNamePx = 20;
constexpr qreal kHeaderLinePx = 13;
constexpr qreal kHeaderGradient = 0.16;
constexpr qreal kHeaderRadius = 18;

QString historyValueText(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("liberado") : QStringLiteral("protegido");
    if (value.is_null())
        return QStringLiteral("sem limite");
    if (value.is_number())
        return formatLimit(qint64(value.get<double>()));
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString historyKeyLabel(const QString &key)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("allow_rankings"), QStringLiteral("ranking")},
        {QStringLiteral("allow_profile_details"), QStringLiteral("estado e mapa no perfil")},
        {QStringLiteral("allow_ai"), QStringLiteral("Kelvra AI")},
        {QStringLiteral("allow_reminders"), QStringLiteral("lembretes")},
        {QStringLiteral("daily_limit_minutes"), QStringLiteral("limite diário")},
    };
    return labels.value(key, key);
}

// A label cut with an ellipsis at its width.
class GuardianElidedLabel : public QLabel {
public:
    GuardianElidedLabel(QString text, qreal px, QColor colour, ui::FontWeight weight) : m_full(std::move(text))
    {
        setFont(ui::font(ui::TextStyle{px, weight}));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        setPalette(palette);
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setAccessibleName(m_full);
        setText(m_full);
    }
    [[nodiscard]] const QString &fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(QFontMetricsF(font()).elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};
} // namespace

// ---- GuardianHistory

QString GuardianHistory::describe(const GuardianLinkEvent &event)
{
    if (event.kind == QLatin1String("linked"))
        return QStringLiteral("Vínculo confirmado");
    if (event.kind == QLatin1String("birth_date_changed"))
        return QStringLiteral("Data de nascimento corrigida");
    if (event.kind == QLatin1String("teen_suspended"))
        return QStringLiteral("Conta suspensa");
    if (event.kind == QLatin1String("controls_changed")) {
        QStringList items;
        if (event.details.is_object()) {
            for (auto it = event.details.begin(); it != event.details.end(); ++it)
                items << historyKeyLabel(QString::fromStdString(it.key())) + QStringLiteral(": ") + historyValueText(it.value());
        }
        return QStringLiteral("Controles: ") + items.join(QStringLiteral(", "));
    }
    return event.kind;
}

GuardianHistory::GuardianHistory(const QList<GuardianLinkEvent> &events, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianHistory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    if (events.isEmpty()) {
        column->addWidget(guardianLabel(QStringLiteral("Nada ainda."), kRecordsTextPx, ui::color::TextBody));
        return;
    }
    for (const GuardianLinkEvent &event : events) {
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::GapSmall);
        auto *icon = new ui::IconGlyphView({guardian_glyph::History, kRecordsIconPx, guardian_color::Teal});
        icon->setFixedSize(int(kRecordsIconPx), int(kRecordsIconPx) + 4);
        row->addWidget(icon, 0, Qt::AlignTop);
        QLabel *text = guardianLabel(describe(event), kRecordsTextPx, ui::color::TextPrimary);
        text->setObjectName(QStringLiteral("GuardianHistoryLine"));
        row->addWidget(text, 1);
        QLabel *day = guardianLabel(formatDay(event.at), kRecordsDayPx, ui::color::TextMuted);
        day->setWordWrap(false);
        row->addWidget(day, 0, Qt::AlignTop);
        column->addLayout(row);
    }
}

// ---- GuardianAdultsList

QString GuardianAdultsList::displayName(const GuardianAdultContact &adult)
{
    return adult.name.isEmpty() ? QStringLiteral("@") + adult.username : adult.name;
}

QString GuardianAdultsList::kinds(const QSet<QString> &kinds)
{
    QStringList words;
    if (kinds.contains(QStringLiteral("follows")))
        words << QStringLiteral("segue");
    if (kinds.contains(QStringLiteral("followed_by")))
        words << QStringLiteral("é seguido por");
    if (kinds.contains(QStringLiteral("room")))
        words << QStringLiteral("esteve na mesma sala");
    return words.join(QStringLiteral(" · "));
}

QString GuardianAdultsList::lineFor(const GuardianAdultContact &adult)
{
    return QStringLiteral("@") + adult.username + QStringLiteral(" · ") + kinds(adult.kinds);
}

GuardianAdultsList::GuardianAdultsList(const QList<GuardianAdultContact> &adults, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianAdultsList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    if (adults.isEmpty()) {
        column->addWidget(guardianLabel(QStringLiteral("Nenhum perfil de adulto segue, é seguido ou esteve numa sala de simulado "
                                                       "com a conta nos últimos 90 dias."),
                                        kRecordsTextPx, ui::color::TextBody));
        return;
    }
    for (const GuardianAdultContact &adult : adults) {
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::Gap);
        // Keyed by the username: the record carries no user id, and the configuration it
        // carries is the only one shown (none: the initials), nothing is looked up.
        row->addWidget(new UserAvatarWidget({.userId = adult.username,
                                             .name = displayName(adult),
                                             .size = kRecordsAvatar,
                                             .avatarConfig = adult.avatarConfig.value_or(Json::object())}),
                       0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::GapText);
        auto *name = new GuardianElidedLabel(displayName(adult), kRecordsNamePx, ui::color::TextPrimary, ui::FontWeight::SemiBold);
        name->setObjectName(QStringLiteral("GuardianAdultName"));
        texts->addWidget(name);
        auto *line = new GuardianElidedLabel(lineFor(adult), kRecordsTextPx - 0.5, ui::color::TextBody, ui::FontWeight::Regular);
        line->setObjectName(QStringLiteral("GuardianAdultKinds"));
        texts->addWidget(line);
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
}

// ---- GuardianTeenHeader

QString GuardianTeenHeader::ageBand(AgeBracket bracket)
{
    switch (bracket) {
    case AgeBracket::under14: return QStringLiteral("12 ou 13 anos");
    case AgeBracket::age14to15: return QStringLiteral("14 ou 15 anos");
    case AgeBracket::age16to17: return QStringLiteral("16 ou 17 anos");
    case AgeBracket::adult: return QStringLiteral("18 anos ou mais");
    }
    return {};
}

QStringList GuardianTeenHeader::pillTexts(const GuardianTeenDetail &detail)
{
    QStringList out{QStringLiteral("Supervisão desde ") + formatShortDay(detail.since)};
    if (detail.suspended)
        out << (detail.suspensionEndsAt ? QStringLiteral("Suspensa até ") + formatShortDay(*detail.suspensionEndsAt)
                                        : QStringLiteral("Conta suspensa"));
    return out;
}

GuardianTeenHeader::GuardianTeenHeader(const GuardianTeenDetail &detail, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianTeenHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::Px20, ui::space::Px20, ui::space::Px20, ui::space::Px20);
    row->setSpacing(ui::space::Px16);
    const QString title = detail.name.isEmpty() ? QStringLiteral("@") + detail.username : detail.name;
    row->addWidget(new UserAvatarWidget({.userId = detail.teenId,
                                         .name = detail.name.isEmpty() ? detail.username : detail.name,
                                         .size = kHeaderAvatar,
                                         .avatarConfig = detail.avatarConfig.value_or(Json::object()),
                                         .showRing = true,
                                         .ringColor = guardian_color::Teal.color(),
                                         .ringWidth = 2}),
                   0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    auto *name = new GuardianElidedLabel(title, kHeaderNamePx, ui::color::TextPrimary, ui::FontWeight::Bold);
    name->setObjectName(QStringLiteral("GuardianTeenHeaderName"));
    texts->addWidget(name);
    texts->addWidget(guardianLabel(QStringLiteral("@") + detail.username + QStringLiteral(" · ") + ageBand(detail.bracket),
                                   kHeaderLinePx, ui::color::TextBody));
    texts->addSpacing(ui::space::Px6);
    auto *pills = new QHBoxLayout;
    pills->setSpacing(ui::space::GapSmall);
    const QStringList labels = pillTexts(detail);
    pills->addWidget(new GuardianPill(guardian_glyph::Shield, labels.front(), guardian_color::Teal));
    if (labels.size() > 1)
        pills->addWidget(new GuardianPill(guardian_glyph::Warning, labels.back(), guardian_color::Suspended));
    pills->addStretch();
    texts->addLayout(pills);
    row->addLayout(texts, 1);
}

void GuardianTeenHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, ui::withAlpha(guardian_color::Teal.color(), kHeaderGradient));
    gradient.setColorAt(1, ui::color::Surface.color());
    p.setPen(QPen(guardian_color::TealBorder.color(), 1));
    p.setBrush(gradient);
    p.drawRoundedRect(box, kHeaderRadius, kHeaderRadius);
}

} // namespace kelvra
