/*
 * Builds the top of the Today page once, in the constructor, from the header values it is given: a
 * date line and greeting, a row of three figures, then a row of entry buttons. Nothing is updated
 * afterwards, so new values need a new card. The wide flag picks the greeting size, the figures'
 * chips and the key cap beside the search entry. Taps go out through the callbacks in
 * TodayActions, so the card does no navigation itself.
 */
#include "features/pages/today/widgets/today_header_card.h"

#include "core/utils/study_day.h"
#include "core/widgets/today_buttons.h"
#include "core/widgets/today_labels.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kHeadFlameGlyph = 0xE0D2;
constexpr char32_t kHeadLevelGlyph = 0xE176; // star
constexpr char32_t kHeadXpGlyph = 0xE1B4;    // zap
constexpr char32_t kHeadSearchGlyph = 0xE151;
constexpr char32_t kHeadAiGlyph = 0xE412;
constexpr char32_t kHeadTimerGlyph = 0xE1E0;
constexpr QRgb kHeadFlameOn = 0xFFFF9600;
constexpr qreal kHeadGreetingLarge = 28;
constexpr qreal kHeadGreetingCompact = 24;
constexpr qreal kHeadFigureValue = 18;
constexpr qreal kHeadFigureLabel = 11;
constexpr int kHeadFigureChip = 36;

// One figure: a tinted chip, the value over its label.
// A narrow window leaves the chip out, so the figures keep their words.
QWidget *headerFigure(char32_t icon, QColor accent, const QString &value, const QString &label, bool withChip)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(ui::space::Gap - 2);
    // Without the chip the texts are the row's sole item, and their stretch of 1 gives them the
    // full width.
    if (withChip)
        row->addWidget(new TodayIconChip(icon, accent, kHeadFigureChip), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *v = new ui::TextBlockView(value, {kHeadFigureValue, ui::FontWeight::ExtraBold}, ui::color::TextPrimary.color(), 1);
    v->setObjectName(QStringLiteral("today-figure-value"));
    texts->addWidget(v);
    texts->addWidget(new ui::TextBlockView(label, {kHeadFigureLabel, ui::FontWeight::Medium}, ui::color::TextMuted.color(), 1));
    row->addLayout(texts, 1);
    // The panel gets no margins because the row inside already has its own; giving both would pad
    // the figure twice.
    return new TodayPanel(box, QMargins(), ui::color::Surface.color());
}
} // namespace

QString TodayHeaderCard::greeting(const QString &name, const QDateTime &now)
{
    const QString hello = StudyDay::greeting(now);
    return name.isEmpty() ? hello : hello + QStringLiteral(", ") + name;
}

// The day must be valid: Qt returns 0 for the weekday and month of an invalid date, which would
// index before the start of both arrays.
QString TodayHeaderCard::dayLine(const QDate &day)
{
    // Monday comes first, matching QDate::dayOfWeek(), which runs from 1 for Monday to 7 for
    // Sunday. The names hold accented letters in plain char arrays, hence fromUtf8 when they are
    // read.
    static const char *const weekdays[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado", "domingo"};
    static const char *const months[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                                         "agosto", "setembro", "outubro", "novembro", "dezembro"};
    // Both numbers start at 1 and the arrays at 0. Friday 25 December has weekday 5 and month 12,
    // so it reads weekdays[4] and months[11] and gives "sexta-feira, 25 de dezembro".
    return QStringLiteral("%1, %2 de %3")
        .arg(QString::fromUtf8(weekdays[day.dayOfWeek() - 1]))
        .arg(day.day())
        .arg(QString::fromUtf8(months[day.month() - 1]));
}

TodayHeaderCard::TodayHeaderCard(const TodayHeader &header, bool aiAllowed, bool wide, const TodayActions &actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("today-header"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapLarge);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(ui::space::GapText);
    titles->addWidget(new TodayEyebrow(dayLine(StudyDay::today()), ui::color::Gold.color()));
    auto *hello = new ui::TextBlockView(greeting(header.name, StudyDay::now()),
                                        {wide ? kHeadGreetingLarge : kHeadGreetingCompact, ui::FontWeight::ExtraBold, -0.5},
                                        ui::color::TextPrimary.color());
    hello->setObjectName(QStringLiteral("today-greeting"));
    titles->addWidget(hello);
    col->addLayout(titles);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(ui::space::GapSmall + 2);
    // The flame is orange once today counts towards the streak and takes the plain text colour
    // until then, so a running streak can still show an unlit flame. The constant is ARGB, and
    // fromRgba keeps its alpha byte.
    const QColor flame = header.streakCountedToday ? QColor::fromRgba(kHeadFlameOn) : ui::color::TextBody.color();
    // Portuguese needs the singular for exactly 1: a streak of 1 reads "1 dia", while 0 reads "0
    // dias" and 12 reads "12 dias". This is the one figure wrapped in a pressable; the other two
    // are plain panels.
    auto *streak = new TodayPressable(headerFigure(kHeadFlameGlyph, flame,
                                                   header.streak == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(header.streak),
                                                   QStringLiteral("de ofensiva"), wide),
                                      actions.openStreak, ui::radius::Px16, QStringLiteral("Ver ofensiva"));
    streak->setObjectName(QStringLiteral("today-streak"));
    figures->addWidget(streak, 1);
    // %L1 formats the number with the default locale's digit grouping, so 12500 reads "12.500"
    // under Brazilian Portuguese.
    figures->addWidget(headerFigure(kHeadLevelGlyph, ui::color::AccentLight.color(), QStringLiteral("Nível %1").arg(header.level),
                                    QStringLiteral("%L1 XP").arg(header.xp), wide),
                       1);
    // An absent value and a zero are told apart: no figure for today shows a dash, while a known 0
    // shows "+0 XP".
    figures->addWidget(headerFigure(kHeadXpGlyph, ui::color::Gold.color(),
                                    header.xpToday ? QStringLiteral("+%1 XP").arg(*header.xpToday) : QStringLiteral("–"),
                                    QStringLiteral("hoje"), wide),
                       1);
    col->addLayout(figures);

    auto *entriesBox = new QWidget;
    auto *entries = new ui::FlowLayout(ui::space::GapSmall, entriesBox);
    auto *search = new TodayGhostButton(QStringLiteral("Buscar"), kHeadSearchGlyph, actions.search);
    search->setObjectName(QStringLiteral("today-search"));
    if (wide) {
        // The palette's key cap beside its entry, centred on it.
        auto *pair = new QWidget;
        auto *row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::GapSmall);
        row->addWidget(search, 0, Qt::AlignVCenter);
        row->addWidget(new TodayKeyCap, 0, Qt::AlignVCenter);
        entries->addWidget(pair);
    } else {
        entries->addWidget(search);
    }
    if (aiAllowed) {
        // The callback keeps its own copy of openRoute. A tap comes after this constructor has
        // returned, when the actions reference may no longer be valid.
        auto *ai = new TodayGhostButton(QStringLiteral("Kelvra AI"), kHeadAiGlyph, [open = actions.openRoute] { open(QStringLiteral("/ai-chat")); });
        ai->setObjectName(QStringLiteral("today-ai"));
        entries->addWidget(ai);
    }
    auto *timer = new TodayGhostButton(QStringLiteral("Modo Foco"), kHeadTimerGlyph, [open = actions.openRoute] { open(QStringLiteral("/timer")); });
    timer->setObjectName(QStringLiteral("today-timer"));
    entries->addWidget(timer);
    col->addWidget(entriesBox);
}

} // namespace kelvra

#include "moc_today_header_card.cpp"
