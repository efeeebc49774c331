/*
 * Turns a guardian link and its controls into Portuguese sentences and small read-only widgets.
 * TeenGuardianCard supplies the frame and header, and teenLinkedCard() and teenWhyCard() fill it
 * with texts. TeenControlsList first works out plain rows in rowsFor() and then lays out one line
 * for each. Everything is built once from the values passed in, so a changed status needs new
 * widgets. The limit wording is shared by the linked card and the list through teenLimitText().
 */
#include "features/user/config/widgets/teen_guardian_cards.h"

#include "features/user/config/widgets/config_glyphs.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kTeenTitlePx = 15;
constexpr qreal kTeenTextPx = 13.5;
constexpr int kTeenIconPx = 20;
constexpr int kTeenRowIconPx = 16;
constexpr int kTeenMarkPx = 16;
// Both alphas are byte values written as fractions: 31 / 255 is about 0.12 for the fill and 64 /
// 255 about 0.25 for the border.
constexpr double kTeenHighlightFill = 0x1F / 255.0;
constexpr double kTeenHighlightBorder = 0x40 / 255.0;
constexpr int kTeenMinutesPerHour = 60;
} // namespace

// An unset limit and a limit of 0 are different: the first reads "sem limite", the second "0 min
// por dia". At the edge of an hour, 59 gives "59 min por dia", 60 gives "1 h por dia" and 61 gives
// "1 h 1 min por dia".
QString teenLimitText(std::optional<int> minutes)
{
    if (!minutes)
        return QStringLiteral("sem limite");
    const int m = *minutes;
    if (m < kTeenMinutesPerHour)
        return QStringLiteral("%1 min por dia").arg(m);
    // Whole hours have their own form; without it 120 would read "2 h 0 min por dia".
    if (m % kTeenMinutesPerHour == 0)
        return QStringLiteral("%1 h por dia").arg(m / kTeenMinutesPerHour);
    return QStringLiteral("%1 h %2 min por dia").arg(m / kTeenMinutesPerHour).arg(m % kTeenMinutesPerHour);
}

// The reason is a code compared exactly, with case. An empty or unknown one gets the neutral
// sentence at the end, so a new code still yields a readable text.
QString teenEndedText(const QString &reason)
{
    if (reason == QLatin1String("aged_out"))
        return QStringLiteral("A supervisão terminou quando você fez 16 anos. O que estava ligado continua igual, e agora quem decide é você.");
    if (reason == QLatin1String("birth_date"))
        return QStringLiteral("Seu responsável corrigiu a data de nascimento e a supervisão terminou.");
    if (reason == QLatin1String("admin"))
        return QStringLiteral("A equipe do Kelvra encerrou o vínculo com o seu responsável.");
    if (reason == QLatin1String("guardian"))
        return QStringLiteral("Seu responsável encerrou a supervisão.");
    return QStringLiteral("A supervisão terminou.");
}

// The body may be null, which leaves a card with only its header. Otherwise the column layout
// makes the card its parent, and the body is destroyed with the card.
TeenGuardianCard::TeenGuardianCard(char32_t icon, const QString &title, QWidget *body, bool highlight, QWidget *parent)
    : QWidget(parent), m_title(title), m_highlight(highlight)
{
    setAccessibleName(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingCard + 4, ui::space::PaddingCard + 2, ui::space::PaddingCard + 4,
                               ui::space::PaddingCard + 4);
    column->setSpacing(ui::space::Gap);
    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::GapSmall + 2);
    header->addWidget(new ui::IconGlyphView({icon, kTeenIconPx, guardian_color::Teal}), 0, Qt::AlignVCenter);
    header->addWidget(guardianLabel(title, kTeenTitlePx, ui::color::TextPrimary, ui::FontWeight::SemiBold), 1);
    column->addLayout(header);
    if (body)
        column->addWidget(body);
}

void TeenGuardianCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline inside the widget: at 100 px wide the box runs from
    // 0.5 to 99.5, so a 1 px stroke covers 0 to 1 and 99 to 100 and isn't cut at the edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = m_highlight ? ui::withAlpha(guardian_color::Teal, kTeenHighlightFill) : ui::color::Surface.color();
    const QColor border = m_highlight ? ui::withAlpha(guardian_color::Teal, kTeenHighlightBorder) : ui::color::Hairline.color();
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(fill);
    p.drawRoundedRect(box, ui::radius::Dialog, ui::radius::Dialog);
}

QWidget *teenCardText(const QString &text, bool primary, bool semibold)
{
    return guardianLabel(text, kTeenTextPx, primary ? ui::color::TextPrimary : ui::color::TextBody,
                         semibold ? ui::FontWeight::SemiBold : ui::FontWeight::Regular);
}

// The card is returned without a parent, so the caller has to place it in a layout or otherwise
// own it. Missing controls only drop the sentence about today's use.
TeenGuardianCard *teenLinkedCard(const GuardianLinkInfo &link, const std::optional<MinorControls> &controls,
                                 qint64 usageTodaySeconds)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall + 2);
    QString who = link.guardianName;
    // A missing address and an empty one are treated alike, so the sentence never shows empty
    // brackets after the name.
    if (link.guardianEmailMasked && !link.guardianEmailMasked->isEmpty())
        who += QStringLiteral(" (") + *link.guardianEmailMasked + QLatin1Char(')');
    column->addWidget(teenCardText(who + QStringLiteral(" é o seu responsável no Kelvra desde ") + formatShortDay(link.since)
                                       + QLatin1Char('.'),
                                   true));
    column->addWidget(teenCardText(QStringLiteral("Ele vê quanto tempo você usa o app e com quais adultos a sua conta conversa "
                                                  "ou faz simulados. Não vê o que você estuda, suas respostas nem as conversas "
                                                  "com a Kelvra AI.")));
    // controls is tested first because the limit can be read only when the controls are there.
    if (controls && controls->dailyLimitMinutes) {
        // The division drops started minutes and never turns into hours: 59 s counts as 0 min,
        // 3599 s as 59 min and 5400 s as 90 min. With a limit of 90 and 3599 s the text is "Hoje
        // você usou 59 min de 1 h 30 min por dia."
        column->addWidget(teenCardText(QStringLiteral("Hoje você usou %1 min de ").arg(usageTodaySeconds / 60)
                                           + teenLimitText(controls->dailyLimitMinutes) + QLatin1Char('.'),
                                       true, true));
    }
    return new TeenGuardianCard(config_glyph::Shield, QStringLiteral("Sua conta é supervisionada"), body, true);
}

// Needs no widget, so the rows can be worked out on their own. In all rows but the last, the mark
// and the text come from the same flag. In "Tempo de uso" they can differ: with no limit and no
// supervision the mark is on and the text is "não é contado".
QList<TeenControlsList::Row> TeenControlsList::rowsFor(const MinorControls &c, bool showAi)
{
    QList<Row> rows;
    rows << Row{QStringLiteral("Rankings"), c.rankings,
                c.rankings ? QStringLiteral("você escolhe se aparece") : QStringLiteral("você não aparece")};
    rows << Row{QStringLiteral("Estado e mapa no perfil"), c.profileDetails,
                c.profileDetails ? QStringLiteral("você escolhe se mostra") : QStringLiteral("ficam escondidos")};
    // A hidden AI row is left out altogether and not shown as switched off, so the list has four
    // rows or five.
    if (showAi)
        rows << Row{QStringLiteral("Kelvra AI"), c.ai, c.ai ? QStringLiteral("liberada") : QStringLiteral("desligada")};
    rows << Row{QStringLiteral("Lembretes para estudar"), c.reminders,
                c.reminders ? QStringLiteral("liberados") : QStringLiteral("desligados")};
    // The text follows the supervision, the mark the limit.
    rows << Row{QStringLiteral("Tempo de uso"), !c.dailyLimitMinutes.has_value(),
                c.supervised ? teenLimitText(c.dailyLimitMinutes) : QStringLiteral("não é contado")};
    return rows;
}

TeenControlsList::TeenControlsList(const MinorControls &controls, bool showAi, QWidget *parent)
    : QWidget(parent), m_rows(rowsFor(controls, showAi))
{
    // The table is built once and shared by all lists. Its keys must match the labels written in
    // rowsFor() letter for letter: value() gives 0 for an unknown label, and that row would lose
    // its icon.
    static const QHash<QString, char32_t> icons{
        {QStringLiteral("Rankings"), config_glyph::Trophy},
        {QStringLiteral("Estado e mapa no perfil"), config_glyph::Eye},
        {QStringLiteral("Kelvra AI"), config_glyph::Sparkles},
        {QStringLiteral("Lembretes para estudar"), config_glyph::BellRing},
        {QStringLiteral("Tempo de uso"), config_glyph::Clock},
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall + 2);
    // as_const keeps the loop on the const iterators, so the shared list isn't detached and
    // copied.
    for (const Row &row : std::as_const(m_rows)) {
        auto *line = new QHBoxLayout;
        line->setSpacing(ui::space::GapSmall + 2);
        // Aligned to the top, the icon stays beside the first line when a text in the row takes
        // several lines.
        line->addWidget(new ui::IconGlyphView({icons.value(row.label), kTeenRowIconPx, ui::color::TextBody}), 0, Qt::AlignTop);
        line->addWidget(guardianLabel(row.label, kTeenTextPx, ui::color::TextPrimary), 1);
        line->addWidget(new ui::IconGlyphView({row.on ? config_glyph::Check : config_glyph::Minus, kTeenMarkPx,
                                               row.on ? QColor(guardian_color::Teal) : QColor(ui::color::TextMuted)}),
                        0, Qt::AlignTop);
        QLabel *state = guardianLabel(row.state, kTeenTextPx - 1, ui::color::TextBody);
        state->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The label and the state have the same stretch, so they split the width left by the icon
        // and the mark evenly, as far as their minimum sizes allow.
        line->addWidget(state, 1);
        column->addLayout(line);
    }
}

// The text is fixed and the card isn't highlighted, which sets it apart from the tinted linked
// card. It too comes without a parent, for the caller to place.
TeenGuardianCard *teenWhyCard()
{
    return new TeenGuardianCard(
        config_glyph::Info, QStringLiteral("Por que isso existe"),
        teenCardText(QStringLiteral("A lei brasileira pede que quem tem menos de 16 anos use apps como o Kelvra ligado a um "
                                    "responsável legal. Enquanto ninguém confirma, sua conta fica com todas as proteções no "
                                    "máximo. Você continua estudando normalmente: questões, ENEM, simulados, Modo Foco e Ciclo "
                                    "seguem abertos.")));
}

} // namespace kelvra

#include "moc_teen_guardian_cards.cpp"
